// bench_setup.cpp: the extraction of the whole catalogue, with its window updates, against a
// plain copy of the same bytes; the real executable's processor time under Wine, and its
// extraction alone under Wine with the real window.
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "catalogue.h"
#include "module1.h"

namespace {

const size_t kSizes[] = {356, 2240, 14892, 3652, 67136, 72556, 49288};

std::vector<std::vector<uint8_t>> Payload() {
    std::vector<std::vector<uint8_t>> files;
    for (size_t n : kSizes) files.emplace_back(n, static_cast<uint8_t>(n));
    return files;
}

// Real files in a folder; the window is a caption store, as the Win32 window is between paints.
class FilePlatform final : public setup::Platform {
  public:
    explicit FilePlatform(const std::vector<std::vector<uint8_t>>& payload) : payload_(payload) {}
    bool CreateShell(setup::ShellClass) override { return true; }
    bool RegRead(const char*, char* value, size_t) override {
        std::snprintf(value, 64, "/tmp");
        return true;
    }
    bool ReadMachineValue(const char*, const char*, char* value, size_t capacity) override {
        return RegRead(nullptr, value, capacity);
    }
    bool LoadResource(const char*, uint16_t id, setup::Resource& out) override {
        const auto& bytes = payload_[id - 101];
        out.data = bytes.data();
        out.size = static_cast<uint32_t>(bytes.size());
        return true;
    }
    int MakeDirectory(const char*) override { return 0; }
    bool SetAttributes(const char*, uint32_t) override { return true; }
    setup::FileHandle* OpenFile(const char* path) override {
        std::string p = path;
        for (char& c : p) c = c == '\\' ? '/' : c;
        int fd = open(p.c_str(), O_RDWR | O_CREAT, 0644);
        return fd < 0 ? nullptr
                      : reinterpret_cast<setup::FileHandle*>(static_cast<intptr_t>(fd) + 1);
    }
    static int Fd(setup::FileHandle* f) {
        return static_cast<int>(reinterpret_cast<intptr_t>(f) - 1);
    }
    bool WriteFile(setup::FileHandle* f, const uint8_t* data, uint32_t size) override {
        return write(Fd(f), data, size) == static_cast<ssize_t>(size);
    }
    bool TruncateFile(setup::FileHandle* f) override {
        return ftruncate(Fd(f), lseek(Fd(f), 0, SEEK_CUR)) == 0;
    }
    bool CloseFile(setup::FileHandle* f) override { return close(Fd(f)) == 0; }
    void ErrorText(char* out, size_t capacity) override {
        std::snprintf(out, capacity, "%s", std::strerror(errno));
    }
    void ProcessEvents() override { ++events; }
    uint32_t Ticks() override { return 0; }
    void Sleep(uint32_t) override {}
    bool FormatWhole(int32_t v, char* out, size_t capacity) override {
        return std::snprintf(out, capacity, "%d", v) > 0;
    }
    bool Launch(const char*) override { return true; }
    void ShowSplash() override {}
    void SetLabel(setup::Label, const char* text) override { last = text; }
    void UnloadSplash() override {}
    void ShowMessage(const char*, const char*) override {}
    long events = 0;
    std::string last;

  private:
    const std::vector<std::vector<uint8_t>>& payload_;
};

std::string NewFolder() {
    char tmpl[] = "/tmp/calyra-bench.XXXXXX";
    return std::string(mkdtemp(tmpl));
}

void RemoveFiles(const std::string& folder) {
    for (const setup::PayloadEntry& e : setup::kCatalogue)
        unlink((folder + "/" + e.fileName).c_str());
}

// The same bytes written plainly: the open, the cut at the end and the close of the
// extraction, with one write a file.
void CopyCatalogue(const std::vector<std::vector<uint8_t>>& payload, const std::string& folder) {
    for (const setup::PayloadEntry& e : setup::kCatalogue) {
        int fd = open((folder + "/" + e.fileName).c_str(), O_RDWR | O_CREAT, 0644);
        const auto& bytes = payload[e.resourceId - 101];
        if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
            std::abort();
        close(fd);
    }
}

double Seconds(const timespec& a, const timespec& b) {
    return (b.tv_sec - a.tv_sec) + (b.tv_nsec - a.tv_nsec) / 1e9;
}

// Each pass extracts the catalogue with its window updates into one folder, and copies the
// same bytes plainly into another; the ratio of the two is the cost of the extraction's
// bookkeeping. Argument 0: both write fresh files (removed before each pass, untimed);
// 1: both overwrite the files of the pass before in place.
void BM_ExtractAgainstPlainCopy(benchmark::State& state) {
    const bool overwrite = state.range(0) == 1;
    auto payload = Payload();
    FilePlatform platform(payload);
    setup::frmSplash form(platform);
    std::string extractFolder = NewFolder(), copyFolder = NewFolder();
    char reason[setup::kReasonCapacity];
    auto extract = [&] {
        for (const setup::PayloadEntry& e : setup::kCatalogue)
            if (!setup::ExtractFile(platform, form, extractFolder.c_str(), e.resourceId, e.fileName,
                                    e.ordinal, reason, sizeof reason))
                std::abort();
    };
    if (overwrite) extract(), CopyCatalogue(payload, copyFolder);
    double extractSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        if (!overwrite) RemoveFiles(extractFolder), RemoveFiles(copyFolder);
        timespec t0, t1, t2;
        clock_gettime(CLOCK_MONOTONIC, &t0);
        extract();
        clock_gettime(CLOCK_MONOTONIC, &t1);
        CopyCatalogue(payload, copyFolder);
        clock_gettime(CLOCK_MONOTONIC, &t2);
        extractSeconds += Seconds(t0, t1);
        copySeconds += Seconds(t1, t2);
    }
    for (const std::string& folder : {extractFolder, copyFolder})
        RemoveFiles(folder), rmdir(folder.c_str());
    state.SetLabel(overwrite ? "overwrite" : "fresh");
    state.counters["extract_us"] = 1e6 * extractSeconds / state.iterations();
    state.counters["copy_us"] = 1e6 * copySeconds / state.iterations();
    state.counters["ratio"] = extractSeconds / copySeconds;
}
BENCHMARK(BM_ExtractAgainstPlainCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole run under Wine: processor time of the process tree against wall time.
// Needs CALYRA_SETUP_EXE and a prepared WINEPREFIX (see bench/setup/wine_run.sh).
void BM_WineRun(benchmark::State& state) {
    const char* exe = std::getenv("CALYRA_SETUP_EXE");
    if (!exe || !std::getenv("WINEPREFIX")) {
        state.SkipWithError("set CALYRA_SETUP_EXE and WINEPREFIX");
        return;
    }
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        rusage before, after;
        getrusage(RUSAGE_CHILDREN, &before);
        timespec t0, t1;
        clock_gettime(CLOCK_MONOTONIC, &t0);
        pid_t pid = fork();
        if (pid == 0) {
            execlp("wine", "wine", exe, static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        clock_gettime(CLOCK_MONOTONIC, &t1);
        getrusage(RUSAGE_CHILDREN, &after);
        auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
        cpu += seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
               seconds(before.ru_stime);
        wall += (t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) / 1e9;
    }
    state.counters["cpu_s"] = cpu / state.iterations();
    state.counters["wall_s"] = wall / state.iterations();
    state.counters["cpu_per_wall_pct"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_WineRun)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

// The extraction alone under Wine, with the real window and its painting: wine_extract.exe
// times its passes inside the system and prints "fresh_us MEAN BEST" and "overwrite_us ...".
// Needs CALYRA_EXTRACT_EXE and a prepared WINEPREFIX (see bench/setup/wine_run.sh).
void BM_WineExtract(benchmark::State& state) {
    const char* exe = std::getenv("CALYRA_EXTRACT_EXE");
    if (!exe || !std::getenv("WINEPREFIX")) {
        state.SkipWithError("set CALYRA_EXTRACT_EXE and WINEPREFIX");
        return;
    }
    std::string output;
    for (auto _ : state) {
        std::FILE* pipe = popen(("wine '" + std::string(exe) + "'").c_str(), "r");
        if (!pipe) {
            state.SkipWithError("cannot run wine");
            return;
        }
        char buffer[256];
        output.clear();
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        if (pclose(pipe) != 0) {
            state.SkipWithError(("wine_extract failed: " + output).c_str());
            return;
        }
    }
    double freshMean = 0, freshBest = 0, overwriteMean = 0, overwriteBest = 0;
    if (std::sscanf(output.c_str(), "fresh_us %lf %lf overwrite_us %lf %lf", &freshMean, &freshBest,
                    &overwriteMean, &overwriteBest) != 4) {
        state.SkipWithError(("unexpected output: " + output).c_str());
        return;
    }
    state.counters["fresh_ms"] = freshMean / 1000;
    state.counters["fresh_best_ms"] = freshBest / 1000;
    state.counters["overwrite_ms"] = overwriteMean / 1000;
    state.counters["overwrite_best_ms"] = overwriteBest / 1000;
}
BENCHMARK(BM_WineExtract)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
