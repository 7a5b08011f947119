// Damaged pages and command streams: the host neither crashes nor hangs on any of them.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "fixtures.h"
#include "webview/commands.h"
#include "webview/html.h"
#include "webview/window.h"

using namespace webview;

namespace {

const char* kSeedPage =
    "<html><head><title>T</title><style>#a { display:block } A:hover { color: red }</style>"
    "<script language=VBScript>\r\nSub Go()\r\n  a.innerHTML = \"<b>x</b>\" & a.innerText\r\n"
    "  setTimeout \"Go\", 10, \"VBS\"\r\nEnd Sub\r\n</script></head>"
    "<body onload=Go><div id=a><span id=b>text</span><a id=c href=\"x.html\">l</a></div>"
    "<object id=FileList classid=\"clsid:1820FED0-473E-11D0-A96C-00C04FD705A2\"></object>"
    "<table><tr><td>1<td>2</table></body></html>";

std::string Mutate(std::mt19937& rng, std::string s) {
    std::uniform_int_distribution<int> op(0, 3), byte(0, 255);
    int n = 1 + int(rng() % 8);
    for (int i = 0; i < n && !s.empty(); ++i) {
        size_t at = rng() % s.size();
        switch (op(rng)) {
        case 0:
            s.erase(at, rng() % 16);
            break;
        case 1:
            s.insert(at, 1, char(byte(rng)));
            break;
        case 2:
            s.insert(at, s.substr(rng() % s.size(), rng() % 32));
            break;
        default:
            s[at] = "<>\"'=&/;:"[rng() % 9];
        }
    }
    return s;
}

TEST(Robustness, DamagedPagesLoadAndRun) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 150; ++round) {
        MemoryPlatform m;
        test::FillMachine(m);
        m.AddDir("C:\\P", kReadOnly);
        m.AddFile("C:\\P\\desktop.ini",
                  "[ExtShellFolderViews]\r\nDefault={5984FFE0-28D4-11CF-AE66-08002B2E1262}\r\n"
                  "[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]\r\nPersistMoniker=file://p.htt\r\n");
        std::string page = Mutate(rng, kSeedPage);
        m.AddFile("C:\\P\\p.htt", page);
        HostUI ui;
        Window w(m, ui);
        std::string error;
        w.Open("C:\\P");
        w.Fire("c", "click", error);
        w.Fire("b", "hover", error);
        w.Wait(100);
        if (Document* d = w.Doc()) {
            for (Node* n : d->Elements()) {
                w.Measure(n);
                OuterHtml(*n);
                InnerText(*n);
            }
        }
        w.Close();
    }
}

TEST(Robustness, GarbageCommandsAreReportedNotFatal) {
    std::mt19937 rng(777);
    const char* words[] = {"open",       "click", "select",      "wait",     "type",     "attr",
                           "back",       "close", "answer",      "text",     "C:\\Data", "\"",
                           "sample.zip", "-1",    "99999999999", "link:",    "document", "html",
                           "resize",     "frame", "fire",        "FileList", "ls",       "reg",
                           "HKCU\\",     "::{",   "refresh",     "Yes"};
    std::string script;
    for (int i = 0; i < 400; ++i) {
        int n = int(rng() % 4);
        for (int k = 0; k <= n; ++k)
            script += std::string(words[rng() % (sizeof words / sizeof *words)]) + " ";
        script += "\n";
    }
    MemoryPlatform m;
    test::FillMachine(m);
    std::ostringstream out;
    CommandRunner in(m, out, "/nonexistent");
    std::istringstream input(script);
    in.Run(input);
    EXPECT_GT(in.Errors(), 0);
}

} // namespace
