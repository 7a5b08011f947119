// module1.h: the setup run and the extraction of one payload file.
#ifndef SETUP_MODULE1_H
#define SETUP_MODULE1_H

#include "frmsplash.h"
#include "platform.h"

namespace setup {

constexpr const char* kProgramFilesValue =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\ProgramFilesDir";
// The same value as a key under HKEY_LOCAL_MACHINE and a value name.
constexpr const char* kProgramFilesKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr const char* kProgramFilesName = "ProgramFilesDir";
constexpr const char* kSetupFolderName = "\\Calyras Webview Setup";
constexpr uint32_t kMinimumShowMs = 5000;

// Room for a Windows path (MAX_PATH) and its terminator.
constexpr size_t kPathCapacity = 260;
// Room for the system's text of one failure.
constexpr size_t kReasonCapacity = 160;

// The process's exit codes.
constexpr int kExitInstalled = 0;
constexpr int kExitNoProgramFiles = 1; // nothing was installed
constexpr int kExitFilesNotWritten = 2;

// The whole run: window, setup folder, the seven files, the wait, Explorer. Returns the exit
// code; any failure has been told to the user in a message box by then.
int RunSetup(Platform& platform);

// Writes resource resourceId of the payload type as folder\fileName, showing the ordinal
// before and the percentage written as it goes. False when the file could not be written
// whole, with why in reason.
bool ExtractFile(Platform& platform, frmSplash& form, const char* folder, int16_t resourceId,
                 const char* fileName, int16_t ordinal, char* reason, size_t capacity);

// The percentage shown after byte index of a resource whose last index is upperBound.
int32_t PercentAfter(uint32_t index, uint32_t upperBound);

} // namespace setup

#endif
