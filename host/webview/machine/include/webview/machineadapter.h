// The folder view's Platform on a simulated Windows ME machine (machine::Machine).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "webview/platform.h"

namespace machine {
class Machine;
}

namespace webview {

class MachinePlatform : public Platform {
  public:
    explicit MachinePlatform(std::shared_ptr<machine::Machine> m) : m_(std::move(m)) {}
    machine::Machine& machine() { return *m_; }

    bool ReadFile(const std::string& path, std::string& data) override;
    bool ReadPart(const std::string& path, uint64_t offset, size_t size,
                  std::string& data) override;
    bool Stat(const std::string& path, FileEntry& out) override;
    bool List(const std::string& dir, std::vector<FileEntry>& out) override;
    bool RegRead(const std::string& path, std::string& out) override;
    std::vector<DriveEntry> Drives() override;
    bool ShortcutTarget(const std::string& path, std::string& target) override;
    std::string ShortcutComment(const std::string& path) override;
    void RegisterObjects(vbs::ObjectFactory& f, HostUI& ui) override;
    bool RegReadTyped(const std::string& path, std::string& type, std::string& out) override;
    bool RegKeyExists(const std::string& key) override;
    std::vector<std::string> Runs() override { return *runs_; }
    double Now() override;
    bool SetClock(double oleDate) override;
    void TimePasses(int64_t ms) override;
    // The set-up commands of the webview command (file, mkdir, attrib, setreg, touch) on the
    // machine.
    bool Setup(const std::vector<std::string>& args, std::string& error);

  private:
    std::shared_ptr<machine::Machine> m_;
    std::shared_ptr<std::vector<std::string>> runs_ = std::make_shared<std::vector<std::string>>();
};

} // namespace webview
