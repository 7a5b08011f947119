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

class Shortcut : public WithMembers<Shortcut> {
  public:
    Shortcut(std::shared_ptr<Machine> m, const std::string& path) : m_(std::move(m)) { Load(path); }
    std::string TypeName() const override { return "IWshShortcut"; }

    static const MemberTable<Shortcut>& Table() {
        static const MemberTable<Shortcut> table = {
            {"", &Shortcut::FullName},
            {"FullName", &Shortcut::FullName},
            {"TargetPath", &Shortcut::TargetPath, &Shortcut::SetTargetPath},
            {"Arguments", &Shortcut::Arguments, &Shortcut::SetArguments},
            {"WorkingDirectory", &Shortcut::WorkingDirectory, &Shortcut::SetWorkingDirectory},
            {"Description", &Shortcut::Description, &Shortcut::SetDescription},
            {"RelativePath", nullptr, &Shortcut::SetRelativePath},
            {"WindowStyle", &Shortcut::WindowStyle, &Shortcut::SetWindowStyle},
            {"Hotkey", &Shortcut::Hotkey, &Shortcut::SetHotkey},
            {"IconLocation", &Shortcut::IconLocation, &Shortcut::SetIconLocation},
            {"Save", &Shortcut::Save},
            {"Load", &Shortcut::LoadFrom},
        };
        return table;
    }

  private:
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

    Value FullName(Args) { return Value(path_); }
    Value TargetPath(Args) { return Value(link_.targetPath); }
    Value Arguments(Args) { return Value(link_.arguments); }
    Value WorkingDirectory(Args) { return Value(link_.workingDirectory); }
    Value Description(Args) { return Value(link_.description); }
    Value WindowStyle(Args) { return Value(static_cast<int32_t>(link_.showCommand)); }
    Value Hotkey(Args) { return Value(link_.hotkey ? std::to_string(link_.hotkey) : ""); }
    Value IconLocation(Args) {
        return Value((link_.iconLocation.empty() ? std::string() : link_.iconLocation) + "," +
                     std::to_string(link_.iconIndex));
    }
    Value Save(Args) {
        SaveLink();
        return Value();
    }
    Value LoadFrom(Args args) {
        NeedArgs(args, 1, 1);
        Load(StrArg(args, 0));
        return Value();
    }

    void SetTargetPath(Args, const Value& v) { link_.targetPath = v.toString(); }
    void SetArguments(Args, const Value& v) { link_.arguments = v.toString(); }
    void SetWorkingDirectory(Args, const Value& v) { link_.workingDirectory = v.toString(); }
    void SetDescription(Args, const Value& v) { link_.description = v.toString(); }
    void SetRelativePath(Args, const Value& v) { link_.relativePath = v.toString(); }
    void SetWindowStyle(Args, const Value& v) {
        link_.showCommand = static_cast<uint32_t>(v.toLong());
    }
    void SetHotkey(Args, const Value& v) {
        v.toString();     // a value with no text raises, as for the other members
        link_.hotkey = 0; // key names are kept by the shell only
    }
    void SetIconLocation(Args, const Value& v) {
        std::string s = v.toString();
        size_t comma = s.rfind(',');
        link_.iconLocation = comma == std::string::npos ? s : s.substr(0, comma);
        link_.iconIndex = comma == std::string::npos ? 0 : std::atoi(s.c_str() + comma + 1);
    }

    void SaveLink() {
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

class UrlShortcut : public WithMembers<UrlShortcut> {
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

    static const MemberTable<UrlShortcut>& Table() {
        static const MemberTable<UrlShortcut> table = {
            {"", &UrlShortcut::FullName},
            {"FullName", &UrlShortcut::FullName},
            {"TargetPath", &UrlShortcut::TargetPath, &UrlShortcut::SetTargetPath},
            {"Save", &UrlShortcut::Save},
        };
        return table;
    }

  private:
    Value FullName(Args) { return Value(path_); }
    Value TargetPath(Args) { return Value(url_); }
    void SetTargetPath(Args, const Value& v) { url_ = v.toString(); }
    Value Save(Args) {
        SaveBytes(*m_, path_, "[InternetShortcut]\r\nURL=" + url_ + "\r\n", "WshURLShortcut.Save");
        return Value();
    }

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
