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

class FolderItem : public WithMembers<FolderItem> {
  public:
    FolderItem(std::shared_ptr<Machine> m, FileInfo f) : m_(std::move(m)), f_(std::move(f)) {}
    std::string TypeName() const override { return "FolderItem"; }

    static const MemberTable<FolderItem>& Table() {
        static const MemberTable<FolderItem> table = {
            {"", &FolderItem::Path},
            {"Path", &FolderItem::Path},
            {"Name", &FolderItem::Name},
            {"IsFolder", &FolderItem::IsFolder},
            {"IsFileSystem", &FolderItem::IsFileSystem},
            {"IsLink", &FolderItem::IsLink},
            {"Type", &FolderItem::Type},
            {"Size", &FolderItem::Size},
            {"ModifyDate", &FolderItem::ModifyDate},
            {"GetFolder", &FolderItem::GetFolder},
        };
        return table;
    }

  private:
    Value Path(Args) { return Value(f_.path); }
    Value Name(Args) { return Value(f_.name.empty() ? f_.path : f_.name); }
    Value IsFolder(Args) { return Value::Bool(f_.isFolder); }
    Value IsFileSystem(Args) { return Value::Bool(true); }
    Value IsLink(Args) { return Value::Bool(TypeOf(*m_, f_) == "Shortcut"); }
    Value Type(Args) { return Value(TypeOf(*m_, f_)); }
    Value Size(Args) { return Value(static_cast<double>(f_.size)); }
    Value ModifyDate(Args) { return Value::Date(f_.modified); }
    Value GetFolder(Args) {
        if (!f_.isFolder) Raise(70);
        return Value(NewShellFolder(m_, f_.path));
    }

    std::shared_ptr<Machine> m_;
    FileInfo f_;
};

class FolderItems : public WithMembers<FolderItems> {
  public:
    FolderItems(std::shared_ptr<Machine> m, std::vector<FileInfo> items)
        : m_(std::move(m)), items_(std::move(items)) {}
    std::string TypeName() const override { return "FolderItems"; }

    static const MemberTable<FolderItems>& Table() {
        static const MemberTable<FolderItems> table = {
            {"", &FolderItems::Item},
            {"Item", &FolderItems::Item},
            {"Count", &FolderItems::Count},
        };
        return table;
    }
    bool Enumerate(std::vector<Value>& out) override {
        for (const FileInfo& f : items_) out.push_back(Value(std::make_shared<FolderItem>(m_, f)));
        return true;
    }

  private:
    Value Count(Args) { return Value(static_cast<int32_t>(items_.size())); }
    Value Item(Args args) {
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

    std::shared_ptr<Machine> m_;
    std::vector<FileInfo> items_;
};

class ShellFolder : public WithMembers<ShellFolder> {
  public:
    ShellFolder(std::shared_ptr<Machine> m, FileInfo f) : m_(std::move(m)), f_(std::move(f)) {}
    std::string TypeName() const override { return "Folder"; }

    static const MemberTable<ShellFolder>& Table() {
        static const MemberTable<ShellFolder> table = {
            {"", &ShellFolder::Title},
            {"Title", &ShellFolder::Title},
            {"Self", &ShellFolder::Self},
            {"Items", &ShellFolder::Items},
            {"ParseName", &ShellFolder::ParseName},
            {"ParentFolder", &ShellFolder::ParentFolder},
            {"NewFolder", &ShellFolder::NewFolder},
        };
        return table;
    }

  private:
    Value Title(Args) { return Value(f_.name.empty() ? f_.path.substr(0, 2) : f_.name); }
    Value Self(Args) { return Value(std::make_shared<FolderItem>(m_, f_)); }
    Value Items(Args) {
        return Value(
            std::make_shared<FolderItems>(m_, Guard([&] { return m_->files().List(f_.path); })));
    }
    std::string Child(Args args) {
        return f_.path + (f_.path.back() == '\\' ? "" : "\\") + StrArg(args, 0);
    }
    Value ParseName(Args args) {
        NeedArgs(args, 1, 1);
        std::string child = Child(args);
        auto f = Guard([&] { return m_->files().Stat(child); });
        return f ? Value(std::make_shared<FolderItem>(m_, *f)) : Value::Nothing();
    }
    Value ParentFolder(Args) {
        size_t slash = f_.path.rfind('\\');
        // A drive's root has no parent here (no My Computer): 70, as the folder view's
        // own folders answer.
        if (f_.path.size() <= 3) Raise(70);
        return Value(
            NewShellFolder(m_, slash == 2 ? f_.path.substr(0, 3) : f_.path.substr(0, slash)));
    }
    Value NewFolder(Args args) {
        NeedArgs(args, 1, 2);
        std::string child = Child(args);
        Guard([&] { m_->files().CreateFolder(child); });
        return Value();
    }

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

class ShellApplication : public WithMembers<ShellApplication> {
  public:
    ShellApplication(std::shared_ptr<Machine> m, std::shared_ptr<ShellUi> ui)
        : m_(std::move(m)), ui_(std::move(ui)) {}
    std::string TypeName() const override { return "IShellDispatch2"; }

    static const MemberTable<ShellApplication>& Table() {
        static const MemberTable<ShellApplication> table = {
            {"NameSpace", &ShellApplication::NameSpace},
            {"RefreshMenu", &ShellApplication::RefreshMenu},
            {"ShellExecute", &ShellApplication::ShellExecute},
        };
        return table;
    }

  private:
    Value NameSpace(Args args) {
        NeedArgs(args, 1, 1);
        // A folder that the shell does not know gives Nothing, not an error.
        std::string path = args[0].isString() ? args[0].str() : CsidlPath(*m_, args[0].toLong());
        if (path.empty() || path == kMyComputer) return Value::Nothing();
        return Value(NewShellFolder(m_, path));
    }
    Value RefreshMenu(Args) {
        ui_->RefreshMenu();
        return Value();
    }
    Value ShellExecute(Args args) {
        NeedArgs(args, 1, 5);
        std::string command = StrArg(args, 0);
        std::string params = StrArg(args, 1);
        if (!params.empty()) command += " " + params;
        ui_->Run(command, LongArg(args, 4, 1), false);
        return Value();
    }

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
