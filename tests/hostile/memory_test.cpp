// Page scripts that make the host keep more and more on their behalf: texts of message boxes,
// attributes, regular-expression matches. One budget per call counts all of it, so the host's
// memory stays within a bound.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "bounded.h"
#include "fixtures.h"
#include "webview/window.h"

using namespace hostile;
using namespace webview;

namespace {

const char* kSetup = "C:\\Program Files\\Calyras Webview Setup";

// The sanitizers keep freed memory aside for a while and add shadow memory of their own.
#if defined(__SANITIZE_ADDRESS__)
const size_t kBoundMegabytes = 1024;
#else
const size_t kBoundMegabytes = 512;
#endif

size_t PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return size_t(u.ru_maxrss) / 1024;
}

TEST(HostileMemory, WhatTheHostKeepsCountsAgainstTheCall) {
    // Each loop would have the host keep about 800 MB.
    struct Case {
        const char* what;
        const char* body;
    } cases[] = {
        {"message box texts", "MsgBox String(5000000, \"x\")"},
        {"attributes", "d.setAttribute \"a\" & i, String(5000000, \"x\")"},
        {"regular-expression matches",
         "Set r = New RegExp : r.Global = True : r.Pattern = \".\" : Set m = r.Execute(String("
         "20000, \"a\")) : ReDim Preserve keep(i) : Set keep(i) = m"},
    };
    for (auto& c : cases) {
        std::string script = std::string("Dim keep()\r\nSub Go\r\n On Error Resume Next\r\n") +
                             " For i = 0 To 159\r\n  " + c.body + "\r\n Next\r\nEnd Sub";
        Outcome o = RunBounded(
            [&] {
                MemoryPlatform m;
                test::FillMachine(m);
                m.AddFile(std::string(kSetup) + "\\Install.htt",
                          "<html><head><script language=VBScript>\r\n" + script +
                              "\r\n</script></head><body onload=Go()><div id=d>x</div></body>"
                              "</html>");
                HostUI ui;
                WindowOptions options;
                options.scriptBytes = 32 << 20;
                Window w(m, ui, options);
                w.Open(kSetup);
                w.Close();
                return PeakMegabytes() < kBoundMegabytes;
            },
            60, 3072);
        EXPECT_EQ(o, Outcome::Passed) << c.what << ": " << Name(o);
    }
}

} // namespace
