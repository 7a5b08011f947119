// platform.h: what the setup run needs of the system, behind one narrow interface.
// The executable implements it on Win32; the tests implement it in memory.
// Only fixed-size types and plain character buffers cross it, so the setup logic
// builds without any C++ runtime library.
#ifndef SETUP_PLATFORM_H
#define SETUP_PLATFORM_H

#include <stddef.h>
#include <stdint.h>

namespace setup {

// The two labels of the progress window whose text the run changes.
enum class Label { Label6, Label8 };

// Windows' file attribute bits, as SetFileAttributes takes them.
constexpr uint32_t kAttrReadOnly = 0x1;

// The make-directory result the run accepts: path/file access error.
constexpr int kErrPathFileAccess = 75;

struct Resource {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

struct FileHandle;

// How the Windows Script Host shell object is asked for: by its class id, or by the class
// that its program id "WScript.Shell" names.
enum class ShellClass { ClassId, ProgId };

class Platform {
  public:
    // The Windows Script Host shell object: created once, used for one RegRead by name.
    virtual bool CreateShell(ShellClass how) = 0;
    virtual bool RegRead(const char* path, char* value, size_t capacity) = 0;
    // A text value under HKEY_LOCAL_MACHINE read with the registry functions themselves,
    // for a system that has no shell object.
    virtual bool ReadMachineValue(const char* key, const char* name, char* value,
                                  size_t capacity) = 0;

    virtual bool LoadResource(const char* type, uint16_t id, Resource& out) = 0;

    // 0 when the folder was made, kErrPathFileAccess when it exists, another number otherwise.
    virtual int MakeDirectory(const char* path) = 0;
    virtual bool SetAttributes(const char* path, uint32_t attributes) = 0;

    // Opens for reading and writing raw bytes, creating the file and keeping what it holds;
    // nullptr when the file cannot be opened.
    virtual FileHandle* OpenFile(const char* path) = 0;
    virtual bool WriteFile(FileHandle* file, const uint8_t* data, uint32_t size) = 0;
    virtual bool TruncateFile(FileHandle* file) = 0; // cuts the file at the current position
    // False when what was written did not reach the disk.
    virtual bool CloseFile(FileHandle* file) = 0;

    // The system's own words for why the call just made failed ("Access is denied.").
    virtual void ErrorText(char* out, size_t capacity) = 0;

    virtual void ProcessEvents() = 0;

    // Milliseconds on a clock that does not move with the time of day; wraps at 2^32.
    virtual uint32_t Ticks() = 0;
    // Sleeps without handling any window events.
    virtual void Sleep(uint32_t milliseconds) = 0;

    // A whole number in the regional settings' form (grouping, negative form), no decimals.
    virtual bool FormatWhole(int32_t value, char* out, size_t capacity) = 0;

    virtual bool Launch(const char* commandLine) = 0;

    virtual void ShowSplash() = 0;
    virtual void SetLabel(Label label, const char* text) = 0;
    virtual void UnloadSplash() = 0;

    // A message box with the stop icon and an OK button; returns when the user closes it.
    virtual void ShowMessage(const char* title, const char* text) = 0;

  protected:
    ~Platform() = default;
};

} // namespace setup

#endif
