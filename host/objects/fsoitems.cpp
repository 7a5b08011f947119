// The file system object's items: Folder, File, the Files and Folders collections, Drive and
// Drives. Each reads the file system when asked, so it shows the current state.
#include "objutil.h"

namespace machine::obj {

namespace {

Value SizeValue(double size) {
    if (size <= 2147483647.0) return Value(static_cast<int32_t>(size));
    return Value(size);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

std::string ParentOf(const std::string& path) {
    size_t slash = path.rfind('\\');
    if (slash == std::string::npos || slash + 1 == path.size()) return "";
    return slash == 2 ? path.substr(0, 3) : path.substr(0, slash);
}

double TreeSize(Machine& m, const std::string& folder) {
    double total = 0;
    for (const FileInfo& f : m.files().List(folder))
        if (!(f.isFolder && f.isLink)) // a linked folder could lead back up: a loop
            total += f.isFolder ? TreeSize(m, f.path) : static_cast<double>(f.size);
    return total;
}

// What File and Folder share.
class Item : public WithMembers<Item> {
  public:
    Item(std::shared_ptr<Machine> m, std::string path, bool folder)
        : m_(std::move(m)), path_(std::move(path)), folder_(folder) {}

    static const MemberTable<Item>& Table() {
        static const MemberTable<Item> table = {
            {"", &Item::Path},
            {"Path", &Item::Path},
            {"Name", &Item::Name, &Item::SetName},
            {"ShortName", &Item::ShortName},
            {"ShortPath", &Item::ShortPath},
            {"Attributes", &Item::Attributes, &Item::SetAttributes},
            {"Type", &Item::Type},
            {"DateCreated", &Item::DateCreated},
            {"DateLastModified", &Item::DateLastModified},
            {"DateLastAccessed", &Item::DateLastAccessed},
            {"Drive", &Item::Drive},
            {"ParentFolder", &Item::ParentFolder},
            {"Delete", &Item::Delete},
            {"Copy", &Item::Copy},
            {"Move", &Item::Move},
        };
        return table;
    }

  protected:
    FileInfo Info() {
        auto f = Guard([&] { return m_->files().Stat(path_); });
        if (!f || f->isFolder != folder_) Raise(folder_ ? 76 : 53);
        return *f;
    }
    std::shared_ptr<Machine> m_;
    std::string path_;
    bool folder_;

  private:
    Value Path(Args) { return Value(path_); }
    Value Name(Args) { return Value(Info().name); }
    Value ShortName(Args) {
        return Value(Guard([&] { return m_->files().ShortName(path_); }));
    }
    Value ShortPath(Args) {
        return Value(Guard([&] { return m_->files().ShortPath(path_); }));
    }
    Value Attributes(Args) { return Value(static_cast<int32_t>(Info().attributes)); }
    Value Type(Args) { return Value(TypeOf(*m_, Info())); }
    Value DateCreated(Args) { return Value::Date(Info().created); }
    Value DateLastModified(Args) { return Value::Date(Info().modified); }
    Value DateLastAccessed(Args) { return Value::Date(Info().accessed); }
    Value Drive(Args) { return Value(NewDrive(m_, path_[0])); }

    Value ParentFolder(Args) {
        Info();
        std::string parent = ParentOf(path_);
        return parent.empty() ? Value::Nothing() : Value(NewFolder(m_, parent));
    }

    Value Delete(Args args) {
        NeedArgs(args, 0, 1);
        bool force = BoolArg(args, 0, false);
        FileSystem& fs = m_->files();
        Guard([&] { folder_ ? fs.DeleteFolder(path_, force) : fs.DeleteFile(path_, force); });
        return Value();
    }

    Value Copy(Args args) {
        NeedArgs(args, 1, 2);
        std::string to = StrArg(args, 0);
        bool overwrite = BoolArg(args, 1, true);
        FileSystem& fs = m_->files();
        Guard([&] {
            if (!folder_) return fs.CopyFile(path_, to, overwrite);
            std::string target =
                !to.empty() && (to.back() == '\\' || to.back() == '/') ? to + Info().name : to;
            fs.CopyFolder(path_, target, overwrite);
        });
        return Value();
    }

    Value Move(Args args) {
        NeedArgs(args, 1, 1);
        std::string to = StrArg(args, 0);
        FileSystem& fs = m_->files();
        Guard([&] {
            std::string name = Info().name;
            fs.MoveFile(path_, to);
            bool into = !to.empty() && (to.back() == '\\' || to.back() == '/');
            path_ = fs.FullPath(into ? to + name : to);
        });
        return Value();
    }

    void SetAttributes(Args, const Value& v) {
        uint32_t a = static_cast<uint32_t>(v.toLong());
        Info();
        Guard([&] {
            m_->files().SetAttributes(path_, a & (kReadOnly | kHidden | kSystem | kArchive));
        });
    }

    void SetName(Args, const Value& v) {
        std::string newName = v.toString();
        Info();
        std::string parent = ParentOf(path_);
        Guard([&] {
            std::string target = JoinPath(parent, newName);
            m_->files().MoveFile(path_, target);
            path_ = m_->files().FullPath(target);
        });
    }
};

class FileObject : public WithMembers<FileObject, Item> {
  public:
    FileObject(std::shared_ptr<Machine> m, std::string path)
        : WithMembers(std::move(m), std::move(path), false) {}
    std::string TypeName() const override { return "File"; }

    static const MemberTable<FileObject>& Table() {
        static const MemberTable<FileObject> table = {
            {"Size", &FileObject::Size},
            {"OpenAsTextStream", &FileObject::OpenAsTextStream},
        };
        return table;
    }

  private:
    Value Size(Args) { return SizeValue(static_cast<double>(Info().size)); }
    Value OpenAsTextStream(Args args) {
        NeedArgs(args, 0, 2);
        Info();
        return Value(OpenTextStream(m_, path_, LongArg(args, 0, 1), false, LongArg(args, 1, 0)));
    }
};

// Files (folders false) or SubFolders (true) of a folder.
class Collection : public WithMembers<Collection> {
  public:
    Collection(std::shared_ptr<Machine> m, std::string folder, bool folders)
        : m_(std::move(m)), folder_(std::move(folder)), folders_(folders) {}
    std::string TypeName() const override { return folders_ ? "Folders" : "Files"; }

    static const MemberTable<Collection>& Table() {
        static const MemberTable<Collection> table = {
            {"", &Collection::Item},
            {"Item", &Collection::Item},
            {"Count", &Collection::Count},
            {"Add", &Collection::Add},
        };
        return table;
    }
    bool Enumerate(std::vector<Value>& items) override {
        for (const FileInfo& f : Entries()) items.push_back(Make(f.path));
        return true;
    }

  private:
    Value Count(Args) { return Value(static_cast<int32_t>(Entries().size())); }

    Value Item(Args args) {
        NeedArgs(args, 1, 1);
        std::string want = StrArg(args, 0);
        for (const FileInfo& f : Entries())
            if (vbs::SameName(f.name, want)) return Make(f.path);
        Raise(folders_ ? 76 : 53);
    }

    // Folders.Add; the Files collection has no Add.
    Value Add(Args args) {
        if (!folders_) return vbs::Object::Get("Add", args);
        NeedArgs(args, 1, 1);
        std::string path = JoinPath(folder_, StrArg(args, 0));
        Guard([&] { m_->files().CreateFolder(path); });
        return Make(Guard([&] { return m_->files().FullPath(path); }));
    }

    std::vector<FileInfo> Entries() {
        std::vector<FileInfo> out;
        for (FileInfo& f : Guard([&] { return m_->files().List(folder_); }))
            if (f.isFolder == folders_) out.push_back(std::move(f));
        return out;
    }
    Value Make(const std::string& path) {
        return Value(folders_ ? NewFolder(m_, path) : NewFile(m_, path));
    }
    std::shared_ptr<Machine> m_;
    std::string folder_;
    bool folders_;
};

class FolderObject : public WithMembers<FolderObject, Item> {
  public:
    FolderObject(std::shared_ptr<Machine> m, std::string path)
        : WithMembers(std::move(m), std::move(path), true) {}
    std::string TypeName() const override { return "Folder"; }

    static const MemberTable<FolderObject>& Table() {
        static const MemberTable<FolderObject> table = {
            {"Files", &FolderObject::Files},
            {"SubFolders", &FolderObject::SubFolders},
            {"IsRootFolder", &FolderObject::IsRootFolder},
            {"Size", &FolderObject::Size},
            {"CreateTextFile", &FolderObject::CreateTextFile},
        };
        return table;
    }

  private:
    Value Files(Args) { return Value(std::make_shared<Collection>(m_, path_, false)); }
    Value SubFolders(Args) { return Value(std::make_shared<Collection>(m_, path_, true)); }
    Value IsRootFolder(Args) { return Value::Bool(path_.size() == 3); }
    Value Size(Args) {
        return SizeValue(Guard([&] { return TreeSize(*m_, path_); }));
    }
    Value CreateTextFile(Args args) {
        NeedArgs(args, 1, 3);
        std::string p = JoinPath(path_, StrArg(args, 0));
        if (!BoolArg(args, 1, true) && m_->files().FileExists(p)) Raise(58);
        return Value(OpenTextStream(m_, p, 2, true, BoolArg(args, 2, false) ? -1 : 0));
    }
};

class DriveObject : public WithMembers<DriveObject> {
  public:
    DriveObject(std::shared_ptr<Machine> m, char letter) : m_(std::move(m)), letter_(letter) {}
    std::string TypeName() const override { return "Drive"; }

    static const MemberTable<DriveObject>& Table() {
        static const MemberTable<DriveObject> table = {
            {"", &DriveObject::Path},
            {"Path", &DriveObject::Path},
            {"DriveLetter", &DriveObject::DriveLetter},
            {"IsReady", &DriveObject::IsReady},
            {"DriveType", &DriveObject::DriveType},
            {"ShareName", &DriveObject::ShareName},
            {"FreeSpace", &DriveObject::FreeSpace},
            {"AvailableSpace", &DriveObject::FreeSpace},
            {"TotalSize", &DriveObject::TotalSize},
            {"FileSystem", &DriveObject::FileSystem},
            {"VolumeName", &DriveObject::VolumeName},
            {"SerialNumber", &DriveObject::SerialNumber},
            {"RootFolder", &DriveObject::RootFolder},
        };
        return table;
    }

  private:
    DriveInfo Info() { return *m_->files().Drive(letter_); }
    // What only a drive with a disk in it can tell: 71 "Disk not ready" otherwise.
    DriveInfo Ready() {
        DriveInfo d = Info();
        if (!d.ready) Raise(71);
        return d;
    }
    Value Path(Args) { return Value(std::string(1, letter_) + ":"); }
    Value DriveLetter(Args) { return Value(std::string(1, letter_)); }
    Value IsReady(Args) { return Value::Bool(Info().ready); }
    Value DriveType(Args) { return Value(Info().type); }
    Value ShareName(Args) { return Value(std::string()); }
    Value FreeSpace(Args) { return Value(Ready().freeBytes); }
    Value TotalSize(Args) { return Value(Ready().totalBytes); }
    Value FileSystem(Args) { return Value(Ready().fileSystem); }
    Value VolumeName(Args) { return Value(Ready().volumeName); }
    Value SerialNumber(Args) { return Value(static_cast<int32_t>(Ready().serial)); }
    Value RootFolder(Args) {
        Ready();
        return Value(NewFolder(m_, std::string(1, letter_) + ":\\"));
    }

    std::shared_ptr<Machine> m_;
    char letter_;
};

class DrivesObject : public WithMembers<DrivesObject> {
  public:
    explicit DrivesObject(std::shared_ptr<Machine> m) : m_(std::move(m)) {}
    std::string TypeName() const override { return "Drives"; }

    static const MemberTable<DrivesObject>& Table() {
        static const MemberTable<DrivesObject> table = {
            {"", &DrivesObject::Item},
            {"Item", &DrivesObject::Item},
            {"Count", &DrivesObject::Count},
        };
        return table;
    }
    bool Enumerate(std::vector<Value>& items) override {
        items.push_back(Value(NewDrive(m_, 'A')));
        items.push_back(Value(NewDrive(m_, 'C')));
        items.push_back(Value(NewDrive(m_, 'D')));
        return true;
    }

  private:
    Value Count(Args) { return Value(3); }
    Value Item(Args args) {
        NeedArgs(args, 1, 1);
        std::string s = StrArg(args, 0);
        if (s.empty() || !m_->files().Drive(s[0])) Raise(68);
        return Value(NewDrive(m_, static_cast<char>(s[0] & ~0x20)));
    }

    std::shared_ptr<Machine> m_;
};

} // namespace

std::shared_ptr<vbs::Object> NewFolder(std::shared_ptr<Machine> m, const std::string& path) {
    std::string full = path;
    try {
        full = m->files().FullPath(path);
    } catch (const Error&) {
    }
    return std::make_shared<FolderObject>(std::move(m), full);
}

std::shared_ptr<vbs::Object> NewFile(std::shared_ptr<Machine> m, const std::string& path) {
    return std::make_shared<FileObject>(std::move(m), path);
}

std::shared_ptr<vbs::Object> NewDrive(std::shared_ptr<Machine> m, char letter) {
    return std::make_shared<DriveObject>(std::move(m), static_cast<char>(letter & ~0x20));
}

std::shared_ptr<vbs::Object> NewDrives(std::shared_ptr<Machine> m) {
    return std::make_shared<DrivesObject>(std::move(m));
}

} // namespace machine::obj
