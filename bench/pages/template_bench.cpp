// The folder view template at work on a machine on which the setup and Install have run:
// loading it on a folder of 1,000 items; one selection change (one file selected after
// another, with the default settings) in folders of 1,000 and 10,000 items; the text preview
// of a 40,961-byte file from the selection to the lengthened preview; selection by file
// specification in a folder of 10,000 files. And the template's own CleanString on texts of
// 4,096 and 40,960 characters, run by the script engine alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <machine/machine.h>

#include "machineplatform.h"
#include "module1.h"
#include "vbs/engine.h"
#include "webview/commands.h"
#include "webview/machineadapter.h"

namespace {

// One machine for the whole run, with a folder C:\ItemsN of N small text files for each N asked.
struct Bench {
    std::string tmp;
    std::shared_ptr<machine::Machine> m;
    pe::File exe;
    std::unique_ptr<setup::MachinePlatform> setupPlatform;
    std::unique_ptr<webview::MachinePlatform> platform;
    std::ostringstream out;
    std::unique_ptr<webview::CommandRunner> runner;
    std::map<int, std::string> folders;

    void Commands(const std::string& text) {
        std::istringstream in(text);
        runner->Run(in);
    }

    bool Start(std::string& error) {
        if (!pe::load(CALYRA_SETUP_EXE, exe, error)) return false;
        char tmpl[] = "/tmp/calyra-template-bench-XXXXXX";
        if (!mkdtemp(tmpl)) return error = "no temporary folder", false;
        tmp = tmpl;
        m = machine::Machine::Open(tmp + "/machine");
        setupPlatform = std::make_unique<setup::MachinePlatform>(m, exe, true, nullptr);
        setup::RunSetup(*setupPlatform);
        platform = std::make_unique<webview::MachinePlatform>(m);
        runner = std::make_unique<webview::CommandRunner>(*platform, out);
        std::istringstream install("open C:\\Program Files\\Calyras Webview Setup\n"
                                   "answer No\nclick aInstall\n");
        runner->Run(install);
        return true;
    }
    const std::string& Folder(int n) {
        auto it = folders.find(n);
        if (it != folders.end()) return it->second;
        std::string path = "C:\\Items" + std::to_string(n);
        m->files().CreateFolder(path);
        for (int i = 0; i < n; ++i)
            m->files().WriteFile(path + "\\file" + std::to_string(100000 + i) + ".txt",
                                 "line " + std::to_string(i) + "\r\n");
        return folders[n] = path;
    }
    ~Bench() {
        runner.reset();
        if (!tmp.empty()) std::filesystem::remove_all(tmp);
    }
};

Bench* Shared(benchmark::State& state) {
    static Bench* b = nullptr;
    static std::string error;
    if (!b) {
        b = new Bench;
        if (!b->Start(error)) {
            delete b;
            b = nullptr;
        }
    }
    if (!b) state.SkipWithError(error.c_str());
    return b;
}

void TemplateLoad(benchmark::State& state) {
    Bench* b = Shared(state);
    if (!b) return;
    const std::string& folder = b->Folder(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(b->runner->window()->Open(folder));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TemplateLoad)->Arg(1000)->Unit(benchmark::kMillisecond);

void SelectionChange(benchmark::State& state) {
    Bench* b = Shared(state);
    if (!b) return;
    webview::Window* w = b->runner->window();
    w->Open(b->Folder(int(state.range(0))));
    std::vector<std::string> first{"file100001.txt"}, second{"file100002.txt"};
    std::string error;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        if (!w->Select(flip ? first : second, error)) state.SkipWithError(error.c_str());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SelectionChange)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void TextPreview(benchmark::State& state) {
    Bench* b = Shared(state);
    if (!b) return;
    std::string text;
    for (int i = 0; text.size() < 40961; ++i)
        text += "Line " + std::to_string(i) + "\tof the text, caf\xe9 and more\r\n";
    text.resize(40961);
    b->m->files().WriteFile("C:\\Items1000\\long.txt", text);
    b->Folder(1000);
    b->runner->window()->Open("C:\\Items1000");
    for (auto _ : state)
        b->Commands("select file100001.txt\nselect long.txt\nwait 1000\nclick taTextPreview\n");
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(TextPreview)->Unit(benchmark::kMillisecond);

void SelectBySpecification(benchmark::State& state) {
    Bench* b = Shared(state);
    if (!b) return;
    b->runner->window()->Open(b->Folder(int(state.range(0))));
    b->Commands("click aSelectSelectToggle\ntype txtExtension txt\n");
    for (auto _ : state) {
        b->Commands("click bSelect\n");
        state.PauseTiming();
        b->Commands("select\n");
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SelectBySpecification)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The template's script on its own engine, its CleanString called on a text of N characters.
void CleanString(benchmark::State& state) {
    std::ifstream file(CALYRA_TEMPLATE, std::ios::binary);
    std::stringstream ss;
    ss << file.rdbuf();
    std::string page = ss.str();
    size_t from = page.find("<script language=\"VBScript\">"), to = page.find("</script>");
    if (from == std::string::npos || to == std::string::npos)
        return state.SkipWithError("no script");
    from = page.find('\n', from) + 1;
    vbs::Engine engine;
    if (!engine.AddCode(page.substr(from, to - from))) return state.SkipWithError("script failed");
    std::string text;
    while (text.size() < size_t(state.range(0))) text += "Name\tValue caf\xc3\xa9 \x01 text\r\n";
    text.resize(size_t(state.range(0)));
    vbs::Value result;
    for (auto _ : state)
        if (!engine.CallProcedure("CleanString", {vbs::Value(text)}, &result))
            state.SkipWithError("CleanString failed");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CleanString)->Arg(4096)->Arg(40960)->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
