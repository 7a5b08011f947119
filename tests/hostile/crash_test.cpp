// Pages made to run the host out of stack: dialogs opened from deep recursion, and trees grown
// deeper fragment by fragment. The host ends them with script errors, not a crash.
#include <gtest/gtest.h>

#include "bounded.h"
#include "fixtures.h"
#include "script_page.h"
#include "webview/commands.h"
#include "webview/html.h"
#include "webview/window.h"

using namespace hostile;
using namespace webview;

namespace {

Outcome RunPages(const std::vector<std::pair<std::string, std::string>>& pages,
                 const std::function<bool(Window&)>& check) {
    return RunBounded(
        [&] {
            MemoryPlatform m;
            test::FillMachine(m);
            for (auto& [name, script] : pages)
                m.AddFile(std::string(kSetup) + "\\" + name,
                          ScriptPage(script, "<div id=d>x</div>"));
            HostUI ui;
            Window w(m, ui);
            w.Open(kSetup);
            bool ok = check(w);
            w.Close();
            return ok;
        },
        60, 4096);
}

TEST(HostileStack, DialogsFromDeepRecursionShareOneStack) {
    // Each dialog recurses as deep as one engine allows, then opens the next dialog.
    std::string script = "Sub R(n)\r\n If n > 0 Then\r\n  R n - 1\r\n Else\r\n"
                         "  window.showModalDialog \"d.htm\"\r\n End If\r\nEnd Sub\r\n"
                         "Sub Go\r\n R 1200\r\nEnd Sub";
    Outcome o =
        RunPages({{"Install.htt", script}, {"d.htm", script}}, [](Window&) { return true; });
    EXPECT_EQ(o, Outcome::Passed) << Name(o);
}

TEST(HostileStack, TheTreeKeepsOneDepthHoweverItGrows) {
    // Fragments of 100 nested elements, each put into the deepest element of the one before.
    std::string script = "Sub Go\r\n On Error Resume Next\r\n Set e = d\r\n"
                         " For k = 1 To 500\r\n"
                         "  e.insertAdjacentHTML \"beforeEnd\", String(100, \"<div>\") & \"x\"\r\n"
                         "  For j = 1 To 100\r\n   Set e = e.children(0)\r\n  Next\r\n"
                         " Next\r\nEnd Sub";
    Outcome o = RunPages({{"Install.htt", script}}, [](Window& w) {
        Document* doc = w.Doc();
        if (!doc) return false;
        int deepest = 0;
        for (Node* n : doc->Elements()) {
            int depth = 0;
            for (Node* p = n; p; p = p->parent) ++depth;
            deepest = std::max(deepest, depth);
        }
        std::string page = RenderWindow(w);
        return deepest <= 600 && InnerHtml(*doc->Body()).size() > 1000 &&
               InnerText(*doc->Body()).size() > 10 && page.size() > 1000;
    });
    EXPECT_EQ(o, Outcome::Passed) << Name(o);
}

} // namespace
