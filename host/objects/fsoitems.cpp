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
class Item : public vbs::Object {
  public:
    Item(std::shared_ptr<Machine> m, std::string path, bool folder)
        : m_(std::move(m)), path_(std::move(path)), folder_(folder) {}

    Value Get(std::string_view name, Args args) override {
        FileSystem& fs = m_->files();
        if (Is(name, "Path") || Is(name, "")) return Value(path_);
        if (Is(name, "Name")) return Value(Info().name);
        if (Is(name, "ShortName")) return Value(Guard([&] { return fs.ShortName(path_); }));
        if (Is(name, "ShortPath")) return Value(Guard([&] { return fs.ShortPath(path_); }));
        if (Is(name, "Attributes")) return Value(static_cast<int32_t>(Info().attributes));
        if (Is(name, "Type")) return Value(TypeOf(*m_, Info()));
        if (Is(name, "DateCreated")) return Value::Date(Info().created);
        if (Is(name, "DateLastModified")) return Value::Date(Info().modified);
        if (Is(name, "DateLastAccessed")) return Value::Date(Info().accessed);
        if (Is(name, "Drive")) return Value(NewDrive(m_, path_[0]));
        if (Is(name, "ParentFolder")) {
            Info();
            std::string parent = ParentOf(path_);
            return parent.empty() ? Value::Nothing() : Value(NewFolder(m_, parent));
        }
        if (Is(name, "Delete")) {
            NeedArgs(args, 0, 1);
            bool force = BoolArg(args, 0, false);
            Guard([&] { folder_ ? fs.DeleteFolder(path_, force) : fs.DeleteFile(path_, force); });
            return Value();
        }
        if (Is(name, "Copy")) {
            NeedArgs(args, 1, 2);
            std::string to = StrArg(args, 0);
            bool overwrite = BoolArg(args, 1, true);
            Guard([&] {
                if (!folder_) return fs.CopyFile(path_, to, overwrite);
                std::string target =
                    !to.empty() && (to.back() == '\\' || to.back() == '/') ? to + Info().name : to;
                fs.CopyFolder(path_, target, overwrite);
            });
            return Value();
        }
        if (Is(name, "Move")) {
            NeedArgs(args, 1, 1);
            std::string to = StrArg(args, 0);
            Guard([&] {
                std::string name = Info().name;
                fs.MoveFile(path_, to);
                bool into = !to.empty() && (to.back() == '\\' || to.back() == '/');
                path_ = fs.FullPath(into ? to + name : to);
            });
            return Value();
        }
        return vbs::Object::Get(name, args);
    }

    void Let(std::string_view name, Args args, const Value& v) override {
        FileSystem& fs = m_->files();
        if (Is(name, "Attributes")) {
            uint32_t a = static_cast<uint32_t>(v.toLong());
            Info();
            Guard([&] { fs.SetAttributes(path_, a & (kReadOnly | kHidden | kSystem | kArchive)); });
        } else if (Is(name, "Name")) {
            std::string newName = v.toString();
            Info();
            std::string parent = ParentOf(path_);
            Guard([&] {
                std::string target = JoinPath(parent, newName);
                fs.MoveFile(path_, target);
                path_ = fs.FullPath(target);
            });
        } else {
            vbs::Object::Let(name, args, v);
        }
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
};

class FileObject : public Item {
  public:
    FileObject(std::shared_ptr<Machine> m, std::string path)
        : Item(std::move(m), std::move(path), false) {}
    std::string TypeName() const override { return "File"; }
    Value Get(std::string_view name, Args args) override {
        if (Is(name, "Size")) return SizeValue(static_cast<double>(Info().size));
        if (Is(name, "OpenAsTextStream")) {
            NeedArgs(args, 0, 2);
            Info();
            return Value(
                OpenTextStream(m_, path_, LongArg(args, 0, 1), false, LongArg(args, 1, 0)));
        }
        return Item::Get(name, args);
    }
};

// Files (folders false) or SubFolders (true) of a folder.
class Collection : public vbs::Object {
  public:
    Collection(std::shared_ptr<Machine> m, std::string folder, bool folders)
        : m_(std::move(m)), folder_(std::move(folder)), folders_(folders) {}
    std::string TypeName() const override { return folders_ ? "Folders" : "Files"; }
    Value Get(std::string_view name, Args args) override {
        if (Is(name, "Count")) return Value(static_cast<int32_t>(Entries().size()));
        if (Is(name, "Item") || Is(name, "")) {
            NeedArgs(args, 1, 1);
            std::string want = StrArg(args, 0);
            for (const FileInfo& f : Entries())
                if (vbs::SameName(f.name, want)) return Make(f.path);
            Raise(folders_ ? 76 : 53);
        }
        if (folders_ && Is(name, "Add")) {
            NeedArgs(args, 1, 1);
            std::string path = JoinPath(folder_, StrArg(args, 0));
            Guard([&] { m_->files().CreateFolder(path); });
            return Make(Guard([&] { return m_->files().FullPath(path); }));
        }
        return vbs::Object::Get(name, args);
    }
    bool Enumerate(std::vector<Value>& items) override {
        for (const FileInfo& f : Entries()) items.push_back(Make(f.path));
        return true;
    }

  private:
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

class FolderObject : public Item {
  public:
    FolderObject(std::shared_ptr<Machine> m, std::string path)
        : Item(std::move(m), std::move(path), true) {}
    std::string TypeName() const override { return "Folder"; }
    Value Get(std::string_view name, Args args) override {
        if (Is(name, "Files")) return Value(std::make_shared<Collection>(m_, path_, false));
        if (Is(name, "SubFolders")) return Value(std::make_shared<Collection>(m_, path_, true));
        if (Is(name, "IsRootFolder")) return Value::Bool(path_.size() == 3);
        if (Is(name, "Size")) return SizeValue(Guard([&] { return TreeSize(*m_, path_); }));
        if (Is(name, "CreateTextFile")) {
            NeedArgs(args, 1, 3);
            std::string p = JoinPath(path_, StrArg(args, 0));
            if (!BoolArg(args, 1, true) && m_->files().FileExists(p)) Raise(58);
            return Value(OpenTextStream(m_, p, 2, true, BoolArg(args, 2, false) ? -1 : 0));
        }
        return Item::Get(name, args);
    }
};

class DriveObject : public vbs::Object {
  public:
    DriveObject(std::shared_ptr<Machine> m, char letter) : m_(std::move(m)), letter_(letter) {}
    std::string TypeName() const override { return "Drive"; }
    Value Get(std::string_view name, Args args) override {
        DriveInfo d = *m_->files().Drive(letter_);
        std::string path = std::string(1, letter_) + ":";
        if (Is(name, "Path") || Is(name, "")) return Value(path);
        if (Is(name, "DriveLetter")) return Value(std::string(1, letter_));
        if (Is(name, "IsReady")) return Value::Bool(d.ready);
        if (Is(name, "DriveType")) return Value(d.type);
        if (Is(name, "ShareName")) return Value(std::string());
        bool ask = Is(name, "FreeSpace") || Is(name, "AvailableSpace") || Is(name, "TotalSize") ||
                   Is(name, "FileSystem") || Is(name, "VolumeName") || Is(name, "SerialNumber") ||
                   Is(name, "RootFolder");
        if (ask && !d.ready) Raise(71);
        if (Is(name, "FreeSpace") || Is(name, "AvailableSpace")) return Value(d.freeBytes);
        if (Is(name, "TotalSize")) return Value(d.totalBytes);
        if (Is(name, "FileSystem")) return Value(d.fileSystem);
        if (Is(name, "VolumeName")) return Value(d.volumeName);
        if (Is(name, "SerialNumber")) return Value(static_cast<int32_t>(d.serial));
        if (Is(name, "RootFolder")) return Value(NewFolder(m_, path + "\\"));
        return vbs::Object::Get(name, args);
    }

  private:
    std::shared_ptr<Machine> m_;
    char letter_;
};

class DrivesObject : public vbs::Object {
  public:
    explicit DrivesObject(std::shared_ptr<Machine> m) : m_(std::move(m)) {}
    std::string TypeName() const override { return "Drives"; }
    Value Get(std::string_view name, Args args) override {
        if (Is(name, "Count")) return Value(3);
        if (Is(name, "Item") || Is(name, "")) {
            NeedArgs(args, 1, 1);
            std::string s = StrArg(args, 0);
            if (s.empty() || !m_->files().Drive(s[0])) Raise(68);
            return Value(NewDrive(m_, static_cast<char>(s[0] & ~0x20)));
        }
        return vbs::Object::Get(name, args);
    }
    bool Enumerate(std::vector<Value>& items) override {
        items.push_back(Value(NewDrive(m_, 'A')));
        items.push_back(Value(NewDrive(m_, 'C')));
        items.push_back(Value(NewDrive(m_, 'D')));
        return true;
    }

  private:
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
