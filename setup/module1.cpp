// module1.cpp: the setup run and the payload extraction.
#include "module1.h"

#include "catalogue.h"
#include "text.h"

namespace setup {

int32_t PercentAfter(uint32_t index, uint32_t upperBound) {
    double percent = static_cast<double>(index) / static_cast<double>(upperBound) * 100.0;
    return static_cast<int32_t>(percent + 0.5);
}

namespace {

const char kMessageTitle[] = "Calyra's Webview Setup";
const char kNoProgramFilesText[] =
    "Setup could not find the Program Files folder on this computer.\r\n\r\n"
    "No files have been installed.";
const char kNotWrittenText[] = "Setup could not write these files to the folder\r\n";
const char kNotWrittenAdvice[] =
    "Close any program that may be using them, and then run Setup again.";
const char kPathTooLong[] = "The path is too long.";

// The files that could not be written, and why, for the one message at the end of the run.
struct Failures {
    int count = 0;
    const char* names[kPayloadCount];
    char reasons[kPayloadCount][kReasonCapacity];
};

// The last index, from start on, after which the same percentage is shown as after start.
uint32_t LastIndexShowing(int32_t percent, uint32_t start, uint32_t upperBound) {
    double estimate = (percent + 0.5) * static_cast<double>(upperBound) / 100.0;
    uint32_t last = estimate >= upperBound ? upperBound : static_cast<uint32_t>(estimate);
    if (last < start) last = start;
    while (last > start && PercentAfter(last, upperBound) > percent) --last;
    while (last < upperBound && PercentAfter(last + 1, upperBound) == percent) ++last;
    return last;
}

bool SetPercentCaption(Platform& platform, frmSplash& form, int32_t percent) {
    char text[16];
    if (!platform.FormatWhole(percent, text, sizeof text - 1)) return false;
    AppendText(text, sizeof text, "%");
    return form.Label8.Set(text);
}

// Writes the data in one piece per percentage step, so the captions follow the bytes
// written while the work stays a few large writes.
bool WritePayload(Platform& platform, frmSplash& form, FileHandle* file, const Resource& data) {
    if (data.size == 0) return true;
    uint32_t upperBound = data.size - 1;
    if (upperBound == 0) {
        // A single byte: written, but there is no percentage of it to show.
        return platform.WriteFile(file, data.data, 1);
    }
    for (uint32_t start = 0; start <= upperBound;) {
        int32_t percent = PercentAfter(start, upperBound);
        uint32_t last = LastIndexShowing(percent, start, upperBound);
        if (!platform.WriteFile(file, data.data + start, last - start + 1)) return false;
        if (SetPercentCaption(platform, form, percent)) platform.ProcessEvents();
        if (last == upperBound) break;
        start = last + 1;
    }
    return true;
}

// Keeps the window up until more than the minimum time has passed since the mark.
void WaitPastMark(Platform& platform, uint32_t mark) {
    for (;;) {
        uint32_t elapsed = platform.Ticks() - mark;
        if (elapsed > kMinimumShowMs) return;
        platform.Sleep(kMinimumShowMs - elapsed + 1);
    }
}

// The Program Files path: through the shell object where there is one, else read with the
// registry functions, which give the same value.
bool ReadProgramFiles(Platform& platform, bool haveShell, char* value, size_t capacity) {
    if (haveShell) return platform.RegRead(kProgramFilesValue, value, capacity);
    return platform.ReadMachineValue(kProgramFilesKey, kProgramFilesName, value, capacity);
}

// One message for all the files that were not written: the folder, each name with its reason.
void ReportFailures(Platform& platform, const char* folder, const Failures& failures) {
    char text[kPathCapacity + kPayloadCount * (kReasonCapacity + 32) + 160];
    CopyText(text, sizeof text, kNotWrittenText);
    AppendText(text, sizeof text, folder);
    AppendText(text, sizeof text, ":\r\n");
    for (int i = 0; i < failures.count; ++i) {
        AppendText(text, sizeof text, "\r\n");
        AppendText(text, sizeof text, failures.names[i]);
        AppendText(text, sizeof text, ": ");
        AppendText(text, sizeof text, failures.reasons[i]);
    }
    AppendText(text, sizeof text, "\r\n\r\n");
    AppendText(text, sizeof text, kNotWrittenAdvice);
    platform.ShowMessage(kMessageTitle, text);
}

} // namespace

bool ExtractFile(Platform& platform, frmSplash& form, const char* folder, int16_t resourceId,
                 const char* fileName, int16_t ordinal, char* reason, size_t capacity) {
    form.update(ordinal);
    platform.ProcessEvents();

    // The system's text of a failure is taken before another call can change it.
    auto failed = [&] {
        if (capacity) platform.ErrorText(reason, capacity);
        return false;
    };
    Resource data;
    if (!platform.LoadResource(kPayloadType, static_cast<uint16_t>(resourceId), data))
        return failed();

    char path[kPathCapacity];
    if (!CopyText(path, sizeof path, folder) || !AppendText(path, sizeof path, "\\") ||
        !AppendText(path, sizeof path, fileName)) {
        CopyText(reason, capacity, kPathTooLong);
        return false;
    }

    FileHandle* file = platform.OpenFile(path);
    if (!file) return failed();
    // An existing longer file keeps no tail of its old content.
    bool written = WritePayload(platform, form, file, data) && platform.TruncateFile(file);
    if (!written) failed();
    if (!platform.CloseFile(file) && written) written = failed();
    return written;
}

int RunSetup(Platform& platform) {
    bool haveShell =
        platform.CreateShell(ShellClass::ClassId) || platform.CreateShell(ShellClass::ProgId);

    frmSplash form(platform);
    form.Show();
    platform.ProcessEvents();
    uint32_t mark = platform.Ticks();

    // With no Program Files path there is no setup folder: nothing is written anywhere.
    char folder[kPathCapacity] = "";
    char programFiles[kPathCapacity];
    if (ReadProgramFiles(platform, haveShell, programFiles, sizeof programFiles)) {
        if (!CopyText(folder, sizeof folder, programFiles) ||
            !AppendText(folder, sizeof folder, kSetupFolderName))
            folder[0] = '\0';
    }

    Failures failures;
    if (folder[0]) {
        platform.MakeDirectory(folder); // an existing folder is the normal case of a second run
        platform.SetAttributes(folder, kAttrReadOnly);
        for (const PayloadEntry& entry : kCatalogue) {
            char* reason = failures.reasons[failures.count];
            if (ExtractFile(platform, form, folder, entry.resourceId, entry.fileName, entry.ordinal,
                            reason, kReasonCapacity))
                continue;
            failures.names[failures.count++] = entry.fileName;
        }
    }

    WaitPastMark(platform, mark);
    form.Unload();

    if (!folder[0]) {
        platform.ShowMessage(kMessageTitle, kNoProgramFilesText);
        return kExitNoProgramFiles;
    }
    // The folder opens even when files are missing, so the user sees what is there.
    if (failures.count) ReportFailures(platform, folder, failures);
    char command[kPathCapacity + 32];
    CopyText(command, sizeof command, "Explorer.exe /n,\"");
    AppendText(command, sizeof command, folder);
    AppendText(command, sizeof command, "\"");
    platform.Launch(command);
    return failures.count ? kExitFilesNotWritten : kExitInstalled;
}

} // namespace setup
