// The engine on the benchmark scripts: an integer loop, a string built by concatenation, many
// small calls, and a text filtered by a Mid loop and by RegExp.Replace. Every way of building a
// string is also measured at 10,000, 100,000 and 1,000,000 characters to show that it stays
// linear, as are InStr and InStrRev scanning a long text and a loop of Execute calls (its time
// and the memory it still holds once the loop is done).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "vbs/engine.h"

namespace {

std::string Load(const char* name) {
    std::ifstream in(std::string(VBS_BENCH_SCRIPTS) + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// WScript.Echo is only reached when a script computes a wrong result.
class Echo : public vbs::Object {
  public:
    vbs::Value Get(std::string_view, vbs::Args) override {
        throw std::runtime_error("wrong result");
    }
};

void Run(benchmark::State& state, const std::string& code) {
    for (auto _ : state) {
        vbs::Engine engine;
        engine.AddNamedItem("WScript", std::make_shared<Echo>());
        if (!engine.AddCode(code)) state.SkipWithError("script failed");
    }
}

void BM_IntLoop(benchmark::State& s) {
    Run(s, Load("intloop.vbs"));
}
void BM_StringBuild(benchmark::State& s) {
    Run(s, Load("strbuild.vbs"));
}
void BM_Calls(benchmark::State& s) {
    Run(s, Load("calls.vbs"));
}
void BM_Filter(benchmark::State& s) {
    Run(s, Load("filter.vbs"));
}

// The ways of building a string of N * 2 characters, each measured at 10,000, 100,000 and
// 1,000,000 characters.
struct BuildForm {
    const char* name;
    const char* code;
};
const BuildForm kBuildForms[] = {
    {"Cat", "For i = 1 To N : s = s & \"ab\" : Next : If Len(s) <> 2 * N Then WScript.Echo"},
    {"CatTwo", "a = \"a\" : b = \"b\" : For i = 1 To N : s = s & a & b : Next\n"
               "If Len(s) <> 2 * N Then WScript.Echo"},
    {"Plus", "For i = 1 To N : s = s + \"ab\" : Next : If Len(s) <> 2 * N Then WScript.Echo"},
    {"Element", "Dim t(2) : t(1) = \"\" : For i = 1 To N : t(1) = t(1) & \"ab\" : Next\n"
                "If Len(t(1)) <> 2 * N Then WScript.Echo"},
    {"Property", "Class Doc : Private v : Public Property Get Text : Text = v : End Property\n"
                 "Public Property Let Text(x) : v = x : End Property : End Class\n"
                 "Set d = New Doc : For i = 1 To N : d.Text = d.Text & \"ab\" : Next\n"
                 "If Len(d.Text) <> 2 * N Then WScript.Echo"},
    // a table built in a page's onload: a local of a Sub, several pieces a pass
    {"OnloadTable",
     "Sub window_onload : Dim html, i : For i = 1 To N \\ 10\n"
     "html = html & \"<tr>\" & \"<td>\" & Right(\"000\" & (i Mod 1000), 3) & \"</td></tr>\"\n"
     "Next : If Len(html) <> 21 * (N \\ 10) Then WScript.Echo\n"
     "End Sub : window_onload"},
};

// The code with its constant N set.
std::string WithN(const std::string& code, int64_t n) {
    return "Const N = " + std::to_string(n) + "\n" + code;
}

int RegisterBuildForms() {
    for (const BuildForm& form : kBuildForms) {
        std::string code = form.code;
        benchmark::RegisterBenchmark((std::string("BM_Build/") + form.name).c_str(),
                                     [code](benchmark::State& s) {
                                         Run(s, WithN(code, s.range(0) / 2));
                                         s.SetComplexityN(s.range(0));
                                     })
            ->Arg(10000)
            ->Arg(100000)
            ->Arg(1000000)
            ->Unit(benchmark::kMillisecond)
            ->Complexity(benchmark::oN);
    }
    return 0;
}
const int buildFormsRegistered = RegisterBuildForms();

// InStr from a moving start, then InStrRev from a moving end, over a text of n characters
// with a comma every 10 (text comparison on the way back).
void BM_InStrScan(benchmark::State& s) {
    Run(s, WithN("t = Replace(Space(N \\ 10), \" \", \"abcdefghi,\")\n"
                 "p = InStr(1, t, \",\") : Do While p > 0 : k = k + 1 : p = InStr(p + 1, t, \",\") "
                 ": Loop\n"
                 "p = InStrRev(t, \",\") : Do While p > 1 : k = k + 1 : p = InStrRev(t, \",\", p - "
                 "1, 1) : Loop\n"
                 "If k <> 2 * (N \\ 10) Then WScript.Echo",
                 s.range(0)));
    s.SetComplexityN(s.range(0));
}

// Execute of a small text n times: the time, and the heap that the engine still holds after
// the loop.
void BM_ExecuteLoop(benchmark::State& s) {
    std::string code = WithN("For i = 1 To N : Execute \"k = k + 1\" : Next\n"
                             "If k <> N Then WScript.Echo",
                             s.range(0));
    size_t held = 0;
    for (auto _ : s) {
        size_t before = mallinfo2().uordblks;
        vbs::Engine engine;
        engine.AddNamedItem("WScript", std::make_shared<Echo>());
        if (!engine.AddCode(code)) s.SkipWithError("script failed");
        size_t after = mallinfo2().uordblks;
        held = after > before ? after - before : 0;
    }
    s.counters["held_bytes"] = double(held);
    s.SetComplexityN(s.range(0));
}

} // namespace

BENCHMARK(BM_IntLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InStrScan)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ExecuteLoop)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_MAIN();
