// WScript.Shell: the registry, special folders, Run and Popup through the desktop side,
// environment strings and shortcuts.
#include <cstring>

#include "codepage.h"
#include "objutil.h"

namespace machine {

namespace obj {
std::shared_ptr<vbs::Object> NewShortcut(std::shared_ptr<Machine> m, const std::string& path);
}

namespace {

using namespace obj;

const int32_t kNoRegValue = -2147024894; // 0x80070002

// Where each special folder's path comes from: a value of the user's or the common
// "Shell Folders" key.
struct Special {
    const char* name;
    bool common;
    const char* value;
};
const Special kSpecial[] = {
    {"AllUsersDesktop", true, "Common Desktop"},
    {"AllUsersStartMenu", true, "Common Start Menu"},
    {"AllUsersPrograms", true, "Common Programs"},
    {"AllUsersStartup", true, "Common Startup"},
    {"Desktop", false, "Desktop"},
    {"Favorites", false, "Favorites"},
    {"Fonts", false, "Fonts"},
    {"MyDocuments", false, "Personal"},
    {"NetHood", false, "NetHood"},
    {"PrintHood", false, "PrintHood"},
    {"Programs", false, "Programs"},
    {"Recent", false, "Recent"},
    {"SendTo", false, "SendTo"},
    {"StartMenu", false, "Start Menu"},
    {"Startup", false, "Startup"},
    {"Templates", false, "Templates"},
};

std::string SpecialPath(Machine& m, const Special& s) {
    const char* key =
        s.common ? "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\explorer\\Shell Folders"
                 : "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    auto v = Guard([&] { return m.registry().Read(key, s.value); });
    return v ? v->AsString() : "";
}

// WshShell.SpecialFolders without an argument: the collection of all of them.
class SpecialFolders : public WithMembers<SpecialFolders> {
  public:
    explicit SpecialFolders(std::shared_ptr<Machine> m) : m_(std::move(m)) {}
    std::string TypeName() const override { return "IWshCollection"; }

    static const MemberTable<SpecialFolders>& Table() {
        static const MemberTable<SpecialFolders> table = {
            {"", &SpecialFolders::Item},
            {"Item", &SpecialFolders::Item},
            {"Count", &SpecialFolders::Count},
            {"length", &SpecialFolders::Count},
        };
        return table;
    }
    Value Item(Args args) {
        NeedArgs(args, 1, 1);
        if (args[0].isString()) return Value(Lookup(*m_, args[0].str()));
        int32_t i = args[0].toLong();
        if (i < 0 || i >= static_cast<int32_t>(std::size(kSpecial))) Raise(9);
        return Value(SpecialPath(*m_, kSpecial[i]));
    }
    Value Count(Args) { return Value(static_cast<int32_t>(std::size(kSpecial))); }
    bool Enumerate(std::vector<Value>& items) override {
        for (const Special& s : kSpecial) items.push_back(Value(SpecialPath(*m_, s)));
        return true;
    }
    static std::string Lookup(Machine& m, const std::string& name) {
        for (const Special& s : kSpecial)
            if (Is(name, s.name)) return SpecialPath(m, s);
        return ""; // an unknown name gives an empty path
    }

  private:
    std::shared_ptr<Machine> m_;
};

// "HKCU\Software\X\Name" into key and value name; a trailing "\" names the default value.
void SplitRegPath(const std::string& path, std::string& key, std::string& name,
                  const char* source) {
    size_t slash = path.rfind('\\');
    if (slash == std::string::npos)
        Raise(kNoRegValue, "Invalid root in registry key \"" + path + "\".", source);
    key = path.substr(0, slash);
    name = path.substr(slash + 1);
}

class WshShell : public WithMembers<WshShell> {
  public:
    WshShell(std::shared_ptr<Machine> m, std::shared_ptr<ShellUi> ui)
        : m_(std::move(m)), ui_(std::move(ui)) {}
    std::string TypeName() const override { return "IWshShell3"; }

    static const MemberTable<WshShell>& Table() {
        static const MemberTable<WshShell> table = {
            {"RegRead", &WshShell::RegRead},
            {"RegWrite", &WshShell::RegWrite},
            {"RegDelete", &WshShell::RegDelete},
            {"SpecialFolders", &WshShell::SpecialFoldersOf},
            {"Run", &WshShell::Run},
            {"Popup", &WshShell::Popup},
            {"CreateShortcut", &WshShell::CreateShortcut},
            {"ExpandEnvironmentStrings", &WshShell::ExpandEnvironmentStrings},
            {"CurrentDirectory", &WshShell::CurrentDirectory},
        };
        return table;
    }

  private:
    Value SpecialFoldersOf(Args args) {
        if (!Given(args, 0)) return Value(std::make_shared<SpecialFolders>(m_));
        NeedArgs(args, 1, 1);
        if (!args[0].isString()) return SpecialFolders(m_).Item(args);
        return Value(SpecialFolders::Lookup(*m_, args[0].str()));
    }
    Value Run(Args args) {
        NeedArgs(args, 1, 3);
        return Value(ui_->Run(StrArg(args, 0), LongArg(args, 1, 1), BoolArg(args, 2, false)));
    }
    Value Popup(Args args) {
        NeedArgs(args, 1, 4);
        return Value(ui_->Popup(StrArg(args, 0), LongArg(args, 1, 0),
                                StrArg(args, 2, "Windows Script Host"), LongArg(args, 3, 0)));
    }
    Value CreateShortcut(Args args) {
        NeedArgs(args, 1, 1);
        return Value(NewShortcut(m_, StrArg(args, 0)));
    }
    Value ExpandEnvironmentStrings(Args args) {
        NeedArgs(args, 1, 1);
        return Value(Expand(StrArg(args, 0)));
    }
    Value CurrentDirectory(Args) { return Value(std::string(Machine::kWindows)); }

    Value RegRead(Args args) {
        NeedArgs(args, 1, 1);
        std::string path = StrArg(args, 0), key, valueName;
        SplitRegPath(path, key, valueName, "WshShell.RegRead");
        std::optional<RegValue> v;
        try {
            v = m_->registry().Read(key, valueName);
        } catch (const Error& e) {
            if (e.code == Err::InvalidRoot)
                Raise(kNoRegValue, "Invalid root in registry key \"" + path + "\".",
                      "WshShell.RegRead");
            Raise(e);
        }
        if (!v)
            Raise(kNoRegValue, "Unable to open registry key \"" + path + "\" for reading.",
                  "WshShell.RegRead");
        switch (v->type) {
        case kRegSz:
        case kRegExpandSz:
            return Value(v->AsString());
        case kRegDword:
            return Value(static_cast<int32_t>(v->AsDword()));
        case kRegMultiSz: {
            std::vector<Value> items;
            for (auto& s : v->AsMultiString()) items.push_back(Value(s));
            return Value::FromArray(std::make_shared<vbs::Array>(std::move(items)));
        }
        default: { // REG_BINARY and the rest: an array of bytes
            std::vector<Value> items;
            for (unsigned char c : v->data) items.push_back(Value::Byte(c));
            return Value::FromArray(std::make_shared<vbs::Array>(std::move(items)));
        }
        }
    }

    Value RegWrite(Args args) {
        NeedArgs(args, 2, 3);
        std::string path = StrArg(args, 0), key, valueName;
        std::string type = Fold(StrArg(args, 2, "REG_SZ"));
        RegValue v;
        if (type == "REG_SZ")
            v = RegValue::String(args[1].toString());
        else if (type == "REG_EXPAND_SZ")
            v = RegValue::String(args[1].toString(), kRegExpandSz);
        else if (type == "REG_DWORD")
            v = RegValue::Dword(static_cast<uint32_t>(args[1].toLong()));
        // The integer's four bytes, as a DWORD lies in memory.
        else if (type == "REG_BINARY")
            v = RegValue::Dword(static_cast<uint32_t>(args[1].toLong())), v.type = kRegBinary;
        else
            Raise(5, "Invalid procedure call or argument", "WshShell.RegWrite");
        SplitRegPath(path, key, valueName, "WshShell.RegWrite");
        try {
            m_->registry().Write(key, valueName, v);
        } catch (const Error& e) {
            if (e.code == Err::InvalidRoot)
                Raise(kNoRegValue, "Invalid root in registry key \"" + path + "\".",
                      "WshShell.RegWrite");
            Raise(e);
        }
        return Value();
    }

    Value RegDelete(Args args) {
        NeedArgs(args, 1, 1);
        std::string path = StrArg(args, 0), key, valueName;
        SplitRegPath(path, key, valueName, "WshShell.RegDelete");
        bool done = false;
        try {
            done = valueName.empty() ? m_->registry().DeleteKey(key)
                                     : m_->registry().DeleteValue(key, valueName);
        } catch (const Error& e) {
            if (e.code != Err::InvalidRoot) Raise(e);
        }
        if (!done)
            Raise(kNoRegValue, "Unable to remove registry key \"" + path + "\".",
                  "WshShell.RegDelete");
        return Value();
    }

    std::string Expand(const std::string& s) {
        static const char* kVars[][2] = {
            {"WINDIR", "C:\\WINDOWS"},
            {"WINBOOTDIR", "C:\\WINDOWS"},
            {"TEMP", "C:\\WINDOWS\\TEMP"},
            {"TMP", "C:\\WINDOWS\\TEMP"},
            {"COMSPEC", "C:\\WINDOWS\\COMMAND.COM"},
            {"PATH", "C:\\WINDOWS;C:\\WINDOWS\\COMMAND"},
            {"PROMPT", "$p$g"},
        };
        std::string out;
        size_t i = 0;
        while (i < s.size()) {
            size_t a = s.find('%', i);
            size_t b = a == std::string::npos ? a : s.find('%', a + 1);
            if (b == std::string::npos) break;
            out += s.substr(i, a - i);
            std::string var = s.substr(a + 1, b - a - 1);
            const char* found = nullptr;
            for (auto& kv : kVars)
                if (SameText(var, kv[0])) found = kv[1];
            if (found) {
                out += found;
                i = b + 1;
            } else {
                out += s.substr(a, b - a);
                i = b; // the closing % may open the next name
            }
        }
        return out + s.substr(i);
    }

    std::shared_ptr<Machine> m_;
    std::shared_ptr<ShellUi> ui_;
};

} // namespace

std::shared_ptr<vbs::Object> NewWshShell(std::shared_ptr<Machine> m, std::shared_ptr<ShellUi> ui) {
    if (!ui) ui = std::make_shared<ShellUi>();
    return std::make_shared<WshShell>(std::move(m), std::move(ui));
}

} // namespace machine
