// The `webview` command language: reads the lines, finds each command in the tables and runs
// it. The commands themselves are in drivecommands.cpp and readcommands.cpp.
#include "webview/commands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <poll.h>

#include "budget.h"
#include "runner.h"
#include "webview/text.h"

namespace webview {

namespace {

int64_t WallMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const Command* FindCommand(const std::string& name) {
    for (auto* table : {&DriveCommands(), &ReadCommands()})
        for (auto& c : *table)
            if (name == c.name) return &c;
    return nullptr;
}

} // namespace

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

std::string OneLine(const std::string& text, bool utf8) {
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
    return utf8 ? s : Utf8FromAnsi(s);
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

void RunnerState::Bad(const std::string& what) {
    ++errors;
    out << "error: line " << line << ": " << OneLine(what) << "\n";
}

void RunnerState::Answer(const std::string& text) {
    out << OneLine(text) << "\n";
}

void RunnerState::AnswerUtf8(const std::string& text) {
    out << OneLine(text, true) << "\n";
}

bool RunnerState::AnswerNewBoxes() {
    const auto& boxes = ui.Boxes();
    if (boxesRead >= boxes.size()) return false;
    for (; boxesRead < boxes.size(); ++boxesRead) Answer(BoxLine(boxes[boxesRead]));
    return true;
}

Window& RunnerState::NewWindow() {
    auto w = std::make_unique<Window>(platform, ui, options);
    w->modalDriver = [this](Window& dialog) {
        while (!dialog.Closed()) {
            RenewAction(); // each command is the user's own action
            if (!runner.Step()) break;
        }
    };
    w->openWindow = [this](const std::string& place) { newWindows.push_back(place); };
    w->sharedRuns = &runs;
    windows.push_back(std::move(w));
    current = windows.size() - 1;
    return *windows.back();
}

void RunnerState::OpenNewWindows() {
    // A window that a page opens comes in front, once the page's script has returned.
    for (size_t i = 0; i < newWindows.size() && i < 16; ++i) {
        std::string place = newWindows[i];
        Window& w = NewWindow();
        size_t notes = w.notes.size();
        if (!w.Open(place)) Bad(w.notes.size() > notes ? w.notes.back() : "cannot open " + place);
    }
    newWindows.clear();
}

CommandRunner::CommandRunner(Platform& p, std::ostream& out, std::string baseDir)
    : s_(std::make_unique<RunnerState>(*this, p, out, std::move(baseDir))) {
    s_->ui.timePassed = [this](int64_t ms) {
        s_->platform.TimePasses(ms);
        if (s_->Current()) s_->Active().TimePassed(ms);
    };
}

CommandRunner::~CommandRunner() {
    // The window's last unload may open a dialog: no commands are left to drive it.
    for (auto& w : s_->windows) w->modalDriver = nullptr;
}

int CommandRunner::Errors() const {
    return s_->errors;
}

Window* CommandRunner::window() {
    return s_->Current();
}

HostUI& CommandRunner::ui() {
    return s_->ui;
}

int CommandRunner::Run(std::istream& in) {
    s_->in = &in;
    while (Step()) {
    }
    s_->in = nullptr;
    return s_->errors;
}

void CommandRunner::CatchUp() {
    // An interactive run: the clock follows the wall clock, and boxes show as they come.
    if (!s_->Current()) return;
    int64_t now = WallMs();
    if (s_->lastWall) s_->Active().Wait(now - s_->lastWall);
    s_->lastWall = now;
    s_->AnswerNewBoxes();
    s_->out.flush();
}

bool CommandRunner::Step() {
    std::string line;
    if (realTime && s_->in == &std::cin) {
        // Timers run while the person thinks.
        while (true) {
            CatchUp();
            int timeout = -1;
            if (s_->Current()) {
                int64_t due = s_->Active().timers().NextDue();
                if (due >= 0)
                    timeout = int(std::clamp<int64_t>(due - s_->Active().timers().Now(), 0, 1000));
            }
            pollfd p{0, POLLIN, 0};
            if (poll(&p, 1, timeout) != 0) break;
        }
    }
    if (!s_->in || !std::getline(*s_->in, line)) return false;
    ++s_->line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (realTime) CatchUp();
    try {
        Execute(AnsiFromUtf8(line));
    } catch (const std::bad_alloc&) {
        s_->Bad("out of memory"); // what the command asked for was more than the host holds
    }
    if (realTime) CatchUp();
    s_->out.flush();
    return true;
}

void CommandRunner::Execute(const std::string& raw) {
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') return;
    std::vector<std::string> w = SplitWords(line);
    const Command* c = FindCommand(Lower(w[0]));
    if (!c)
        return s_->Bad("unknown command \"" + w[0] +
                       "\"; expected a command such as open, select, click, text or boxes "
                       "(see README.md)");
    if (c->takesRest && c->maxArgs > 0 && int(w.size()) - 1 > c->maxArgs)
        w = SplitWords(line, size_t(c->maxArgs) + 1);
    Call call{*s_, *c, line, w, std::vector<std::string>(w.begin() + 1, w.end())};
    int n = int(call.a.size());
    if (n < c->minArgs || (c->maxArgs >= 0 && n > c->maxArgs))
        return s_->Bad("expected: " + std::string(c->usage));
    if (c->needs != Needs::Nothing) {
        if (!s_->Current()) return s_->Bad("no window: open a folder first");
        call.win = &s_->Active();
    }
    if (c->needs == Needs::Element) {
        call.node = call.win->Find(call.a[0]);
        if (!call.node) return s_->Bad("no element " + call.a[0]);
    }
    c->run(call);
    if (!s_->newWindows.empty()) s_->OpenNewWindows();
}

} // namespace webview
