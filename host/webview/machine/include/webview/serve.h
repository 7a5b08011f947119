// `webview --serve`: an Explorer window of a machine shown live in a web browser, on the
// loopback address only. The person's actions become lines of the webview command language,
// run by the one command runner and written down as a command file that replays the session.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "webview/machineadapter.h"

namespace webview::serve {

// The headers of a request that decide whether it may reach the window.
struct RequestInfo {
    std::string method; // "GET", "POST"
    std::string host;   // Host
    bool hasOrigin = false;
    std::string origin;    // Origin
    std::string fetchSite; // Sec-Fetch-Site, "" when not sent
};

// Only the server's own page may drive it: the Host must name this server (no other name
// that resolves here), an Origin must be its own, every POST must carry one, and a browser's
// Sec-Fetch-Site must say the request comes from the page itself or from the person.
bool RequestAllowed(const RequestInfo& r, int port, std::string& why);

// What the page reports that the person did.
struct Action {
    Action() = default;
    explicit Action(std::string k, std::string i = "", std::string t = "")
        : kind(std::move(k)), id(std::move(i)), text(std::move(t)) {}
    std::string kind; // click dblclick rclick hover leave type open back refresh close resize
                      // screen item itemdbl command
    std::string id;   // the element: its id, link:TEXT or button:LABEL
    std::string text; // the text typed, the address, the command line
    int item = -1;    // the file list's row
    bool ctrl = false, shift = false;
    long long width = 0, height = 0;
};

// The file list as the action sees it: its items and selection, and where a shift-click's
// range starts.
struct ListState {
    std::vector<std::string> names, paths;
    std::vector<bool> folders;
    std::vector<int> selected;
    int anchor = -1;
};

// The command line an action becomes; "" with `why` when it names nothing it may. A click
// on the list changes `list`'s selection and anchor as the list does.
std::string CommandFor(const Action& a, ListState& list, std::string& why);

// The command line that queues a person's answer to a box for the replay: `answer BUTTON`,
// or `input TEXT` for an InputBox's OK.
std::string AnswerCommand(int button, bool inputBox, const std::string& text);

// One word of a command line, quoted when it must be ("a b" -> "\"a b\"").
std::string Word(const std::string& s);
// A JSON string literal of UTF-8 text; <, > and & escaped too.
std::string Json(const std::string& utf8);

struct Options {
    std::string machineFolder;
    int port = 0;       // 0: any free port
    std::string record; // the command file to write, "" for none
};

// Runs the server until SIGINT or SIGTERM; the exit status.
int Run(MachinePlatform& platform, const Options& o);

} // namespace webview::serve
