// The commands that read what the window shows (text, attr, boxes, dir, render, ...), one
// function a command. Each answers with one line or a few.
#include <cstdio>
#include <fstream>

#include "browser.h"
#include "controls.h"
#include "page.h"
#include "runner.h"
#include "webview/html.h"
#include "webview/layout.h"
#include "webview/text.h"

namespace webview {

namespace {

void Echo(Call& c) {
    c.s.Answer(c.line.size() > 4 ? Trim(c.line.substr(4)) : "");
}

void Text(Call& c) {
    c.s.AnswerUtf8(InnerText(*c.node));
}

void Html(Call& c) {
    c.s.AnswerUtf8(InnerHtml(*c.node));
}

void Outer(Call& c) {
    c.s.AnswerUtf8(OuterHtml(*c.node));
}

void Visible(Call& c) {
    c.s.Answer(c.win->Shown(c.node) ? "yes" : "no");
}

void Measure(Call& c) {
    const Box* b = c.win->Measure(c.node);
    if (!b) return c.s.Answer("(no box)");
    c.s.Answer(std::to_string(b->clientWidth) + "x" + std::to_string(b->clientHeight) +
               ", scroll height " + std::to_string(b->scrollHeight));
}

void Image(Call& c) {
    // An IMG's file, else the background picture that the element's style rules name.
    std::string src = c.node->Attr("src");
    if (!c.node->HasAttr("src")) {
        std::string bg = DeclaredValue(*c.node, "background-image", c.win->Doc()->sheets);
        src = UrlOf(bg);
        if (src.empty()) return c.s.Answer("no picture");
    }
    uint64_t size = 0;
    std::string file = c.win->Resolve(src, &size);
    if (file.empty()) return c.s.Answer("missing " + AnsiFromUtf8(src));
    c.s.Answer("found " + file + " (" + std::to_string(size) + " bytes)");
}

void State(Call& c) {
    Control* control = c.win->page() ? c.win->page()->ControlOf(c.node) : nullptr;
    c.s.Answer(control ? control->State() : "(no control)");
}

void DocumentAttr(Call& c) {
    Document* d = c.win->Doc();
    if (!d) return c.s.Bad("the window shows no page");
    if (EqualNoCase(c.a[1], "title")) return c.s.AnswerUtf8(d->Title());
    if (EqualNoCase(c.a[1], "URL") || EqualNoCase(c.a[1], "location")) return c.s.Answer(d->url);
    // The body's own style after the cascade, for a body without an id.
    if (Lower(c.a[1]).rfind("css.", 0) == 0 && d->Body())
        return c.s.AnswerUtf8(ComputedValue(*d->Body(), CssName(c.a[1].substr(4)), d->sheets));
    c.s.Bad("expected: attr document title|URL|css.NAME");
}

void Attribute(Call& c) {
    if (EqualNoCase(c.a[0], "document")) return DocumentAttr(c);
    Node* n = c.win->Find(c.a[0]);
    if (!n) return c.s.Bad("no element " + c.a[0]);
    std::string name = c.a[1];
    const auto& sheets = c.win->Doc()->sheets;
    if (Lower(name).rfind("style.", 0) == 0)
        return c.s.AnswerUtf8(n->style.Get(CssName(name.substr(6))));
    if (Lower(name).rfind("css.", 0) == 0) {
        std::string prop = CssName(name.substr(4));
        return c.s.AnswerUtf8(prop == "display" ? DisplayOf(*n, sheets)
                                                : ComputedValue(*n, prop, sheets));
    }
    if (EqualNoCase(name, "checked")) return c.s.Answer(n->checked ? "True" : "False");
    if (EqualNoCase(name, "value")) return c.s.AnswerUtf8(n->Value());
    if (EqualNoCase(name, "className")) name = "class";
    if (!n->HasAttr(name)) return c.s.Answer("(none)");
    c.s.AnswerUtf8(n->Attr(name));
}

// The boxes shown since the last time they were read.
void Boxes(Call& c) {
    if (!c.s.AnswerNewBoxes()) c.s.Answer("none");
}

void Errors(Call& c) {
    if (c.win->scriptErrors.empty()) return c.s.Answer("(no script errors)");
    for (auto& e : c.win->scriptErrors)
        c.s.Answer("line " + std::to_string(e.line) + " char " + std::to_string(e.column) +
                   ": error " + std::to_string(e.number) + " " + e.description);
}

void Notes(Call& c) {
    if (c.win->notes.empty()) return c.s.Answer("(no notes)");
    for (auto& n : c.win->notes) c.s.Answer(n);
}

void Reg(Call& c) {
    const std::string& path = c.a[0];
    std::string type, v;
    if (c.s.platform.RegReadTyped(path, type, v)) return c.s.Answer(type + " " + v);
    // A key that exists without a default value is not missing.
    if (!path.empty() && path.back() == '\\' &&
        c.s.platform.RegKeyExists(path.substr(0, path.size() - 1)))
        return c.s.Answer("(no default)");
    c.s.Answer("missing");
}

// The folder that ls and dir read: the one named, else the window's.
std::string ListedPath(Call& c) {
    if (!c.a.empty()) return c.a[0];
    return c.s.Current() ? c.s.Active().Location() : "";
}

// The names in a folder as the shell lists it; a file's own name; "missing".
void Ls(Call& c) {
    Namespace ns(c.s.platform);
    std::string path = ListedPath(c);
    int err = 0;
    if (auto f = ns.Open(path, &err)) {
        std::string names;
        for (auto& it : f->items) names += (names.empty() ? "" : " ") + it.name;
        return c.s.Answer(names);
    }
    FileEntry e;
    c.s.Answer(c.s.platform.Stat(path, e) ? e.name : "missing");
}

void Dir(Call& c) {
    Namespace ns(c.s.platform);
    std::string path = ListedPath(c);
    int err = 0;
    auto f = ns.Open(path, &err);
    if (!f) return c.s.Bad("cannot list " + path + " (error " + std::to_string(err) + ")");
    c.s.Answer(f->title + ": " + std::to_string(f->items.size()) + " items");
    // Name and the columns that do not change from one run to the next (no dates).
    bool computer = f->kind == ShellFolder::Kind::MyComputer;
    for (auto& it : f->items) {
        std::string row = "  " + it.name;
        for (int col : computer ? std::vector<int>{1, 2, 3} : std::vector<int>{2, 1, 4})
            row += " | " + ns.DetailsOf(*f, &it, col);
        c.s.Answer(row);
    }
}

// What the pages ran since the last time this was read.
void Runs(Call& c) {
    RunnerState& s = c.s;
    auto machineRuns = s.platform.Runs();
    auto& own = c.win->Runs();
    bool any = false;
    for (; s.machineRunsRead < machineRuns.size(); ++s.machineRunsRead, any = true)
        s.Answer(machineRuns[s.machineRunsRead]);
    for (; s.ownRunsRead < own.size(); ++s.ownRunsRead, any = true) s.Answer(own[s.ownRunsRead]);
    if (!any) s.Answer("none");
}

void Title(Call& c) {
    c.s.Answer(c.win->Title());
}

void Location(Call& c) {
    c.s.Answer(c.win->Location());
}

void Selection(Call& c) {
    std::string s;
    for (auto* it : c.win->Selection()) s += (s.empty() ? "" : ", ") + it->name;
    c.s.Answer(s.empty() ? "(nothing selected)" : s);
}

void WindowSize(Call& c) {
    Window& win = *c.win;
    const WindowOptions& o = win.options();
    c.s.Answer(std::to_string(o.outerWidth) + "x" + std::to_string(o.outerHeight) + " at " +
               std::to_string(o.left) + "," + std::to_string(o.top) + ", document " +
               std::to_string(win.DocWidth()) + "x" + std::to_string(win.DocHeight()) +
               (win.HtmlView() ? "" : ", plain list view"));
}

// The Explorer windows, one a line: number, place and title; the current one marked.
void Windows(Call& c) {
    for (size_t i = 0; i < c.s.windows.size(); ++i) {
        Window& w = *c.s.windows[i];
        c.s.Answer(std::to_string(i + 1) + (i == c.s.current ? " (current) " : " ") +
                   (w.Closed() ? "closed" : w.Location() + " \"" + w.Title() + "\""));
    }
}

void Render(Call& c) {
    const std::string& file = c.a[0];
    std::ofstream f(file, std::ios::binary);
    if (!f) return c.s.Bad("cannot write " + file);
    f << RenderWindow(*c.win);
    f.close();
    // A browser, where one is installed, draws the page as a PNG beside it.
    std::string browser = FindBrowser();
    if (browser.empty()) {
        std::fprintf(stderr, "render: no chromium on PATH, %s drawn without a PNG\n", file.c_str());
        return;
    }
    std::string png = file;
    size_t dot = png.rfind('.');
    if (dot != std::string::npos && png.find('/', dot) == std::string::npos) png.resize(dot);
    png += ".png";
    std::string why;
    const WindowOptions& o = c.win->options();
    if (!DrawPage(browser, file, png, o.outerWidth, o.outerHeight, 60, why)) c.s.Bad(why);
}

} // namespace

const std::vector<Command>& ReadCommands() {
    static const std::vector<Command> table = {
        {"text", 1, 1, false, Needs::Element, Text, "text ID"},
        {"html", 1, 1, false, Needs::Element, Html, "html ID"},
        {"outer", 1, 1, false, Needs::Element, Outer, "outer ID"},
        {"attr", 2, 2, false, Needs::Window, Attribute, "attr ID NAME"},
        {"visible", 1, 1, false, Needs::Element, Visible, "visible ID"},
        {"measure", 1, 1, false, Needs::Element, Measure, "measure ID"},
        {"state", 1, 1, false, Needs::Element, State, "state ID"},
        {"image", 1, 1, false, Needs::Element, Image, "image ID"},
        {"boxes", 0, 0, false, Needs::Nothing, Boxes, "boxes"},
        {"errors", 0, 0, false, Needs::Window, Errors, "errors"},
        {"notes", 0, 0, false, Needs::Window, Notes, "notes"},
        {"reg", 1, 1, true, Needs::Nothing, Reg, "reg PATH"},
        {"ls", 0, 1, true, Needs::Nothing, Ls, "ls [PATH]"},
        {"dir", 0, 1, true, Needs::Nothing, Dir, "dir [PATH]"},
        {"runs", 0, 0, false, Needs::Window, Runs, "runs"},
        {"title", 0, 0, false, Needs::Window, Title, "title"},
        {"location", 0, 0, false, Needs::Window, Location, "location"},
        {"selection", 0, 0, false, Needs::Window, Selection, "selection"},
        {"window", 0, 0, false, Needs::Window, WindowSize, "window"},
        {"windows", 0, 0, false, Needs::Window, Windows, "windows"},
        {"render", 1, 1, true, Needs::Window, Render, "render FILE"},
        {"echo", 0, -1, true, Needs::Nothing, Echo, "echo TEXT"},
    };
    return table;
}

} // namespace webview
