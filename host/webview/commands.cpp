// The `webview` command language: actions on the window and reads of what it shows.
#include "webview/commands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "browser.h"
#include "budget.h"
#include "controls.h"
#include "page.h"
#include "webview/html.h"
#include "webview/layout.h"
#include "webview/text.h"

namespace webview {

namespace {

int64_t WallMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct CommandInfo {
    const char* name;
    int minArgs, maxArgs; // -1: any number
    const char* usage;
};

// Commands whose last argument is the rest of the line, so that paths and texts with blanks
// need no quotes ("open C:\Program Files").
bool TakesRest(const std::string& cmd) {
    for (auto* c : {"open", "ls", "dir", "reg", "type", "echo", "render", "file", "import", "mkdir",
                    "del", "input"})
        if (cmd == c) return true;
    return false;
}

const CommandInfo kCommands[] = {
    {"open", 1, 1, "open PATH"},
    {"select", 0, -1, "select [NAME...]"},
    {"click", 1, 1, "click ID"},
    {"dblclick", 1, 1, "dblclick ID"},
    {"rclick", 1, 1, "rclick ID"},
    {"hover", 1, 1, "hover ID"},
    {"leave", 1, 1, "leave ID"},
    {"type", 2, 2, "type ID TEXT"},
    {"blur", 1, 1, "blur ID"},
    {"focus", 1, 1, "focus ID"},
    {"fire", 2, 2, "fire ID EVENT"},
    {"wait", 1, 1, "wait MS"},
    {"answer", 1, -1, "answer BUTTON..."},
    {"input", 1, 1, "input TEXT"},
    {"back", 0, 0, "back"},
    {"refresh", 0, 0, "refresh"},
    {"close", 0, 0, "close"},
    {"resize", 2, 2, "resize WIDTH HEIGHT"},
    {"frame", 3, 3, "frame WIDTH TOP BOTTOM"},
    {"screen", 2, 2, "screen WIDTH AVAILHEIGHT"},
    {"text", 1, 1, "text ID"},
    {"html", 1, 1, "html ID"},
    {"outer", 1, 1, "outer ID"},
    {"attr", 2, 2, "attr ID NAME"},
    {"visible", 1, 1, "visible ID"},
    {"measure", 1, 1, "measure ID"},
    {"state", 1, 1, "state ID"},
    {"image", 1, 1, "image ID"},
    {"boxes", 0, 0, "boxes"},
    {"errors", 0, 0, "errors"},
    {"notes", 0, 0, "notes"},
    {"reg", 1, 1, "reg PATH"},
    {"ls", 0, 1, "ls [PATH]"},
    {"dir", 0, 1, "dir [PATH]"},
    {"runs", 0, 0, "runs"},
    {"title", 0, 0, "title"},
    {"location", 0, 0, "location"},
    {"selection", 0, 0, "selection"},
    {"window", 0, 0, "window"},
    {"render", 1, 1, "render FILE"},
    {"echo", 0, -1, "echo TEXT"},
    {"file", 2, 2, "file PATH TEXT"},
    {"import", 2, 2, "import HOSTFILE PATH"},
    {"mkdir", 1, 1, "mkdir PATH"},
    {"del", 1, 1, "del PATH"},
    {"attrib", 2, 2, "attrib PATH +R|-R|+S|-S|+H|-H"},
    {"setreg", 2, 3, "setreg PATH DATA [REG_DWORD]"},
};

const CommandInfo* FindCommand(const std::string& name) {
    for (auto& s : kCommands)
        if (name == s.name) return &s;
    return nullptr;
}

// Text in double quotes with its line breaks, tabs and quotes written as \r \n \t \".
std::string Quoted(const std::string& text) {
    std::string s = "\"";
    for (char c : text) {
        if (c == '\r')
            s += "\\r";
        else if (c == '\n')
            s += "\\n";
        else if (c == '\t')
            s += "\\t";
        else if (c == '"')
            s += "\\\"";
        else
            s += c;
    }
    return s + "\"";
}

std::string BoxLine(const BoxRecord& b) {
    if (b.kind == "ScriptError")
        return "scripterror " + std::to_string(b.number) + " " + Quoted(b.title);
    if (b.kind == "Popup")
        return "popup " + std::to_string(b.style) + " " + std::to_string(b.seconds) + " " +
               Quoted(b.title) + " " + Quoted(b.text);
    return Lower(b.kind) + " " + std::to_string(b.style) + " " + Quoted(b.title) + " " +
           Quoted(b.text);
}

bool ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return *end == 0;
}

} // namespace

std::vector<std::string> SplitWords(const std::string& line, size_t limit) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string w;
        if (limit && out.size() + 1 == limit && line[i] != '"') {
            out.push_back(Trim(line.substr(i)));
            break;
        }
        if (line[i] == '"') {
            ++i;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        w += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                w += line[i++];
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
        }
        out.push_back(w);
    }
    return out;
}

std::string OneLine(const std::string& text) {
    std::string s;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            s += "<CRLF>";
            ++i;
        } else if (c == '\r') {
            s += "<CR>";
        } else if (c == '\n') {
            s += "<LF>";
        } else if (c == '\t') {
            s += "<TAB>";
        } else if (c < 32 || c == 127) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "<%02X>", c);
            s += buf;
        } else {
            s += char(c);
        }
    }
    return Utf8FromAnsi(s);
}

std::string FromMarkers(const std::string& text) {
    std::string s;
    for (size_t i = 0; i < text.size(); ++i) {
        auto at = [&](const char* m) { return text.compare(i, std::strlen(m), m) == 0; };
        if (at("<CRLF>")) {
            s += "\r\n";
            i += 5;
        } else if (at("<LF>")) {
            s += '\n';
            i += 3;
        } else if (at("<CR>")) {
            s += '\r';
            i += 3;
        } else if (at("<TAB>")) {
            s += '\t';
            i += 4;
        } else {
            s += text[i];
        }
    }
    return s;
}

Interpreter::Interpreter(Platform& p, std::ostream& out, std::string baseDir)
    : p_(p), out_(out), base_(std::move(baseDir)) {
    ui_.timePassed = [this](int64_t ms) {
        if (window_) Active().TimePassed(ms);
    };
}

Interpreter::~Interpreter() {
    // The window's last unload may open a dialog: no commands are left to drive it.
    if (window_) window_->modalDriver = nullptr;
}

int Interpreter::Run(std::istream& in) {
    in_ = &in;
    while (Step()) {
    }
    in_ = nullptr;
    return errors_;
}

void Interpreter::CatchUp() {
    // An interactive run: the clock follows the wall clock, and boxes show as they come.
    if (!window_) return;
    int64_t now = WallMs();
    if (lastWall_) Active().Wait(now - lastWall_);
    lastWall_ = now;
    const auto& boxes = ui_.Boxes();
    for (; boxesRead_ < boxes.size(); ++boxesRead_) Answer(BoxLine(boxes[boxesRead_]));
    out_.flush();
}

bool Interpreter::Step() {
    std::string line;
    if (realTime && in_ == &std::cin) {
        // Timers run while the person thinks.
        while (true) {
            CatchUp();
            int timeout = -1;
            if (window_) {
                int64_t due = Active().timers().NextDue();
                if (due >= 0)
                    timeout = int(std::clamp<int64_t>(due - Active().timers().Now(), 0, 1000));
            }
            pollfd p{0, POLLIN, 0};
            if (poll(&p, 1, timeout) != 0) break;
        }
    }
    if (!in_ || !std::getline(*in_, line)) return false;
    ++line_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (realTime) CatchUp();
    Execute(AnsiFromUtf8(line));
    if (realTime) CatchUp();
    out_.flush();
    return true;
}

void Interpreter::Bad(const std::string& what) {
    ++errors_;
    out_ << "error: line " << line_ << ": " << OneLine(what) << "\n";
}

void Interpreter::Answer(const std::string& text) {
    out_ << OneLine(text) << "\n";
}

Window& Interpreter::Active() {
    return window_->Active();
}

void Interpreter::Execute(const std::string& raw) {
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') return;
    std::vector<std::string> w = SplitWords(line);
    std::string cmd = Lower(w[0]);
    const CommandInfo* info = FindCommand(cmd);
    if (info && TakesRest(cmd) && int(w.size()) - 1 > info->maxArgs && info->maxArgs > 0)
        w = SplitWords(line, size_t(info->maxArgs) + 1);
    std::vector<std::string> a(w.begin() + 1, w.end());
    if (!info)
        return Bad("unknown command \"" + w[0] +
                   "\"; expected a command such as open, select, click, text or boxes "
                   "(see README.md)");
    if (int(a.size()) < info->minArgs || (info->maxArgs >= 0 && int(a.size()) > info->maxArgs))
        return Bad("expected: " + std::string(info->usage));
    if (cmd == "echo") return Answer(line.size() > 4 ? Trim(line.substr(4)) : "");
    if (cmd == "file" || cmd == "import" || cmd == "mkdir" || cmd == "del" || cmd == "attrib" ||
        cmd == "setreg") {
        std::vector<std::string> args = w;
        args[0] = cmd;
        if (cmd == "file") args[2] = FromMarkers(args[2]);
        if (cmd == "import") {
            std::ifstream f(base_ + "/" + a[0], std::ios::binary);
            if (!f) return Bad("cannot read " + a[0]);
            std::stringstream s;
            s << f.rdbuf();
            args = {"file", a[1], s.str()};
        }
        std::string error;
        if (!setup) return Bad(cmd + " is not available on this machine");
        if (!setup(args, error)) return Bad(error);
        return;
    }
    if (cmd == "answer") {
        for (auto& b : a) {
            int id = HostUI::ButtonByName(b);
            if (!id)
                return Bad("expected a button (OK, Cancel, Abort, Retry, Ignore, Yes, No), not " +
                           b);
            ui_.QueueAnswer(id);
        }
        return;
    }
    if (cmd == "input") {
        ui_.QueueText(FromMarkers(a[0]));
        return;
    }
    if (cmd == "frame" || cmd == "screen") {
        long long x, y, z = 0;
        if (!ParseInt(a[0], x) || !ParseInt(a[1], y) || (a.size() > 2 && !ParseInt(a[2], z)) ||
            x < 0 || y < 0 || z < 0 || x > 100000 || y > 100000 || z > 100000)
            return Bad("expected: " + std::string(info->usage) + " with numbers");
        if (cmd == "frame") {
            options_.frameWidth = int(x);
            options_.frameTop = int(y);
            options_.frameBottom = int(z);
        } else {
            options_.screenWidth = int(x);
            options_.availHeight = int(y);
        }
        if (window_) {
            WindowOptions& o = const_cast<WindowOptions&>(window_->options());
            if (cmd == "frame") {
                o.frameWidth = int(x);
                o.frameTop = int(y);
                o.frameBottom = int(z);
            } else {
                o.screenWidth = int(x);
                o.availHeight = int(y);
            }
        }
        return;
    }
    if (cmd == "reg") {
        std::string type, v;
        if (p_.RegReadTyped(a[0], type, v)) return Answer(type + " " + v);
        // A key that exists without a default value is not missing.
        if (!a[0].empty() && a[0].back() == '\\' &&
            p_.RegKeyExists(a[0].substr(0, a[0].size() - 1)))
            return Answer("(no default)");
        return Answer("missing");
    }
    if (cmd == "ls") {
        // The names in a folder as the shell lists it; a file's own name; "missing".
        Namespace ns(p_);
        std::string path = a.empty() ? (window_ ? Active().Location() : "") : a[0];
        int err = 0;
        if (auto f = ns.Open(path, &err)) {
            std::string names;
            for (auto& it : f->items) names += (names.empty() ? "" : " ") + it.name;
            return Answer(names);
        }
        FileEntry e;
        return Answer(p_.Stat(path, e) ? e.name : "missing");
    }
    if (cmd == "dir") {
        Namespace ns(p_);
        std::string path = a.empty() ? (window_ ? Active().Location() : "") : a[0];
        int err = 0;
        auto f = ns.Open(path, &err);
        if (!f) return Bad("cannot list " + path + " (error " + std::to_string(err) + ")");
        Answer(f->title + ": " + std::to_string(f->items.size()) + " items");
        // Name and the columns that do not change from one run to the next (no dates).
        bool computer = f->kind == ShellFolder::Kind::MyComputer;
        for (auto& it : f->items) {
            std::string line = "  " + it.name;
            for (int col : computer ? std::vector<int>{1, 2, 3} : std::vector<int>{2, 1, 4})
                line += " | " + ns.DetailsOf(*f, &it, col);
            Answer(line);
        }
        return;
    }
    if (cmd == "open") {
        if (!window_ || window_->Closed()) {
            window_ = std::make_unique<Window>(p_, ui_, options_);
            window_->modalDriver = [this](Window& dialog) {
                while (!dialog.Closed()) {
                    RenewAction(); // each command is the user's own action
                    if (!Step()) break;
                }
            };
        }
        Window& win = Active();
        size_t notes = win.notes.size();
        if (!win.Open(FromMarkers(a[0])))
            return Bad(win.notes.size() > notes ? win.notes.back() : "cannot open " + a[0]);
        return;
    }
    if (cmd == "boxes") {
        // The boxes shown since the last time they were read.
        const auto& boxes = ui_.Boxes();
        if (boxesRead_ >= boxes.size()) return Answer("none");
        for (; boxesRead_ < boxes.size(); ++boxesRead_) Answer(BoxLine(boxes[boxesRead_]));
        return;
    }
    if (!window_) return Bad("no window: open a folder first");
    Window& win = Active();
    std::string error;
    if (cmd == "select") {
        if (!win.Select(a, error)) Bad(error);
        return;
    }
    if (cmd == "click" || cmd == "dblclick" || cmd == "rclick" || cmd == "hover" ||
        cmd == "leave" || cmd == "blur" || cmd == "focus") {
        if (win.Closed()) return Bad("the window is closed");
        if (!win.Fire(a[0], cmd, error)) Bad(error);
        return;
    }
    if (cmd == "fire") {
        Node* n = win.Find(a[0]);
        if (!n || !win.page() || !win.page()->ControlOf(n)) return Bad("no control " + a[0]);
        win.page()->FireControlEvent(n, a[1]);
        win.Pump();
        return;
    }
    if (cmd == "type") {
        if (!win.Type(a[0], FromMarkers(a[1]), error)) Bad(error);
        return;
    }
    if (cmd == "wait") {
        long long ms;
        if (!ParseInt(a[0], ms) || ms < 0 || ms > 86400000LL * 7)
            return Bad("expected: wait MS (0 to 604800000)");
        win.Wait(ms);
        return;
    }
    if (cmd == "back") {
        if (!win.Back()) Bad("nothing to go back to");
        return;
    }
    if (cmd == "close") {
        win.Close();
        return;
    }
    if (cmd == "refresh") {
        if (!win.Refresh()) Bad("nothing to refresh");
        return;
    }
    if (cmd == "resize") {
        long long x, y;
        if (!ParseInt(a[0], x) || !ParseInt(a[1], y) || x < 0 || y < 0 || x > 100000 || y > 100000)
            return Bad("expected: resize WIDTH HEIGHT with numbers");
        win.ResizeTo(int(x), int(y));
        return;
    }
    if (cmd == "title") return Answer(win.Title());
    if (cmd == "location") return Answer(win.Location());
    if (cmd == "window") {
        const WindowOptions& o = win.options();
        return Answer(std::to_string(o.outerWidth) + "x" + std::to_string(o.outerHeight) + " at " +
                      std::to_string(o.left) + "," + std::to_string(o.top) + ", document " +
                      std::to_string(win.DocWidth()) + "x" + std::to_string(win.DocHeight()) +
                      (win.HtmlView() ? "" : ", plain list view"));
    }
    if (cmd == "selection") {
        std::string s;
        for (auto* it : win.Selection()) s += (s.empty() ? "" : ", ") + it->name;
        return Answer(s.empty() ? "(nothing selected)" : s);
    }
    if (cmd == "notes") {
        if (win.notes.empty()) return Answer("(no notes)");
        for (auto& n : win.notes) Answer(n);
        return;
    }
    if (cmd == "errors") {
        if (win.scriptErrors.empty()) return Answer("(no script errors)");
        for (auto& e : win.scriptErrors)
            Answer("line " + std::to_string(e.line) + " char " + std::to_string(e.column) +
                   ": error " + std::to_string(e.number) + " " + e.description);
        return;
    }
    if (cmd == "runs") {
        // What the pages ran since the last time this was read.
        auto machineRuns = p_.Runs();
        auto& own = win.Runs();
        bool any = false;
        for (; machineRunsRead_ < machineRuns.size(); ++machineRunsRead_, any = true)
            Answer(machineRuns[machineRunsRead_]);
        for (; ownRunsRead_ < own.size(); ++ownRunsRead_, any = true) Answer(own[ownRunsRead_]);
        if (!any) Answer("none");
        return;
    }
    if (cmd == "render") {
        std::ofstream f(a[0], std::ios::binary);
        if (!f) return Bad("cannot write " + a[0]);
        f << RenderWindow(win);
        f.close();
        // A browser, where one is installed, draws the page as a PNG beside it.
        std::string browser = FindBrowser();
        if (browser.empty()) return;
        std::string png = a[0];
        size_t dot = png.rfind('.');
        if (dot != std::string::npos && png.find('/', dot) == std::string::npos) png.resize(dot);
        png += ".png";
        std::string why;
        if (!DrawPage(browser, a[0], png, win.DocWidth(), win.DocHeight(), 60, why)) Bad(why);
        return;
    }
    if (EqualNoCase(a[0], "document") && cmd == "attr") {
        Document* d = win.Doc();
        if (!d) return Bad("the window shows no page");
        if (EqualNoCase(a[1], "title")) return Answer(d->Title());
        if (EqualNoCase(a[1], "URL") || EqualNoCase(a[1], "location")) return Answer(d->url);
        return Bad("expected: attr document title|URL");
    }
    Node* n = win.Find(a[0]);
    if (!n) return Bad("no element " + a[0]);
    if (cmd == "text") return Answer(InnerText(*n));
    if (cmd == "html") return Answer(InnerHtml(*n));
    if (cmd == "outer") return Answer(OuterHtml(*n));
    if (cmd == "visible") return Answer(win.Shown(n) ? "yes" : "no");
    if (cmd == "measure") {
        const Box* b = win.Measure(n);
        if (!b) return Answer("(no box)");
        return Answer(std::to_string(b->clientWidth) + "x" + std::to_string(b->clientHeight) +
                      ", scroll height " + std::to_string(b->scrollHeight));
    }
    if (cmd == "image") {
        std::string src = n->Attr("src");
        uint64_t size = 0;
        std::string file = win.Resolve(src, &size);
        if (file.empty()) return Answer("missing " + src);
        return Answer("found " + file + " (" + std::to_string(size) + " bytes)");
    }
    if (cmd == "state") {
        Control* c = win.page() ? win.page()->ControlOf(n) : nullptr;
        return Answer(c ? c->State() : "(no control)");
    }
    if (cmd == "attr") {
        std::string name = a[1];
        const auto& sheets = win.Doc()->sheets;
        if (Lower(name).rfind("style.", 0) == 0)
            return Answer(n->style.Get(CssName(name.substr(6))));
        if (Lower(name).rfind("css.", 0) == 0) {
            std::string prop = CssName(name.substr(4));
            return Answer(prop == "display" ? DisplayOf(*n, sheets)
                                            : ComputedValue(*n, prop, sheets));
        }
        if (EqualNoCase(name, "checked")) return Answer(n->checked ? "True" : "False");
        if (EqualNoCase(name, "value")) return Answer(n->Value());
        if (EqualNoCase(name, "className")) name = "class";
        if (!n->HasAttr(name)) return Answer("(none)");
        return Answer(n->Attr(name));
    }
}

} // namespace webview
