// The parts of the window's static picture: the Explorer window around the document, the
// controls as they look, and the icons as style rules. Everything here writes only markup of
// its own making; every text from the machine goes through Text().
#pragma once
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "icons.h"

namespace webview {

class Node;
class Window;

// What one picture has used so far: the icons, whose rules go into its style sheet.
struct Picture {
    std::set<std::pair<Icon, int>> icons; // icon, size in pixels
    std::vector<Pixels> images;           // of icon files, at their own size
    std::string IconTag(Icon icon, int size);
    std::string ImageTag(Pixels image);
    std::string IconRules() const;
};

// A text of the machine (code page 1252) as UTF-8 HTML: escaped, backslashes as character
// references.
std::string Text(const std::string& s);

// The rules of the window's own parts, and of the controls and form fields in the document.
const char* FrameRules();
const char* ControlRules();

// The whole window around DOC, the document area's content.
std::string WindowFrame(Window& w, Picture& pic, const std::string& doc);

// An OBJECT element drawn as its control looks; STYLE is its inline style, already cleaned.
std::string ControlPicture(const Node& n, Window& w, Picture& pic, const std::string& id,
                           const std::string& style);

// The folder's items as the list view in details mode.
std::string ListView(Window& w, Picture& pic);

} // namespace webview
