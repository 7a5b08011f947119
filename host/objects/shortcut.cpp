// WScript.Shell's shortcut objects: WshShortcut for .lnk files (a shell link) and
// WshURLShortcut for .url files (an Internet shortcut).
#include "codepage.h"
#include "machine/shelllink.h"
#include "objutil.h"

namespace machine::obj {

namespace {

const int32_t kPathNotFound = -2147024893; // 0x80070003
const int32_t kAccessDenied = -2147024891; // 0x80070005

uint64_t FileTime(double ole) {
    // OLE date (local) to FILETIME; the header's times are informative only.
    double secs = (ole - 25569.0) * 86400.0;
    return static_cast<uint64_t>((secs + 11644473600.0) * 1e7);
}

void SaveBytes(Machine& m, const std::string& path, const std::string& bytes, const char* source) {
    try {
        m.files().WriteFile(path, bytes);
    } catch (const Error& e) {
        std::string what = "Unable to save shortcut \"" + path + "\".";
        Raise(e.code == Err::PermissionDenied ? kAccessDenied : kPathNotFound, what, source);
    }
}

class Shortcut : public vbs::Object {
  public:
    Shortcut(std::shared_ptr<Machine> m, const std::string& path) : m_(std::move(m)) { Load(path); }
    std::string TypeName() const override { return "IWshShortcut"; }

    void Load(const std::string& path) {
        path_ = path;
        link_ = ShellLink();
        std::string bytes;
        try {
            if (m_->files().FileExists(path_)) bytes = m_->files().ReadFile(path_);
        } catch (const Error&) {
        }
        if (!bytes.empty()) ReadShellLink(bytes, link_); // a damaged file reads as an empty link
        try {
            path_ = m_->files().FullPath(path_);
        } catch (const Error&) {
        }
    }

    Value Get(std::string_view name, Args args) override {
        if (Is(name, "TargetPath")) return Value(link_.targetPath);
        if (Is(name, "Arguments")) return Value(link_.arguments);
        if (Is(name, "WorkingDirectory")) return Value(link_.workingDirectory);
        if (Is(name, "Description")) return Value(link_.description);
        if (Is(name, "FullName") || Is(name, "")) return Value(path_);
        if (Is(name, "WindowStyle")) return Value(static_cast<int32_t>(link_.showCommand));
        if (Is(name, "Hotkey")) return Value(HotkeyText());
        if (Is(name, "IconLocation"))
            return Value((link_.iconLocation.empty() ? std::string() : link_.iconLocation) + "," +
                         std::to_string(link_.iconIndex));
        if (Is(name, "Save")) {
            Save();
            return Value();
        }
        if (Is(name, "Load")) {
            NeedArgs(args, 1, 1);
            Load(StrArg(args, 0));
            return Value();
        }
        return vbs::Object::Get(name, args);
    }

    void Let(std::string_view name, Args args, const Value& v) override {
        std::string s = v.toString();
        if (Is(name, "TargetPath"))
            link_.targetPath = s;
        else if (Is(name, "Arguments"))
            link_.arguments = s;
        else if (Is(name, "WorkingDirectory"))
            link_.workingDirectory = s;
        else if (Is(name, "Description"))
            link_.description = s;
        else if (Is(name, "RelativePath"))
            link_.relativePath = s;
        else if (Is(name, "WindowStyle"))
            link_.showCommand = static_cast<uint32_t>(v.toLong());
        else if (Is(name, "Hotkey"))
            link_.hotkey = 0; // key names are kept by the shell only
        else if (Is(name, "IconLocation")) {
            size_t comma = s.rfind(',');
            link_.iconLocation = comma == std::string::npos ? s : s.substr(0, comma);
            link_.iconIndex = comma == std::string::npos ? 0 : std::atoi(s.c_str() + comma + 1);
        } else
            vbs::Object::Let(name, args, v);
    }

  private:
    std::string HotkeyText() const { return link_.hotkey ? std::to_string(link_.hotkey) : ""; }

    void Save() {
        ShellLink l = link_;
        // A full path for a target on the drive, and what the header records of it.
        try {
            if (auto f = m_->files().Stat(l.targetPath)) {
                l.targetPath = f->path;
                l.targetAttributes = f->attributes;
                l.targetSize = static_cast<uint32_t>(f->size);
                l.created = FileTime(f->created);
                l.accessed = FileTime(f->accessed);
                l.written = FileTime(f->modified);
            }
        } catch (const Error&) {
        }
        SaveBytes(*m_, path_, WriteShellLink(l), "WshShortcut.Save");
    }

    std::shared_ptr<Machine> m_;
    std::string path_;
    ShellLink link_;
};

class UrlShortcut : public vbs::Object {
  public:
    UrlShortcut(std::shared_ptr<Machine> m, std::string path)
        : m_(std::move(m)), path_(std::move(path)) {
        try {
            if (!m_->files().FileExists(path_)) return;
            std::string text = m_->files().ReadFile(path_);
            size_t at = text.find("\nURL=");
            if (at == std::string::npos && text.rfind("URL=", 0) == 0)
                at = 0;
            else if (at != std::string::npos)
                ++at;
            if (at == std::string::npos) return;
            size_t end = text.find_first_of("\r\n", at);
            url_ = text.substr(at + 4, end == std::string::npos ? std::string::npos : end - at - 4);
        } catch (const Error&) {
        }
    }
    std::string TypeName() const override { return "IWshURLShortcut"; }
    Value Get(std::string_view name, Args args) override {
        if (Is(name, "TargetPath")) return Value(url_);
        if (Is(name, "FullName") || Is(name, "")) return Value(path_);
        if (Is(name, "Save")) {
            SaveBytes(*m_, path_, "[InternetShortcut]\r\nURL=" + url_ + "\r\n",
                      "WshURLShortcut.Save");
            return Value();
        }
        return vbs::Object::Get(name, args);
    }
    void Let(std::string_view name, Args args, const Value& v) override {
        if (Is(name, "TargetPath"))
            url_ = v.toString();
        else
            vbs::Object::Let(name, args, v);
    }

  private:
    std::shared_ptr<Machine> m_;
    std::string path_, url_;
};

} // namespace

std::shared_ptr<vbs::Object> NewShortcut(std::shared_ptr<Machine> m, const std::string& path) {
    std::string ext = path.size() >= 4 ? Fold(path.substr(path.size() - 4)) : "";
    if (ext == ".LNK") return std::make_shared<Shortcut>(std::move(m), path);
    if (ext == ".URL") return std::make_shared<UrlShortcut>(std::move(m), path);
    Raise(5, "The shortcut pathname must end with .lnk or .url.", "WshShell.CreateShortcut");
}

} // namespace machine::obj
