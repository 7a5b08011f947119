// Folders of the machine benchmarks, removed when the benchmark ends, and machines whose
// C:\Many holds a number of files, with 8.3 names ("F0000001.TXT") or long names
// ("Long file name 0000001.txt"), each made once.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "machine/machine.h"

namespace bench {

constexpr const char* kFolder = "C:\\Many";

// The folder sizes every folder benchmark runs at, with a linear fit over them.
inline void FolderSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

// A new folder of its own.
inline std::string NewFolder() {
    static std::vector<std::string> made;
    std::string dir = (std::filesystem::temp_directory_path() / "machine-bench-XXXXXX").string();
    mkdtemp(dir.data());
    if (made.empty())
        std::atexit([] {
            for (const std::string& d : made) std::filesystem::remove_all(d);
        });
    made.push_back(dir);
    return dir;
}

inline const std::string& MachineWithFolder(int files, bool longNames) {
    static std::map<std::pair<int, bool>, std::string> made;
    auto it = made.find({files, longNames});
    if (it != made.end()) return it->second;
    std::string dir = NewFolder();
    auto m = machine::Machine::Open(dir);
    std::string host = m->files().HostPath("C:\\") + "/Many";
    std::filesystem::create_directory(host);
    char name[64];
    for (int i = 0; i < files; ++i) {
        snprintf(name, sizeof name, longNames ? "/Long file name %07d.txt" : "/F%07d.TXT", i);
        std::ofstream(host + name) << "some text";
    }
    return made[{files, longNames}] = dir;
}

} // namespace bench
