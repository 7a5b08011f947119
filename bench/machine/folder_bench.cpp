// Listing a folder of 1,000, 10,000 and 50,000 files with their short names as the machine
// command's ls does (the machine opened afresh each time), with 8.3 names and with long names.
#include <benchmark/benchmark.h>

#include "folders.h"

namespace {

void ListFolder(benchmark::State& state, bool longNames) {
    const std::string& dir = bench::MachineWithFolder(static_cast<int>(state.range(0)), longNames);
    for (auto _ : state) {
        auto m = machine::Machine::Open(dir);
        auto entries = m->files().List(bench::kFolder);
        benchmark::DoNotOptimize(entries.back().shortName.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(ListFolder, short_names, false)->Apply(bench::FolderSizes);
BENCHMARK_CAPTURE(ListFolder, long_names, true)->Apply(bench::FolderSizes);

} // namespace
