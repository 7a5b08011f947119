// Scripting.FileSystemObject: copying, moving, deleting and creating files and folders,
// existence tests, special folders, drives, text files and the path-name functions.
#include <random>

#include "codepage.h"
#include "objutil.h"
#include "paths.h"

namespace machine {

namespace {

using namespace obj;

bool IsSep(char c) {
    return c == '\\' || c == '/';
}

// The path's last name, trailing separators ignored ("C:\x\" gives "x", "C:\" gives "").
std::string LastName(const std::string& p) {
    size_t end = p.size();
    while (end > 0 && IsSep(p[end - 1])) --end;
    size_t start = end;
    while (start > 0 && !IsSep(p[start - 1])) --start;
    std::string n = p.substr(start, end - start);
    if (start == 0 && n.size() >= 2 && n[1] == ':') n = n.substr(2);
    return n;
}

std::string ParentName(const std::string& p) {
    size_t end = p.size();
    while (end > 0 && IsSep(p[end - 1])) --end;
    size_t start = end;
    while (start > 0 && !IsSep(p[start - 1])) --start;
    if (start == 0) return "";
    size_t cut = start - 1;
    while (cut > 0 && IsSep(p[cut - 1])) --cut;
    std::string parent = p.substr(0, cut);
    if (parent.size() == 2 && parent[1] == ':') parent += '\\';
    return parent;
}

std::string DriveName(const std::string& p) {
    if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0])))
        return p.substr(0, 2);
    return "";
}

// Splits "C:\dir\*.htt" into the folder and the pattern when the last part has wildcards.
bool SplitWild(const std::string& spec, std::string& folder, std::string& pattern) {
    std::string name = LastName(spec);
    if (!HasWildcards(name)) return false;
    folder = ParentName(spec);
    if (folder.empty()) folder = DriveName(spec).empty() ? "." : DriveName(spec) + "\\";
    pattern = name;
    return true;
}

class FileSystemObject : public WithMembers<FileSystemObject> {
  public:
    explicit FileSystemObject(std::shared_ptr<Machine> m) : m_(std::move(m)) {}
    std::string TypeName() const override { return "FileSystemObject"; }

    static const MemberTable<FileSystemObject>& Table() {
        static const MemberTable<FileSystemObject> table = {
            {"CopyFile", &FileSystemObject::CopyFile},
            {"MoveFile", &FileSystemObject::MoveFile},
            {"DeleteFile", &FileSystemObject::DeleteFile},
            {"DeleteFolder", &FileSystemObject::DeleteFolder},
            {"CopyFolder", &FileSystemObject::CopyFolder},
            {"MoveFolder", &FileSystemObject::MoveFolder},
            {"CreateFolder", &FileSystemObject::CreateFolder},
            {"FileExists", &FileSystemObject::FileExists},
            {"FolderExists", &FileSystemObject::FolderExists},
            {"DriveExists", &FileSystemObject::DriveExists},
            {"GetSpecialFolder", &FileSystemObject::GetSpecialFolder},
            {"GetFile", &FileSystemObject::GetFile},
            {"GetFolder", &FileSystemObject::GetFolder},
            {"GetDrive", &FileSystemObject::GetDrive},
            {"Drives", &FileSystemObject::Drives},
            {"GetDriveName", &FileSystemObject::GetDriveName},
            {"GetFileName", &FileSystemObject::GetFileName},
            {"GetBaseName", &FileSystemObject::GetBaseName},
            {"GetExtensionName", &FileSystemObject::GetExtensionName},
            {"GetParentFolderName", &FileSystemObject::GetParentFolderName},
            {"BuildPath", &FileSystemObject::BuildPath},
            {"GetAbsolutePathName", &FileSystemObject::GetAbsolutePathName},
            {"GetTempName", &FileSystemObject::GetTempName},
            {"OpenTextFile", &FileSystemObject::OpenTextFile},
            {"CreateTextFile", &FileSystemObject::CreateTextFile},
        };
        return table;
    }

  private:
    Value CopyFile(Args args) {
        FileSystem& fs = m_->files();
        NeedArgs(args, 2, 3);
        std::string dst = StrArg(args, 1);
        bool overwrite = BoolArg(args, 2, true);
        ForEachMatch(StrArg(args, 0), false, [&](const std::string& src, bool wild) {
            fs.CopyFile(src, wild ? AsFolder(dst) : dst, overwrite);
        });
        return Value();
    }
    Value MoveFile(Args args) {
        FileSystem& fs = m_->files();
        NeedArgs(args, 2, 2);
        std::string dst = StrArg(args, 1);
        ForEachMatch(StrArg(args, 0), false, [&](const std::string& src, bool wild) {
            if (fs.FolderExists(src)) throw Error(Err::FileNotFound, "a folder");
            fs.MoveFile(src, wild ? AsFolder(dst) : dst);
        });
        return Value();
    }
    Value DeleteFile(Args args) {
        FileSystem& fs = m_->files();
        NeedArgs(args, 1, 2);
        bool force = BoolArg(args, 1, false);
        ForEachMatch(StrArg(args, 0), false,
                     [&](const std::string& p, bool) { fs.DeleteFile(p, force); });
        return Value();
    }
    Value DeleteFolder(Args args) {
        FileSystem& fs = m_->files();
        NeedArgs(args, 1, 2);
        bool force = BoolArg(args, 1, false);
        ForEachMatch(StrArg(args, 0), true,
                     [&](const std::string& p, bool) { fs.DeleteFolder(p, force); });
        return Value();
    }
    Value CopyFolder(Args args) {
        FileSystem& fs = m_->files();
        NeedArgs(args, 2, 3);
        std::string dst = StrArg(args, 1);
        bool overwrite = BoolArg(args, 2, true);
        ForEachMatch(StrArg(args, 0), true, [&](const std::string& src, bool wild) {
            std::string to =
                wild || (!dst.empty() && IsSep(dst.back())) ? AsFolder(dst) + LastName(src) : dst;
            fs.CopyFolder(src, to, overwrite);
        });
        return Value();
    }
    Value MoveFolder(Args args) {
        FileSystem& fs = m_->files();
        NeedArgs(args, 2, 2);
        std::string dst = StrArg(args, 1);
        ForEachMatch(StrArg(args, 0), true, [&](const std::string& src, bool wild) {
            if (fs.FileExists(src)) throw Error(Err::PathNotFound, "a file");
            fs.MoveFile(src, wild ? AsFolder(dst) : dst);
        });
        return Value();
    }
    Value CreateFolder(Args args) {
        FileSystem& fs = m_->files();
        NeedArgs(args, 1, 1);
        std::string p = StrArg(args, 0);
        Guard([&] { fs.CreateFolder(p); });
        return Value(NewFolder(m_, Guard([&] { return fs.FullPath(p); })));
    }
    Value FileExists(Args args) {
        FileSystem& fs = m_->files();
        NeedArgs(args, 1, 1);
        return Value::Bool(fs.FileExists(StrArg(args, 0)));
    }
    Value FolderExists(Args args) {
        FileSystem& fs = m_->files();
        NeedArgs(args, 1, 1);
        return Value::Bool(fs.FolderExists(StrArg(args, 0)));
    }
    Value DriveExists(Args args) {
        FileSystem& fs = m_->files();
        NeedArgs(args, 1, 1);
        std::string s = StrArg(args, 0);
        bool spec = s.size() == 1 || (s.size() >= 2 && s[1] == ':');
        return Value::Bool(spec && std::isalpha(static_cast<unsigned char>(s[0])) &&
                           fs.Drive(s[0]));
    }
    Value GetSpecialFolder(Args args) {
        NeedArgs(args, 1, 1);
        int32_t which = LongArg(args, 0);
        const char* paths[] = {Machine::kWindows, Machine::kSystem, Machine::kTemp};
        if (which < 0 || which > 2) Raise(5);
        return Value(NewFolder(m_, paths[which]));
    }
    Value GetFile(Args args) {
        FileSystem& fs = m_->files();
        NeedArgs(args, 1, 1);
        std::string p = StrArg(args, 0);
        auto f = Guard([&] { return fs.Stat(p); });
        if (!f || f->isFolder) Raise(53);
        return Value(NewFile(m_, f->path));
    }
    Value GetFolder(Args args) {
        FileSystem& fs = m_->files();
        NeedArgs(args, 1, 1);
        std::string p = StrArg(args, 0);
        auto f = Guard([&] { return fs.Stat(p); });
        if (!f || !f->isFolder) Raise(76);
        return Value(NewFolder(m_, f->path));
    }
    Value GetDrive(Args args) {
        FileSystem& fs = m_->files();
        NeedArgs(args, 1, 1);
        std::string s = StrArg(args, 0);
        bool spec = (s.size() == 1 || (s.size() >= 2 && s[1] == ':' &&
                                       (s.size() == 2 || (s.size() == 3 && IsSep(s[2]))))) &&
                    std::isalpha(static_cast<unsigned char>(s[0]));
        if (!spec) Raise(5);
        if (!fs.Drive(s[0])) Raise(68);
        return Value(NewDrive(m_, static_cast<char>(s[0] & ~0x20)));
    }
    Value Drives(Args) { return Value(NewDrives(m_)); }
    Value GetDriveName(Args args) {
        NeedArgs(args, 1, 1);
        return Value(DriveName(StrArg(args, 0)));
    }
    Value GetFileName(Args args) {
        NeedArgs(args, 1, 1);
        return Value(LastName(StrArg(args, 0)));
    }
    Value GetBaseName(Args args) {
        NeedArgs(args, 1, 1);
        std::string n = LastName(StrArg(args, 0));
        size_t dot = n.rfind('.');
        return Value(dot == std::string::npos ? n : n.substr(0, dot));
    }
    Value GetExtensionName(Args args) {
        NeedArgs(args, 1, 1);
        std::string n = LastName(StrArg(args, 0));
        size_t dot = n.rfind('.');
        return Value(dot == std::string::npos ? std::string() : n.substr(dot + 1));
    }
    Value GetParentFolderName(Args args) {
        NeedArgs(args, 1, 1);
        return Value(ParentName(StrArg(args, 0)));
    }
    Value BuildPath(Args args) {
        NeedArgs(args, 2, 2);
        std::string a = StrArg(args, 0), b = StrArg(args, 1);
        bool joined = a.empty() || IsSep(a.back()) || (!b.empty() && IsSep(b[0])) ||
                      (a.size() == 2 && a[1] == ':');
        return Value(joined ? a + b : a + "\\" + b);
    }
    Value GetAbsolutePathName(Args args) {
        FileSystem& fs = m_->files();
        NeedArgs(args, 1, 1);
        std::string p = StrArg(args, 0);
        try {
            return Value(fs.FullPath(p.empty() ? "." : p));
        } catch (const Error&) {
            return Value(p);
        }
    }
    Value GetTempName(Args) {
        static std::mt19937 rng(std::random_device{}());
        char buf[16];
        snprintf(buf, sizeof buf, "rad%05X.tmp", static_cast<unsigned>(rng() & 0xFFFFF));
        return Value(std::string(buf));
    }
    Value OpenTextFile(Args args) {
        NeedArgs(args, 1, 4);
        return Value(OpenTextStream(m_, StrArg(args, 0), LongArg(args, 1, 1),
                                    BoolArg(args, 2, false), LongArg(args, 3, 0)));
    }
    Value CreateTextFile(Args args) {
        FileSystem& fs = m_->files();
        NeedArgs(args, 1, 3);
        std::string p = StrArg(args, 0);
        if (!BoolArg(args, 1, true) && fs.FileExists(p)) Raise(58);
        return Value(OpenTextStream(m_, p, 2, true, BoolArg(args, 2, false) ? -1 : 0));
    }
    static std::string AsFolder(const std::string& p) {
        return !p.empty() && IsSep(p.back()) ? p : p + "\\";
    }

    // Runs op on spec, or on every match when its last part has wildcards (53 or 76 when
    // nothing matches, as the real object reports).
    template <class F> void ForEachMatch(const std::string& spec, bool folders, F op) {
        std::string folder, pattern;
        Guard([&] {
            if (!SplitWild(spec, folder, pattern)) {
                op(spec, false);
                return;
            }
            int count = 0;
            for (const FileInfo& f : m_->files().List(folder)) {
                if (f.isFolder != folders || !WildMatch(pattern, f.name)) continue;
                op(f.path, true);
                ++count;
            }
            if (!count) throw Error(folders ? Err::PathNotFound : Err::FileNotFound, "no match");
        });
    }

    std::shared_ptr<Machine> m_;
};

} // namespace

std::shared_ptr<vbs::Object> NewFileSystemObject(std::shared_ptr<Machine> m) {
    return std::make_shared<FileSystemObject>(std::move(m));
}

} // namespace machine
