// The folder view template at work on a machine on which the setup and Install have run:
// loading it on a folder of 1,000 items, and one selection change (one file selected after
// another, with the default settings) in folders of 1,000 and 10,000 items.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include <machine/machine.h>

#include "machineplatform.h"
#include "module1.h"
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

} // namespace

BENCHMARK_MAIN();
