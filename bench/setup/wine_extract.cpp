// wine_extract.cpp: the extraction of the payload with the real progress window, timed inside
// the system: passes that write fresh files and passes that overwrite them. Prints the mean and
// the best pass of each in microseconds; bench_setup's BM_WineExtract runs it under Wine.
#include <windows.h>

#include "catalogue.h"
#include "module1.h"
#include "text.h"
#include "win32/win32platform.h"

extern "C" void __cxa_pure_virtual() {
    ExitProcess(3);
}

namespace {

const int kPasses = 10;

struct Timing {
    LONGLONG total = 0, best = 0;
    void Add(LONGLONG t) {
        total += t;
        if (best == 0 || t < best) best = t;
    }
};

void Print(const char* text) {
    DWORD written;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, static_cast<DWORD>(setup::TextLength(text)),
              &written, nullptr);
}

void PrintTiming(const char* name, const Timing& t, LONGLONG frequency) {
    char line[64], number[12];
    setup::CopyText(line, sizeof line, name);
    const LONGLONG figures[] = {t.total / kPasses, t.best};
    for (LONGLONG ticks : figures) {
        setup::IntToText(static_cast<int32_t>(ticks * 1000000 / frequency), number);
        setup::AppendText(line, sizeof line, " ");
        setup::AppendText(line, sizeof line, number);
    }
    setup::AppendText(line, sizeof line, "\n");
    Print(line);
}

void DeletePayload(const char* folder) {
    for (const setup::PayloadEntry& e : setup::kCatalogue) {
        char path[setup::kPathCapacity];
        setup::CopyText(path, sizeof path, folder);
        setup::AppendText(path, sizeof path, "\\");
        setup::AppendText(path, sizeof path, e.fileName);
        DeleteFileA(path);
    }
}

LONGLONG Extract(setup::Platform& platform, setup::frmSplash& form, const char* folder) {
    LARGE_INTEGER t0, t1;
    char reason[setup::kReasonCapacity];
    QueryPerformanceCounter(&t0);
    for (const setup::PayloadEntry& e : setup::kCatalogue)
        if (!setup::ExtractFile(platform, form, folder, e.resourceId, e.fileName, e.ordinal, reason,
                                sizeof reason))
            Print("not written\n"), ExitProcess(1);
    QueryPerformanceCounter(&t1);
    return t1.QuadPart - t0.QuadPart;
}

} // namespace

extern "C" void __stdcall Start() {
    char folder[setup::kPathCapacity];
    GetTempPathA(sizeof folder, folder);
    setup::AppendText(folder, sizeof folder, "calyra-extract");
    CreateDirectoryA(folder, nullptr);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    Timing fresh, overwrite;
    {
        setup::Win32Platform platform(GetModuleHandleA(nullptr));
        setup::frmSplash form(platform);
        form.Show();
        platform.ProcessEvents();
        for (int pass = 0; pass < kPasses; ++pass) {
            DeletePayload(folder);
            fresh.Add(Extract(platform, form, folder));
            overwrite.Add(Extract(platform, form, folder));
        }
        form.Unload();
    }
    DeletePayload(folder);
    RemoveDirectoryA(folder);
    PrintTiming("fresh_us", fresh, frequency.QuadPart);
    PrintTiming("overwrite_us", overwrite, frequency.QuadPart);
    ExitProcess(0);
}
