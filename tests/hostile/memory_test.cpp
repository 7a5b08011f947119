// Page scripts that make the host keep more and more on their behalf: texts of message boxes,
// attributes, regular-expression matches. One budget per call counts all of it, so the host's
// memory stays within a bound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "bounded.h"
#include "fixtures.h"
#include "machine/machine.h"
#include "script_page.h"
#include "webview/machineadapter.h"
#include "webview/window.h"

using namespace hostile;
using namespace webview;

namespace {

// The sanitizers keep freed memory aside for a while and add shadow memory of their own.
#if defined(__SANITIZE_ADDRESS__)
const size_t kBoundMegabytes = 1024;
#else
const size_t kBoundMegabytes = 512;
#endif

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
                          ScriptPage(script, "<div id=d>x</div>"));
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

TEST(HostileMemory, AScriptPastItsBudgetStillHasItsErrorShown) {
    // The report of the error is kept too; it must not fail for the budget it reports.
    MemoryPlatform m;
    test::FillMachine(m);
    m.AddFile(std::string(kSetup) + "\\Install.htt",
              ScriptPage("Sub Go\r\n x = String(20000000, \"x\")\r\nEnd Sub"));
    HostUI ui;
    WindowOptions options;
    options.scriptBytes = 32 << 20;
    Window w(m, ui, options);
    ASSERT_NO_THROW(w.Open(kSetup));
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].kind, "ScriptError");
    EXPECT_EQ(ui.Boxes()[0].number, 7);
}

TEST(HostileMemory, TextFilesAreReadAsFarAsTheScriptReads) {
    // Two lines, then a gigabyte of hole: the lines must come without the rest.
    TempDir dir;
    auto machine = machine::Machine::Open(dir / "m");
    std::string big = dir / "m/drive_c/big.txt";
    std::ofstream(big, std::ios::binary) << "first\r\nsecond\r\n";
    ASSERT_EQ(truncate(big.c_str(), off_t(1) << 30), 0);
    machine->files().WriteFile("C:\\page.htm",
                               ScriptPage("Sub Go\r\n"
                                          " Set f = CreateObject(\"Scripting.FileSystemObject\")"
                                          ".OpenTextFile(\"C:\\big.txt\", 1)\r\n"
                                          " document.title = f.ReadLine & \"|\" & f.ReadLine\r\n"
                                          "End Sub"));
    Outcome o = RunBounded(
        [&] {
            MachinePlatform p(machine);
            HostUI ui;
            Window w(p, ui);
            w.Open("C:\\page.htm");
            return w.Doc() && w.Doc()->Title() == "first|second" && PeakMegabytes() < 512;
        },
        30, 2048);
    EXPECT_EQ(o, Outcome::Passed) << Name(o);
}

} // namespace
