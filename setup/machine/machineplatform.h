// machineplatform.h: the setup platform on a simulated Windows ME machine. The payload comes
// from the resources of a built CalyraSetup.exe, the window is a status line on a terminal,
// and the program launch is recorded for the folder view host to carry out.
#ifndef SETUP_MACHINE_MACHINEPLATFORM_H
#define SETUP_MACHINE_MACHINEPLATFORM_H

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "pe.h"
#include "platform.h"

namespace setup {

class MachinePlatform final : public Platform {
  public:
    // exe: the executable whose resources hold the payload. virtualClock: sleeping moves a
    // clock of our own instead of waiting. status: where the window's status line goes.
    MachinePlatform(std::shared_ptr<machine::Machine> machine, pe::File exe, bool virtualClock,
                    std::FILE* status);
    ~MachinePlatform();

    bool CreateShell(ShellClass) override { return true; }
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
    void ShowSplash() override;
    void SetLabel(Label label, const char* text) override;
    void UnloadSplash() override;
    void ShowMessage(const char* title, const char* text) override;

    const std::vector<std::string>& launched() const { return launched_; }
    // The texts of the message boxes shown, line breaks as the box has them (CR LF).
    const std::vector<std::string>& messages() const { return messages_; }

  private:
    struct OpenFileState;
    std::shared_ptr<machine::Machine> machine_;
    pe::File exe_;
    std::vector<pe::Bytes> loaded_;
    bool virtualClock_;
    uint32_t virtualTicks_ = 0;
    std::FILE* status_;
    bool tty_;
    bool shown_ = false;
    bool fileDone_ = false;
    std::string label6_ = " 0", label8_ = " 0%", printed_;
    std::vector<std::string> launched_, messages_;
    std::string lastError_;
    bool Fail(const char* why);
    bool Fail(const machine::Error& e);
};

// The folder that an "Explorer.exe /n,"PATH"" command line opens, or "" for another command.
std::string ExplorerFolder(const std::string& commandLine);

} // namespace setup

#endif
