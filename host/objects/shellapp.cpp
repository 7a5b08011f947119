// Shell.Application: the shell's folders by special-folder number or path (Folder, FolderItem,
// FolderItems), RefreshMenu and ShellExecute through the desktop side.
#include "objutil.h"

namespace machine {

namespace {

using namespace obj;

const char* kMyComputer = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

// Special folder numbers (CSIDL) of Windows ME with the registry value or the fixed path
// that gives them.
struct Csidl {
    int id;
    const char* shellFolder; // user's Shell Folders value, or nullptr
    const char* path;        // fixed path when shellFolder is nullptr
};
const Csidl kCsidl[] = {
    {0x00, "Desktop", nullptr},
    {0x02, "Programs", nullptr},
    {0x05, "Personal", nullptr},
    {0x06, "Favorites", nullptr},
    {0x07, "Startup", nullptr},
    {0x08, "Recent", nullptr},
    {0x09, "SendTo", nullptr},
    {0x0B, "Start Menu", nullptr},
    {0x10, "Desktop", nullptr},
    {0x13, "NetHood", nullptr},
    {0x14, "Fonts", nullptr},
    {0x15, "Templates", nullptr},
    {0x1A, "AppData", nullptr},
    {0x1B, "PrintHood", nullptr},
    {0x20, "Cache", nullptr},
    {0x21, "Cookies", nullptr},
    {0x22, "History", nullptr},
    {0x24, nullptr, "C:\\WINDOWS"},
    {0x25, nullptr, "C:\\WINDOWS\\SYSTEM"},
    {0x26, nullptr, nullptr}, // Program Files: below
    {0x27, "My Pictures", nullptr},
    {0x2B, nullptr, "C:\\Program Files\\Common Files"},
};

std::string CsidlPath(Machine& m, int id) {
    for (const Csidl& c : kCsidl) {
        if (c.id != id) continue;
        if (id == 0x26) {
            auto v = Guard([&] {
                return m.registry().Read("HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                                         "ProgramFilesDir");
            });
            return v ? v->AsString() : Machine::kProgramFiles;
        }
        if (c.path) return c.path;
        auto v = Guard([&] {
            return m.registry().Read(
                "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                c.shellFolder);
        });
        return v ? v->AsString() : "";
    }
    return "";
}

std::shared_ptr<vbs::Object> NewShellFolder(std::shared_ptr<Machine> m, const std::string& path);

class FolderItem : public vbs::Object {
  public:
    FolderItem(std::shared_ptr<Machine> m, FileInfo f) : m_(std::move(m)), f_(std::move(f)) {}
    std::string TypeName() const override { return "FolderItem"; }
    Value Get(std::string_view name, Args args) override {
        if (Is(name, "Path") || Is(name, "")) return Value(f_.path);
        if (Is(name, "Name")) return Value(f_.name.empty() ? f_.path : f_.name);
        if (Is(name, "IsFolder")) return Value::Bool(f_.isFolder);
        if (Is(name, "IsFileSystem")) return Value::Bool(true);
        if (Is(name, "IsLink")) return Value::Bool(TypeOf(*m_, f_) == "Shortcut");
        if (Is(name, "Type")) return Value(TypeOf(*m_, f_));
        if (Is(name, "Size")) return Value(static_cast<double>(f_.size));
        if (Is(name, "ModifyDate")) return Value::Date(f_.modified);
        if (Is(name, "GetFolder")) {
            if (!f_.isFolder) Raise(70);
            return Value(NewShellFolder(m_, f_.path));
        }
        return vbs::Object::Get(name, args);
    }

  private:
    std::shared_ptr<Machine> m_;
    FileInfo f_;
};

class FolderItems : public vbs::Object {
  public:
    FolderItems(std::shared_ptr<Machine> m, std::vector<FileInfo> items)
        : m_(std::move(m)), items_(std::move(items)) {}
    std::string TypeName() const override { return "FolderItems"; }
    Value Get(std::string_view name, Args args) override {
        if (Is(name, "Count")) return Value(static_cast<int32_t>(items_.size()));
        if (Is(name, "Item") || Is(name, "")) {
            NeedArgs(args, 0, 1);
            if (Given(args, 0) && args[0].isString()) {
                for (const FileInfo& f : items_)
                    if (vbs::SameName(f.name, args[0].str()))
                        return Value(std::make_shared<FolderItem>(m_, f));
                return Value::Nothing();
            }
            int32_t i = LongArg(args, 0, 0);
            if (i < 0 || i >= static_cast<int32_t>(items_.size())) return Value::Nothing();
            return Value(std::make_shared<FolderItem>(m_, items_[static_cast<size_t>(i)]));
        }
        return vbs::Object::Get(name, args);
    }
    bool Enumerate(std::vector<Value>& out) override {
        for (const FileInfo& f : items_) out.push_back(Value(std::make_shared<FolderItem>(m_, f)));
        return true;
    }

  private:
    std::shared_ptr<Machine> m_;
    std::vector<FileInfo> items_;
};

class ShellFolder : public vbs::Object {
  public:
    ShellFolder(std::shared_ptr<Machine> m, FileInfo f) : m_(std::move(m)), f_(std::move(f)) {}
    std::string TypeName() const override { return "Folder"; }
    Value Get(std::string_view name, Args args) override {
        FileSystem& fs = m_->files();
        if (Is(name, "Title") || Is(name, ""))
            return Value(f_.name.empty() ? f_.path.substr(0, 2) : f_.name);
        if (Is(name, "Self")) return Value(std::make_shared<FolderItem>(m_, f_));
        if (Is(name, "Items"))
            return Value(
                std::make_shared<FolderItems>(m_, Guard([&] { return fs.List(f_.path); })));
        if (Is(name, "ParseName")) {
            NeedArgs(args, 1, 1);
            std::string child = f_.path + (f_.path.back() == '\\' ? "" : "\\") + StrArg(args, 0);
            auto f = Guard([&] { return fs.Stat(child); });
            return f ? Value(std::make_shared<FolderItem>(m_, *f)) : Value::Nothing();
        }
        if (Is(name, "ParentFolder")) {
            size_t slash = f_.path.rfind('\\');
            // A drive's root has no parent here (no My Computer): 70, as the folder view's
            // own folders answer.
            if (f_.path.size() <= 3) Raise(70);
            return Value(
                NewShellFolder(m_, slash == 2 ? f_.path.substr(0, 3) : f_.path.substr(0, slash)));
        }
        if (Is(name, "NewFolder")) {
            NeedArgs(args, 1, 2);
            std::string child = f_.path + (f_.path.back() == '\\' ? "" : "\\") + StrArg(args, 0);
            Guard([&] { fs.CreateFolder(child); });
            return Value();
        }
        return vbs::Object::Get(name, args);
    }

  private:
    std::shared_ptr<Machine> m_;
    FileInfo f_;
};

std::shared_ptr<vbs::Object> NewShellFolder(std::shared_ptr<Machine> m, const std::string& path) {
    std::optional<FileInfo> f;
    try {
        f = m->files().Stat(path);
    } catch (const Error&) {
    }
    if (!f || !f->isFolder) return nullptr;
    return std::make_shared<ShellFolder>(std::move(m), *f);
}

class ShellApplication : public vbs::Object {
  public:
    ShellApplication(std::shared_ptr<Machine> m, std::shared_ptr<ShellUi> ui)
        : m_(std::move(m)), ui_(std::move(ui)) {}
    std::string TypeName() const override { return "IShellDispatch2"; }
    Value Get(std::string_view name, Args args) override {
        if (Is(name, "NameSpace")) {
            NeedArgs(args, 1, 1);
            // A folder that the shell does not know gives Nothing, not an error.
            std::string path =
                args[0].isString() ? args[0].str() : CsidlPath(*m_, args[0].toLong());
            if (path.empty() || path == kMyComputer) return Value::Nothing();
            return Value(NewShellFolder(m_, path));
        }
        if (Is(name, "RefreshMenu")) {
            ui_->RefreshMenu();
            return Value();
        }
        if (Is(name, "ShellExecute")) {
            NeedArgs(args, 1, 5);
            std::string command = StrArg(args, 0);
            std::string params = StrArg(args, 1);
            if (!params.empty()) command += " " + params;
            ui_->Run(command, LongArg(args, 4, 1), false);
            return Value();
        }
        return vbs::Object::Get(name, args);
    }

  private:
    std::shared_ptr<Machine> m_;
    std::shared_ptr<ShellUi> ui_;
};

} // namespace

std::shared_ptr<vbs::Object> NewShellApplication(std::shared_ptr<Machine> m,
                                                 std::shared_ptr<ShellUi> ui) {
    if (!ui) ui = std::make_shared<ShellUi>();
    return std::make_shared<ShellApplication>(std::move(m), std::move(ui));
}

} // namespace machine
