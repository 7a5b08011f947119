// Registry speed: one value read on an open machine; one write and the 17 writes that Install
// makes, on the default registry and on registries of 10,000 and 100,000 keys; opening a
// machine at those sizes (time, the heap it keeps, the peak memory of the machine command).
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "folders.h"
#include "machine/machine.h"

namespace {

using bench::NewFolder;

// A machine whose registry holds the default and keys more keys, made once for each size.
const std::string& MachineWithKeys(int keys) {
    static std::map<int, std::string> made;
    auto it = made.find(keys);
    if (it != made.end()) return it->second;
    std::string dir = NewFolder();
    auto m = machine::Machine::Open(dir);
    std::string reg = "REGEDIT4\n\n";
    for (int i = 0; i < keys; ++i) {
        reg += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Bench\\Group" + std::to_string(i / 100) + "\\Key" +
               std::to_string(i) + "]\n";
        reg += "@=\"default " + std::to_string(i) + "\"\n\"Number\"=dword:0000002a\n";
        reg += "\"Path\"=\"C:\\\\Program Files\\\\Bench\\\\" + std::to_string(i) + "\"\n\n";
    }
    if (keys) m->registry().Import(reg);
    return made[keys] = dir;
}

size_t HeapInUse() {
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

// The peak resident memory of the machine command reading one value, in MB. A child forked
// from this big process starts with its pages counted, so a fresh copy of this program runs
// the command and tells its peak (see main).
double CommandPeakMB(const std::string& dir) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string cmd = "'" + self + "' --peak-of " MACHINE_COMMAND " '" + dir +
                      "' reg read 'HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
                      "ProgramFilesDir'";
    FILE* p = popen(cmd.c_str(), "r");
    double kb = 0;
    if (p && fscanf(p, "%lf", &kb) != 1) kb = 0;
    if (p) pclose(p);
    return kb / 1024.0;
}

void RegistryRead(benchmark::State& state) {
    std::string dir = NewFolder();
    auto m = machine::Machine::Open(dir);
    m->registry().Write("HKCU\\Software\\Tolvane\\FolderHtt", "FolderMRUPath",
                        machine::RegValue::String("C:\\WINDOWS\\Start Menu\\Recent Folders"));
    for (auto _ : state) {
        auto v = m->registry().Read("HKCU\\Software\\Tolvane\\FolderHtt", "foldermrupath");
        benchmark::DoNotOptimize(v);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(RegistryRead)->Unit(benchmark::kMicrosecond);

// Arguments: extra keys, writes an iteration makes.
void RegistryWrite(benchmark::State& state) {
    auto m = machine::Machine::Open(MachineWithKeys(static_cast<int>(state.range(0))));
    int i = 0;
    for (auto _ : state)
        for (int64_t w = 0; w < state.range(1); ++w)
            m->registry().Write("HKCU\\Software\\Tolvane\\FolderHtt", "Value" + std::to_string(w),
                                machine::RegValue::String(std::to_string(i++)));
}
BENCHMARK(RegistryWrite)
    ->ArgsProduct({{0, 10000, 100000}, {1, 17}})
    ->ArgNames({"keys", "writes"})
    ->Unit(benchmark::kMillisecond);

void OpenMachine(benchmark::State& state) {
    const std::string& dir = MachineWithKeys(static_cast<int>(state.range(0)));
    size_t kept = 0;
    for (auto _ : state) {
        size_t before = HeapInUse();
        auto m = machine::Machine::Open(dir);
        benchmark::DoNotOptimize(m->registry().Read("HKLM\\SOFTWARE\\Bench\\Group0\\Key0", ""));
        kept = HeapInUse() - before;
    }
    state.counters["heapMB"] = static_cast<double>(kept) / (1024.0 * 1024.0);
    state.counters["commandMB"] = CommandPeakMB(dir);
}
BENCHMARK(OpenMachine)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("keys")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--peak-of") {
        pid_t pid = fork();
        if (pid == 0) {
            if (!freopen("/dev/null", "w", stdout)) _exit(127);
            execv(argv[2], argv + 2);
            _exit(127);
        }
        int status = 0;
        struct rusage ru;
        if (pid < 0 || wait4(pid, &status, 0, &ru) < 0 || status != 0) return 1;
        printf("%ld\n", ru.ru_maxrss);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
