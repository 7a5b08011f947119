// Drawing a rendered page to a PNG with a headless browser, boxed in: its sandbox on, no
// network, a deadline, and its processes in a group of their own that ends with the host.
#pragma once
#include <string>

namespace webview {

// The browser found on PATH ("chromium", "chromium-browser"); empty when there is none.
std::string FindBrowser();

// Runs BROWSER on the page HTML and leaves its picture in PNG; false with a reason in ERROR
// when it could not, or did not end within SECONDS.
bool DrawPage(const std::string& browser, const std::string& html, const std::string& png,
              int width, int height, int seconds, std::string& error);

} // namespace webview
