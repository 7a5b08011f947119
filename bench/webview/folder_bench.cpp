// Opening a folder of 1,000, 10,000 and 50,000 files in an Explorer window on a simulated
// machine, as the webview command's open does (the machine opened afresh each time), with
// 8.3 names and with long names.
#include <benchmark/benchmark.h>

#include "folders.h"
#include "webview/machineadapter.h"
#include "webview/window.h"

namespace {

void OpenFolder(benchmark::State& state, bool longNames) {
    const std::string& dir = bench::MachineWithFolder(static_cast<int>(state.range(0)), longNames);
    for (auto _ : state) {
        webview::MachinePlatform platform(machine::Machine::Open(dir));
        webview::HostUI ui;
        webview::Window w(platform, ui);
        benchmark::DoNotOptimize(w.Open(bench::kFolder));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(OpenFolder, short_names, false)->Apply(bench::FolderSizes);
BENCHMARK_CAPTURE(OpenFolder, long_names, true)->Apply(bench::FolderSizes);

} // namespace
