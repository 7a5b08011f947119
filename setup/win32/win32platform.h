// win32platform.h: the setup platform on the Win32 API (ANSI calls, present on Windows 98 and ME).
#ifndef SETUP_WIN32_WIN32PLATFORM_H
#define SETUP_WIN32_WIN32PLATFORM_H

#include <windows.h>

#include "../platform.h"
#include "splashwindow.h"

namespace setup {

class Win32Platform final : public Platform {
  public:
    explicit Win32Platform(HINSTANCE instance) : splash_(instance) {}
    ~Win32Platform();

    bool CreateShell(ShellClass how) override;
    bool RegRead(const char* path, char* value, size_t capacity) override;
    bool ReadMachineValue(const char* key, const char* name, char* value, size_t capacity) override;
    bool LoadResource(const char* type, uint16_t id, Resource& out) override;
    int MakeDirectory(const char* path) override;
    bool SetAttributes(const char* path, uint32_t attributes) override;
    FileHandle* OpenFile(const char* path) override;
    bool WriteFile(FileHandle* file, const uint8_t* data, uint32_t size) override;
    bool TruncateFile(FileHandle* file) override;
    bool CloseFile(FileHandle* file) override;
    void ErrorText(char* out, size_t capacity) override;
    void ProcessEvents() override;
    uint32_t Ticks() override;
    void Sleep(uint32_t milliseconds) override;
    bool FormatWhole(int32_t value, char* out, size_t capacity) override;
    bool Launch(const char* commandLine) override;
    void ShowSplash() override { splash_.Show(); }
    void SetLabel(Label label, const char* text) override { splash_.SetLabel(label, text); }
    void UnloadSplash() override { splash_.Unload(); }
    void ShowMessage(const char* title, const char* text) override;

  private:
    SplashWindow splash_;
    bool comStarted_ = false;
    IDispatch* shell_ = nullptr;
    // The regional settings' number format, read at the first number formatted.
    bool formatRead_ = false;
    NUMBERFMTA format_ = {};
    char decimal_[8] = "", thousand_[8] = "";
};

} // namespace setup

#endif
