// The server's rules for what reaches the window: which requests it answers, and the command
// line that each action of the page becomes.
#include <algorithm>
#include <cstdio>

#include "webview/serve.h"
#include "webview/text.h"
#include "webview/ui.h"

namespace webview::serve {

namespace {

bool OwnHost(const std::string& host, int port) {
    std::string p = ":" + std::to_string(port);
    return host == "127.0.0.1" + p || EqualNoCase(host, "localhost" + p);
}

// Element names come from the page the server wrote; a line break or other control
// character would start a command of its own.
bool PlainText(const std::string& s) {
    return std::none_of(s.begin(), s.end(),
                        [](char c) { return (unsigned char)c < 32 || c == 127; });
}

// s in quotes, a quote in it doubled.
std::string Quoted(const std::string& s) {
    std::string q = "\"";
    for (char c : s) q += c == '"' ? "\"\"" : std::string(1, c);
    return q + "\"";
}

// Text for `type` and `input`, whose argument is the rest of the line: line breaks and tabs
// as the language's markers, quoted when blanks at its ends or a leading quote would be lost.
std::string RestText(const std::string& s) {
    std::string t;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
            t += "<CRLF>";
            ++i;
        } else if (s[i] == '\r') {
            t += "<CR>";
        } else if (s[i] == '\n') {
            t += "<LF>";
        } else if (s[i] == '\t') {
            t += "<TAB>";
        } else if ((unsigned char)s[i] >= 32 && s[i] != 127) {
            t += s[i];
        }
    }
    bool quote = t.empty() || t.front() == ' ' || t.back() == ' ' || t.front() == '"';
    return quote ? Quoted(t) : t;
}

// The commands a person may type into the page's console: all but those that read or write
// files of this computer. The line comes trimmed.
bool ConsoleCommand(const std::string& line, std::string& why) {
    if (!PlainText(line)) return why = "one line only", false;
    std::string first = Lower(line.substr(0, line.find_first_of(" \t")));
    if (first == "import" || first == "render")
        return why = first + " reaches files of this computer: not from the page", false;
    return true;
}

std::string Names(const ListState& list) {
    std::string out = "select";
    for (int i : list.selected) out += " " + Word(list.names[size_t(i)]);
    return out;
}

} // namespace

bool RequestAllowed(const RequestInfo& r, int port, std::string& why) {
    if (!OwnHost(r.host, port)) return why = "Host is not this server", false;
    if (r.hasOrigin) {
        std::string p = ":" + std::to_string(port);
        if (r.origin != "http://127.0.0.1" + p && !EqualNoCase(r.origin, "http://localhost" + p))
            return why = "Origin is not this server", false;
    } else if (r.method != "GET" && r.method != "HEAD") {
        return why = "a request that acts must carry its Origin", false;
    }
    if (!r.fetchSite.empty() && r.fetchSite != "same-origin" && r.fetchSite != "none")
        return why = "request from another site", false;
    return true;
}

std::string Word(const std::string& s) {
    if (!s.empty() && s.find_first_of(" \t\"") == std::string::npos) return s;
    return Quoted(s);
}

std::string Json(const std::string& utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 32 || c == '<' || c == '>' || c == '&') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string AnswerCommand(int button, bool inputBox, const std::string& text) {
    if (inputBox && button == kOk) return "input " + RestText(text);
    return "answer " + HostUI::ButtonName(button);
}

std::string CommandFor(const Action& a, ListState& list, std::string& why) {
    const std::string& k = a.kind;
    if (k == "click" || k == "dblclick" || k == "rclick" || k == "hover" || k == "leave") {
        if (a.id.empty() || !PlainText(a.id)) return why = "no element named", "";
        return k + " " + Word(a.id);
    }
    if (k == "type") {
        if (a.id.empty() || !PlainText(a.id)) return why = "no element named", "";
        return "type " + Word(a.id) + " " + RestText(a.text);
    }
    if (k == "open") {
        std::string place = Trim(a.text);
        if (place.empty() || !PlainText(place)) return why = "no address", "";
        return "open " + place;
    }
    if (k == "back" || k == "refresh" || k == "close") return k;
    if (k == "resize" || k == "screen") {
        if (a.width <= 0 || a.height <= 0 || a.width > 100000 || a.height > 100000)
            return why = "no size", "";
        return k + " " + std::to_string(a.width) + " " + std::to_string(a.height);
    }
    if (k == "item" || k == "itemdbl") {
        if (a.item < 0 || size_t(a.item) >= list.names.size()) return why = "no such item", "";
        if (k == "itemdbl") {
            // A double click opens a folder in the window; a file has nothing to open it here.
            if (!list.folders[size_t(a.item)]) return why = "only folders open here", "";
            return "open " + list.paths[size_t(a.item)];
        }
        auto& sel = list.selected;
        if (a.shift && list.anchor >= 0 && size_t(list.anchor) < list.names.size()) {
            if (!a.ctrl) sel.clear();
            for (int i = std::min(list.anchor, a.item); i <= std::max(list.anchor, a.item); ++i)
                if (std::find(sel.begin(), sel.end(), i) == sel.end()) sel.push_back(i);
        } else if (a.ctrl) {
            auto at = std::find(sel.begin(), sel.end(), a.item);
            if (at == sel.end())
                sel.push_back(a.item);
            else
                sel.erase(at);
            list.anchor = a.item;
        } else {
            sel = {a.item};
            list.anchor = a.item;
        }
        std::sort(sel.begin(), sel.end());
        return Names(list);
    }
    if (k == "command") {
        std::string line = Trim(a.text);
        if (line.empty()) return why = "no command", "";
        if (!ConsoleCommand(line, why)) return "";
        return line;
    }
    return why = "unknown action " + k, "";
}

} // namespace webview::serve
