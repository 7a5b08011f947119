// webview --serve: which requests reach the window, and the command lines that the page's
// actions become (what the session records and a replay runs).
#include <gtest/gtest.h>

#include "webview/commands.h"
#include "webview/serve.h"

namespace {

using webview::serve::Action;
using webview::serve::CommandFor;
using webview::serve::ListState;
using webview::serve::RequestAllowed;
using webview::serve::RequestInfo;

TEST(ServeRequest, OnlyItsOwnPageGetsThrough) {
    const int port = 8123;
    struct Case {
        RequestInfo r;
        bool allowed;
    } cases[] = {
        {{"GET", "127.0.0.1:8123", false, "", ""}, true},
        {{"GET", "localhost:8123", false, "", "none"}, true},
        {{"GET", "LocalHost:8123", false, "", "same-origin"}, true},
        {{"POST", "127.0.0.1:8123", true, "http://127.0.0.1:8123", "same-origin"}, true},
        {{"POST", "localhost:8123", true, "http://localhost:8123", ""}, true},
        // Another name that resolves here (DNS rebinding), another port, no Host.
        {{"GET", "evil.example:8123", false, "", ""}, false},
        {{"GET", "127.0.0.1:8124", false, "", ""}, false},
        {{"GET", "127.0.0.1", false, "", ""}, false},
        {{"GET", "", false, "", ""}, false},
        {{"GET", "127.0.0.1:81234", false, "", ""}, false},
        // Another page: its Origin, or a browser's word that it comes from another site.
        {{"POST", "127.0.0.1:8123", true, "http://evil.example", "cross-site"}, false},
        {{"POST", "127.0.0.1:8123", true, "null", ""}, false},
        {{"POST", "127.0.0.1:8123", true, "https://127.0.0.1:8123", ""}, false},
        {{"POST", "127.0.0.1:8123", true, "http://127.0.0.1:8123.evil.example", ""}, false},
        {{"GET", "127.0.0.1:8123", false, "", "cross-site"}, false},
        {{"GET", "127.0.0.1:8123", false, "", "same-site"}, false},
        {{"GET", "127.0.0.1:8123", true, "http://localhost:9999", ""}, false},
        // A request that acts carries its Origin.
        {{"POST", "127.0.0.1:8123", false, "", ""}, false},
        {{"PUT", "127.0.0.1:8123", false, "", "same-origin"}, false},
    };
    for (auto& c : cases) {
        std::string why;
        EXPECT_EQ(RequestAllowed(c.r, port, why), c.allowed)
            << c.r.method << " Host " << c.r.host << " Origin " << c.r.origin << " Sec-Fetch-Site "
            << c.r.fetchSite;
        if (!c.allowed) {
            EXPECT_FALSE(why.empty());
        }
    }
}

Action Sized(std::string kind, long long width, long long height) {
    Action a(std::move(kind));
    a.width = width;
    a.height = height;
    return a;
}

Action Item(std::string kind, int item, bool ctrl = false, bool shift = false) {
    Action a(std::move(kind));
    a.item = item;
    a.ctrl = ctrl;
    a.shift = shift;
    return a;
}

ListState Folder() {
    ListState l;
    l.names = {"Sub Folder", "a.txt", "b \"q\".txt", "c.txt", "d.doc"};
    l.paths = {"C:\\Data\\Sub Folder", "C:\\Data\\a.txt", "", "C:\\Data\\c.txt", ""};
    l.folders = {true, false, false, false, false};
    return l;
}

TEST(ServeAction, BecomesTheCommandLineThatReplaysIt) {
    struct Case {
        Action a;
        std::string line;
    } cases[] = {
        {Action("click", "aShowHelp"), "click aShowHelp"},
        {Action("dblclick", "objIcon"), "dblclick objIcon"},
        {Action("rclick", "objIcon"), "rclick objIcon"},
        {Action("hover", "link:Help, Tips"), "hover \"link:Help, Tips\""},
        {Action("leave", "button:Say \"hi\""), "leave \"button:Say \"\"hi\"\"\""},
        {Action("type", "txtFilename", "*"), "type txtFilename *"},
        {Action("type", "taNote", "one\r\ntwo\tthree\nfour"),
         "type taNote one<CRLF>two<TAB>three<LF>four"},
        // Blanks at the ends and a leading quote survive the rest-of-line argument.
        {Action("type", "txtA", " a b "), "type txtA \" a b \""},
        {Action("type", "txtA", "\"x"), "type txtA \"\"\"x\""},
        {Action("type", "txtA", ""), "type txtA \"\""},
        {Action("open", "", " C:\\Program Files "), "open C:\\Program Files"},
        {Action("back"), "back"},
        {Action("refresh"), "refresh"},
        {Action("close"), "close"},
        {Sized("resize", 1060, 900), "resize 1060 900"},
        {Sized("screen", 1280, 984), "screen 1280 984"},
        {Action("command", "", " text spnName "), "text spnName"},
        {Item("itemdbl", 0), "open C:\\Data\\Sub Folder"},
    };
    for (auto& c : cases) {
        ListState l = Folder();
        std::string why;
        EXPECT_EQ(CommandFor(c.a, l, why), c.line) << c.a.kind << " " << c.a.id << " " << why;
    }
}

// Nothing the page sends may become a second line, reach the computer's files, or name
// nothing at all.
TEST(ServeAction, RefusesWhatItMayNotDo) {
    Action refused[] = {
        Action("click", ""),
        Action("click", "aX\nopen C:\\"),
        Action("type", "txtA\r", "x"),
        Action("open", "", "C:\\\nrender /tmp/x.html"),
        Action("open", "", "  "),
        Action("command", "", "import /etc/passwd C:\\p.txt"),
        Action("command", "", "RENDER /tmp/x.html"),
        Action("command", "", "echo a\nrender /tmp/x"),
        Action("command", "", ""),
        Sized("resize", 0, 600),
        Sized("resize", 800, 100001),
        Item("item", 5),
        Item("item", -1),
        Item("itemdbl", 1), // a file: nothing to open it with
        Action("format", "C:"),
    };
    for (auto& a : refused) {
        ListState l = Folder();
        std::string why;
        EXPECT_EQ(CommandFor(a, l, why), "") << a.kind << " " << a.id << " " << a.text;
        EXPECT_FALSE(why.empty()) << a.kind;
    }
}

// Clicks on the file list select as the list does: a click, ctrl-click toggling, shift-click
// a range from the last click; names with blanks and quotes are single words.
TEST(ServeAction, FileListClicksSelect) {
    ListState l = Folder();
    std::string why;
    auto click = [&](int item, bool ctrl, bool shift) {
        return CommandFor(Item("item", item, ctrl, shift), l, why);
    };
    EXPECT_EQ(click(1, false, false), "select a.txt");
    EXPECT_EQ(click(3, true, false), "select a.txt c.txt");
    EXPECT_EQ(click(1, true, false), "select c.txt");
    // The range runs from the last click, which a shift-click leaves where it is.
    EXPECT_EQ(click(3, false, true), "select a.txt \"b \"\"q\"\".txt\" c.txt");
    EXPECT_EQ(click(2, false, true), "select a.txt \"b \"\"q\"\".txt\"");
    EXPECT_EQ(click(0, false, false), "select \"Sub Folder\"");
    EXPECT_EQ(click(0, true, false), "select");
    // The words come back as the names: what the replay selects.
    l = Folder();
    std::string line = click(2, false, false);
    EXPECT_EQ(webview::SplitWords(line), (std::vector<std::string>{"select", "b \"q\".txt"}));
}

TEST(ServeAction, AnswersToBoxesQueueForTheReplay) {
    using webview::serve::AnswerCommand;
    EXPECT_EQ(AnswerCommand(webview::kNo, false, ""), "answer No");
    EXPECT_EQ(AnswerCommand(webview::kCancel, true, "ignored"), "answer Cancel");
    EXPECT_EQ(AnswerCommand(webview::kOk, true, "two words"), "input two words");
    EXPECT_EQ(AnswerCommand(webview::kOk, true, ""), "input \"\"");
    EXPECT_EQ(webview::SplitWords("input \"\"", 2), (std::vector<std::string>{"input", ""}));
}

} // namespace
