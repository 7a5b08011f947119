// The simulated machine seen through the folder view's Platform.
#include "webview/machineadapter.h"

#include "webview/ui.h"

#include <machine/machine.h>
#include <objects/objects.h>
#include <vbs/engine.h>

#include <cstdio>
#include <machine/shelllink.h>

#include <cmath>

namespace webview {

namespace {

FileEntry EntryOf(machine::FileSystem& fs, const machine::FileInfo& i) {
    FileEntry e;
    e.name = i.name;
    e.attributes = i.attributes | (i.isFolder ? uint32_t(kDirectory) : 0u);
    e.size = i.size;
    e.modified = i.modified;
    e.created = i.created;
    e.shortName = i.shortName; // a listing brings it; a single entry asks for it
    if (e.shortName.empty()) {
        try {
            e.shortName = fs.ShortName(i.path);
        } catch (const machine::Error&) {
            e.shortName = i.name;
        }
    }
    return e;
}

} // namespace

bool MachinePlatform::ReadFile(const std::string& path, std::string& data) {
    try {
        data = m_->files().ReadFile(path);
        return true;
    } catch (const machine::Error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false; // a file too big to hold
    }
}

bool MachinePlatform::ReadPart(const std::string& path, uint64_t offset, size_t size,
                               std::string& data) {
    try {
        data = m_->files().ReadPart(path, offset, size);
        return true;
    } catch (const machine::Error&) {
        return false;
    }
}

bool MachinePlatform::Stat(const std::string& path, FileEntry& out) {
    try {
        auto i = m_->files().Stat(path);
        if (!i) return false;
        out = EntryOf(m_->files(), *i);
        return true;
    } catch (const machine::Error&) {
        return false;
    }
}

bool MachinePlatform::List(const std::string& dir, std::vector<FileEntry>& out) {
    try {
        out.clear();
        for (auto& i : m_->files().List(dir)) out.push_back(EntryOf(m_->files(), i));
        return true;
    } catch (const machine::Error&) {
        return false;
    }
}

bool MachinePlatform::RegRead(const std::string& path, std::string& out) {
    size_t slash = path.rfind('\\');
    if (slash == std::string::npos) return false;
    try {
        auto v = m_->registry().Read(path.substr(0, slash), path.substr(slash + 1));
        if (!v) return false;
        if (v->type == machine::kRegDword)
            out = std::to_string(v->AsDword());
        else if (v->type == machine::kRegSz || v->type == machine::kRegExpandSz)
            out = v->AsString();
        else
            out = v->data;
        return true;
    } catch (const machine::Error&) {
        return false;
    }
}

bool MachinePlatform::RegKeyExists(const std::string& key) {
    try {
        return m_->registry().KeyExists(key);
    } catch (const machine::Error&) {
        return false;
    }
}

std::vector<DriveEntry> MachinePlatform::Drives() {
    std::vector<DriveEntry> out;
    for (char letter : {'A', 'C', 'D'}) {
        auto d = m_->files().Drive(letter);
        if (!d) continue;
        DriveEntry e;
        e.letter = std::string(1, letter);
        e.label = d->volumeName;
        e.kind = d->type == 1 ? "3\xBD Inch Floppy" : d->type == 4 ? "CD-ROM Disc" : "Local Disk";
        e.ready = d->ready;
        e.total = uint64_t(std::max(0.0, d->totalBytes));
        e.free = uint64_t(std::max(0.0, d->freeBytes));
        out.push_back(e);
    }
    return out;
}

bool MachinePlatform::ShortcutTarget(const std::string& path, std::string& target) {
    std::string data;
    machine::ShellLink link;
    if (!ReadFile(path, data) || !machine::ReadShellLink(data, link)) return false;
    target = link.targetPath;
    return !target.empty();
}

std::string MachinePlatform::ShortcutComment(const std::string& path) {
    std::string data;
    machine::ShellLink link;
    if (!ReadFile(path, data) || !machine::ReadShellLink(data, link)) return {};
    return link.description;
}

namespace {

// What the machine's objects would show or start on the desktop: boxes go to the window's
// ui, commands are only recorded.
class DesktopBridge : public machine::ShellUi {
  public:
    DesktopBridge(HostUI& ui, std::shared_ptr<std::vector<std::string>> runs)
        : ui_(ui), runs_(std::move(runs)) {}
    int Run(const std::string& command, int windowStyle, bool wait) override {
        vbs::ChargeCall(command.size() + 32); // the record of it is kept
        runs_->push_back("run " + std::to_string(windowStyle) + (wait ? " True \"" : " False \"") +
                         command + "\"");
        return 0;
    }
    int Popup(const std::string& text, int seconds, const std::string& title, int type) override {
        return ui_.Show("Popup", text, type, title.empty() ? "Windows Script Host" : title,
                        seconds);
    }
    void RefreshMenu() override {
        vbs::ChargeCall(48);
        runs_->push_back("refreshmenu");
    }

  private:
    HostUI& ui_;
    std::shared_ptr<std::vector<std::string>> runs_;
};

} // namespace

void MachinePlatform::RegisterObjects(vbs::ObjectFactory& f, HostUI& ui) {
    machine::RegisterObjects(f, m_, std::make_shared<DesktopBridge>(ui, runs_));
}

bool MachinePlatform::RegReadTyped(const std::string& path, std::string& type, std::string& out) {
    size_t slash = path.rfind('\\');
    if (slash == std::string::npos) return false;
    try {
        auto v = m_->registry().Read(path.substr(0, slash), path.substr(slash + 1));
        if (!v) {
            // A key that is there without a default value is not a missing one.
            if (slash + 1 != path.size() || !m_->registry().KeyExists(path.substr(0, slash)))
                return false;
            type = "key";
            out = "(no default)";
            return true;
        }
        switch (v->type) {
        case machine::kRegDword:
            type = "REG_DWORD";
            out = std::to_string(v->AsDword());
            return true;
        case machine::kRegExpandSz:
            type = "REG_EXPAND_SZ";
            break;
        case machine::kRegBinary: {
            type = "REG_BINARY";
            out.clear();
            char buf[4];
            for (unsigned char c : v->data) {
                std::snprintf(buf, sizeof buf, "%02X", c);
                out += (out.empty() ? "" : " ") + std::string(buf);
            }
            return true;
        }
        case machine::kRegMultiSz:
            type = "REG_MULTI_SZ";
            break;
        default:
            type = "REG_SZ";
        }
        out = v->AsString();
        return true;
    } catch (const machine::Error&) {
        return false;
    }
}

double MachinePlatform::Now() {
    return m_->clock().Now();
}

bool MachinePlatform::SetClock(double oleDate) {
    m_->clock().Set(oleDate);
    return true;
}

void MachinePlatform::TimePasses(int64_t ms) {
    m_->clock().Advance(ms);
}

// The scenario set-up commands, on the machine's files and registry.
bool MachinePlatform::Setup(const std::vector<std::string>& a, std::string& error) {
    machine::Machine& m = *m_;
    try {
        const std::string& cmd = a[0];
        if (cmd == "file") {
            std::string parent = a[1].substr(0, a[1].rfind('\\'));
            if (!parent.empty() && parent.size() > 2 && !m.files().FolderExists(parent))
                return error = "no folder " + parent, false;
            m.files().WriteFile(a[1], a[2]);
        } else if (cmd == "mkdir") {
            // Each missing folder on the way is made.
            std::string p = NormalPath(a[1]);
            std::vector<std::string> chain;
            for (std::string cur = p; !cur.empty() && !IsDriveRoot(cur); cur = ParentPath(cur))
                chain.push_back(cur);
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                if (!m.files().FolderExists(*it)) m.files().CreateFolder(*it);
        } else if (cmd == "attrib") {
            auto info = m.files().Stat(a[1]);
            if (!info) return error = "no file " + a[1], false;
            uint32_t attr = info->attributes & ~uint32_t(machine::kDirectory);
            const std::string& f = a[2];
            uint32_t bit = 0;
            if (f.size() == 2)
                bit = f[1] == 'R' || f[1] == 'r'   ? 1
                      : f[1] == 'H' || f[1] == 'h' ? 2
                      : f[1] == 'S' || f[1] == 's' ? 4
                      : f[1] == 'A' || f[1] == 'a' ? 32
                                                   : 0;
            if (!bit || (f[0] != '+' && f[0] != '-'))
                return error = "expected: attrib PATH +R|-R|+S|-S|+H|-H|+A|-A", false;
            m.files().SetAttributes(a[1], f[0] == '+' ? attr | bit : attr & ~bit);
        } else if (cmd == "drive") {
            m.files().SetDriveSpace(std::strtod(a[2].c_str(), nullptr),
                                    std::strtod(a[3].c_str(), nullptr));
        } else if (cmd == "touch") {
            // touch PATH OLE-DATE created|modified|accessed
            auto which = a[3] == "created"    ? machine::FileSystem::Date::Created
                         : a[3] == "accessed" ? machine::FileSystem::Date::Accessed
                                              : machine::FileSystem::Date::Modified;
            m.files().SetDate(a[1], which, std::strtod(a[2].c_str(), nullptr));
        } else if (cmd == "del") {
            m.files().DeleteFile(a[1], true);
        } else if (cmd == "setreg") {
            size_t slash = a[1].rfind('\\');
            if (slash == std::string::npos) return error = "expected a registry path", false;
            machine::RegValue v = machine::RegValue::String(a[2]);
            if (a.size() > 3) {
                if (a[3] != "REG_DWORD") return error = "expected REG_DWORD or nothing", false;
                auto n = machine::RegValue::DwordOf(a[2]);
                if (!n) return error = "not a REG_DWORD number: " + a[2], false;
                v = machine::RegValue::Dword(*n);
            }
            m.registry().Write(a[1].substr(0, slash), a[1].substr(slash + 1), v);
        } else if (cmd == "delreg") {
            // A path that ends in "\" names a key, which goes with all it holds.
            size_t slash = a[1].rfind('\\');
            if (slash == std::string::npos) return error = "expected a registry path", false;
            std::string key = a[1].substr(0, slash), name = a[1].substr(slash + 1);
            bool done =
                name.empty() ? m.registry().DeleteKey(key) : m.registry().DeleteValue(key, name);
            if (!done) return error = "no registry value " + a[1], false;
        }
        return true;
    } catch (const machine::Error& e) {
        error = e.what();
        return false;
    }
}

} // namespace webview
