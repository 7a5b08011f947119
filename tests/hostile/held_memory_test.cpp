// Scripts that keep more and more, and scripts that make and drop as much without end: the vbs
// runner's budget counts what a script holds at once (its values, its compiled code, what it
// reads), so the first end with error 7 "Out of memory" while the host stays small and the
// second run on; lines written without end stop at the drive's free space; code text that a
// page executes counts as what it compiles into.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "bounded.h"
#include "fixtures.h"
#include "machine/machine.h"
#include "objects/objects.h"
#include "script_page.h"
#include "vbs/runner.h"
#include "webview/window.h"

using namespace hostile;

namespace {

// The sanitizers keep freed memory aside for a while and add shadow memory of their own.
#if defined(__SANITIZE_ADDRESS__)
const size_t kBoundMegabytes = 1400;
#else
const size_t kBoundMegabytes = 800;
#endif

// The runner, as the vbs command runs it, on a script in a folder of its own with a machine
// there; its exit status, standard output and standard error.
struct Result {
    int status = -1;
    std::string out, err;
    size_t peak = 0;
};

// length: the file is made that long, the rest of it a hole.
Result RunScript(const TempDir& dir, const std::string& script, std::vector<std::string> options,
                 off_t length = 0) {
    std::ofstream(dir / "s.vbs", std::ios::binary) << script;
    if (length && truncate((dir / "s.vbs").c_str(), length) != 0) return Result();
    std::fflush(stdout);
    std::fflush(stderr);
    std::freopen((dir / "out.txt").c_str(), "w", stdout);
    std::freopen((dir / "err.txt").c_str(), "w", stderr);
    vbs::ObjectFactory factory;
    machine::RegisterObjects(factory, machine::Machine::Open(dir / "m"),
                             std::make_shared<machine::ConsoleUi>());
    options.insert(options.begin(), "vbs");
    options.push_back(dir / "s.vbs");
    std::vector<char*> argv;
    for (std::string& o : options) argv.push_back(o.data());
    argv.push_back(nullptr);
    Result r;
    r.status = vbs::RunScriptMain(int(argv.size() - 1), argv.data(), factory);
    std::fflush(stdout);
    std::fflush(stderr);
    r.out = Slurp(dir / "out.txt");
    r.err = Slurp(dir / "err.txt");
    r.peak = PeakMegabytes();
    return r;
}

TEST(HostileHeldMemory, TheRunnerStopsAScriptThatHoldsTooMuch) {
    // Each would have the host hold gigabytes. The first meets the runner's own budget, the
    // others a smaller one, which stops them sooner.
    struct Case {
        const char* what;
        const char* memory;
        const char* script;
    } cases[] = {
        {"a global Execute of 50 million characters", nullptr,
         "ExecuteGlobal Replace(Space(12500000), \" \", \"x=1\" & vbCrLf)"},
        {"the matches of one RegExp Execute", "64",
         "Set r = New RegExp : r.Global = True : r.Pattern = \".\"\n"
         "Set m = r.Execute(String(20000000, \"a\"))"},
        {"the parts of one Split", "64", "a = Split(String(50000000, \",\"), \",\")"},
        {"strings kept in an array", "64",
         "ReDim k(100000) : For i = 0 To 100000 : k(i) = Space(10000) & i : Next"},
        {"objects kept in a chain", "64",
         "Class C : Public nx : End Class\n"
         "Set p = Nothing : Do : Set o = New C : Set o.nx = p : Set p = o : Loop"},
        {"a gigabyte file read whole", "64",
         "s = CreateObject(\"Scripting.FileSystemObject\").OpenTextFile(\"C:\\big.txt\")"
         ".ReadAll"},
    };
    for (auto& c : cases) {
        TempDir dir;
        machine::Machine::Open(dir / "m");
        std::string big = dir / "m/drive_c/big.txt";
        std::ofstream(big, std::ios::binary) << "x";
        ASSERT_EQ(truncate(big.c_str(), off_t(1) << 30), 0);
        Outcome o = RunBounded(
            [&] {
                std::vector<std::string> options;
                if (c.memory) options = {"--memory", c.memory};
                Result r = RunScript(dir, c.script, options);
                return r.status == 1 && r.err.find("Out of memory") != std::string::npos &&
                       r.peak < kBoundMegabytes;
            },
            120, 3072);
        EXPECT_EQ(o, Outcome::Passed) << c.what << ": " << Name(o);
    }
}

TEST(HostileHeldMemory, TheRunnerRefusesAScriptFileBiggerThanItsBudget) {
    TempDir dir;
    Outcome o = RunBounded(
        [&] {
            Result r = RunScript(dir, "x = 1", {"--memory", "64"}, off_t(1) << 30);
            return r.status == 1 && r.err.find("Out of memory") != std::string::npos &&
                   r.peak < 400;
        },
        60, 3072);
    EXPECT_EQ(o, Outcome::Passed) << Name(o);
}

TEST(HostileHeldMemory, TheRunnerRunsOnAScriptThatDropsWhatItMakes) {
    // Each makes far more than the budget over its run but holds little of it at once, while
    // the same budget stops a script that keeps what it makes.
    const std::vector<std::string> kBudget = {"--memory", "16"};
    struct Case {
        const char* what;
        const char* script;
    } cases[] = {
        {"big strings", "For i = 1 To 100 : s = String(250000, \"a\") & i : t = s & s : Next"},
        {"big arrays", "For i = 1 To 100 : ReDim a(100000) : a(i) = i : Next"},
        {"code text", "For i = 1 To 20000 : Execute \"k = k + \" & i : Next"},
        {"matches", "Set r = New RegExp : r.Global = True : r.Pattern = \".\"\n"
                    "For i = 1 To 40 : Set m = r.Execute(Space(10000)) : Next"},
    };
    for (auto& c : cases) {
        TempDir dir;
        Outcome o = RunBounded(
            [&] {
                Result r =
                    RunScript(dir, std::string(c.script) + "\nWScript.Echo \"done\"", kBudget);
                return r.status == 0 && r.out == "done\n";
            },
            120, 3072);
        EXPECT_EQ(o, Outcome::Passed) << c.what << ": " << Name(o);
    }
    TempDir dir;
    Outcome o = RunBounded(
        [&] {
            Result r = RunScript(
                dir, "ReDim k(100) : For i = 0 To 100 : k(i) = Space(100000) : Next", kBudget);
            return r.status == 1 && r.err.find("Out of memory") != std::string::npos;
        },
        120, 3072);
    EXPECT_EQ(o, Outcome::Passed) << "strings kept: " << Name(o);
}

TEST(HostileHeldMemory, LinesWrittenWithoutEndStopAtAFullDrive) {
    TempDir dir;
    machine::Machine::Open(dir / "m")->files().SetDriveSpace(100e6, 2e6);
    std::string script = "Set f = CreateObject(\"Scripting.FileSystemObject\")"
                         ".CreateTextFile(\"C:\\lines.txt\")\n"
                         "On Error Resume Next\n"
                         "Do : f.WriteLine String(1000, \"x\") : Loop Until Err.Number <> 0\n"
                         "n = Err.Number : Err.Clear : f.WriteBlankLines 1000000000\n"
                         "WScript.Echo n, Err.Number, Err.Description";
    Outcome o = RunBounded(
        [&] {
            Result r = RunScript(dir, script, {});
            return r.status == 0 && r.out == "61 61 Disk full\n" &&
                   std::filesystem::file_size(dir / "m/drive_c/lines.txt") <= 2000000;
        },
        60, 3072);
    EXPECT_EQ(o, Outcome::Passed) << Name(o);
}

TEST(HostileHeldMemory, CodeAPageExecutesCountsAsWhatItCompilesInto) {
    // Ten million characters of code: the text fits the call's budget, what it compiles into
    // does not.
    Outcome o = RunBounded(
        [&] {
            webview::MemoryPlatform m;
            webview::test::FillMachine(m);
            m.AddFile("C:\\page.htm",
                      ScriptPage("Sub Go\r\n On Error Resume Next\r\n"
                                 " ExecuteGlobal Replace(Space(2500000), \" \", \"x=1:\")\r\n"
                                 " document.title = Err.Number\r\nEnd Sub"));
            webview::HostUI ui;
            webview::WindowOptions options;
            options.scriptBytes = 128 << 20;
            options.actionMillis = 55000;
            webview::Window w(m, ui, options);
            w.Open("C:\\page.htm");
            return w.Doc() && w.Doc()->Title() == "7" && PeakMegabytes() < kBoundMegabytes;
        },
        60, 3072);
    EXPECT_EQ(o, Outcome::Passed) << Name(o);
}

} // namespace
