// The three scripting objects on a fresh machine, called through the engine's object
// interface as a script calls them.
#include <fstream>

#include <gtest/gtest.h>

#include "machine/shelllink.h"
#include "objects/objects.h"
#include "tempdir.h"

using namespace machine;
using vbs::Value;

namespace {

Value Call(const std::shared_ptr<vbs::Object>& o, const char* name, std::vector<Value> args = {}) {
    std::vector<Value*> ptrs;
    for (auto& v : args) ptrs.push_back(&v);
    return o->Get(name, vbs::Args(ptrs.data(), ptrs.size()));
}

void Let(const std::shared_ptr<vbs::Object>& o, const char* name, Value v) {
    o->Let(name, vbs::Args(), v);
}

std::shared_ptr<vbs::Object> Obj(const Value& v) {
    return v.object();
}

// The error number a call raises, 0 when it raises none.
int32_t ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vbs::ScriptError& e) {
        return e.number;
    }
    return 0;
}

struct Objects : ::testing::Test {
    TempDir dir;
    std::shared_ptr<Machine> m = Machine::Open(dir / "machine");
    std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();
    vbs::ObjectFactory factory;
    std::shared_ptr<vbs::Object> shell, fso, app;
    void SetUp() override {
        RegisterObjects(factory, m, ui);
        shell = factory.Create("WScript.Shell");
        fso = factory.Create("Scripting.FileSystemObject");
        app = factory.Create("Shell.Application");
    }
    std::string Read(const std::string& path) { return Call(shell, "RegRead", {path}).toString(); }
};

const int32_t kNoRegValue = -2147024894;

} // namespace

TEST_F(Objects, AreCreatedByTheirNames) {
    for (const char* id : {"WScript.Shell", "Wscript.shell", "wscript.shell",
                           "Scripting.FileSystemObject", "Shell.Application"})
        EXPECT_TRUE(factory.Create(id)) << id;
    EXPECT_EQ(shell->TypeName(), "IWshShell3");
    EXPECT_EQ(fso->TypeName(), "FileSystemObject");
    EXPECT_FALSE(factory.Create("Scripting.Dictionary.Nope"));
}

TEST_F(Objects, TheFreshMachineLooksLikeWindowsMe) {
    EXPECT_EQ(
        Read("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\ProgramFilesDir"),
        "C:\\Program Files");
    const char* views =
        "\\shellex\\ExtShellFolderViews\\{5984FFE0-28D4-11CF-AE66-08002B2E1262}\\PersistMoniker";
    EXPECT_EQ(Read(std::string("HKCR\\Directory") + views), "file://%webdir%\\Folder.htt");
    EXPECT_EQ(Read(std::string("HKCR\\CLSID\\{20D04FE0-3AEA-1069-A2D8-08002B30309D}") + views),
              "file://%webdir%\\Folder.htt");
    EXPECT_EQ(Read(std::string("HKCR\\SysRootFolder") + views), "file://%webdir%\\SysRoot.htt");
    EXPECT_NE(Read("HKEY_CLASSES_ROOT\\CLSID\\{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\infotip"),
              "");
    EXPECT_NE(Read("HKEY_CLASSES_ROOT\\CLSID\\{450D8FBA-AD25-11D0-98A8-0800361B1103}\\infotip"),
              "");
    EXPECT_EQ(
        Read("HKCU\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\Cache"),
        "C:\\WINDOWS\\Temporary Internet Files");
    EXPECT_EQ(Call(shell, "RegRead",
                   {"HKCU\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet "
                    "Settings\\Zones\\0\\1201"})
                  .lng(),
              1);
    for (const char* ext :
         {".txt", ".htm", ".html", ".bmp", ".gif", ".jpg", ".zip", ".cab", ".lnk", ".pif", ".exe",
          ".ini", ".mp3", ".wav", ".mid", ".avi", ".mpg", ".doc"}) {
        std::string cls = Read(std::string("HKCR\\") + ext + "\\");
        EXPECT_NE(Read("HKCR\\" + cls + "\\"), "") << ext;
        if (std::string(ext) != ".lnk") {
            EXPECT_NE(Read("HKCR\\" + cls + "\\shell\\open\\command\\"), "") << ext;
        }
    }
    for (const char* folder : {"C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM", "C:\\Program Files"}) {
        auto ini = Obj(Call(fso, "GetFile", {std::string(folder) + "\\desktop.ini"}));
        EXPECT_EQ(Call(ini, "Attributes").lng() & 6, 6) << folder;
    }
    for (const char* f : {"Folder.htt", "SysRoot.htt", "Wvleft.bmp"})
        EXPECT_TRUE(Call(fso, "FileExists", {std::string("C:\\WINDOWS\\Web\\") + f}).boolean())
            << f;
    EXPECT_TRUE(Call(Obj(Call(fso, "GetDrive", {"C:"})), "IsReady").boolean());
    EXPECT_FALSE(Call(Obj(Call(fso, "GetDrive", {"A:"})), "IsReady").boolean());
}

TEST_F(Objects, ShellRegistryOperations) {
    struct Case {
        const char* path;
        Value data;
        const char* type; // nullptr: none given
        const char* readAs;
        Value want;
    } cases[] = {
        {"HKEY_CURRENT_USER\\Software\\Tolvane\\FolderHtt\\", "Version 1.3", nullptr,
         "HKCU\\Software\\Tolvane\\FolderHtt\\", "Version 1.3"},
        {"HKCU\\Software\\Tolvane\\FolderHtt\\AutoSize", "Yes", nullptr,
         "hkey_current_user\\software\\tolvane\\folderhtt\\autosize", "Yes"},
        {"HKCU\\Software\\Tolvane\\FolderHtt\\FolderMRUMax", 20, nullptr,
         "HKCU\\Software\\Tolvane\\FolderHtt\\FolderMRUMax", "20"},
        {"HKCU\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Zones\\0\\1201", 0,
         "REG_DWORD",
         "HKCU\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Zones\\0\\1201",
         0},
        {"HKCR\\Directory\\ShellEx\\ExtShellFolderViews\\{5984FFE0-28D4-11CF-AE66-08002B2E1262}"
         "\\PersistMoniker",
         "file://%webdir%\\Calyra.htt", "REG_SZ",
         "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Directory\\shellex\\ExtShellFolderViews\\{"
         "5984FFE0-28D4-11CF-AE66-08002B2E1262}\\PersistMoniker",
         "file://%webdir%\\Calyra.htt"},
    };
    for (auto& c : cases) {
        std::vector<Value> args = {c.path, c.data};
        if (c.type) args.push_back(c.type);
        Call(shell, "RegWrite", args);
        Value got = Call(shell, "RegRead", {c.readAs});
        EXPECT_EQ(got.type(), c.want.type()) << c.path;
        EXPECT_EQ(got.toString(), c.want.toString()) << c.path;
    }
    Call(shell, "RegWrite", {"HKCU\\Order\\order", 0, "REG_BINARY"});
    Value bin = Call(shell, "RegRead", {"HKCU\\Order\\order"});
    ASSERT_TRUE(bin.isArray());
    EXPECT_EQ(bin.array()->size(), 4u);
    EXPECT_EQ(bin.array()->at(0).type(), vbs::Type::Byte);

    struct Fail {
        const char* op;
        std::vector<Value> args;
        int32_t want;
    } fails[] = {
        {"RegRead", {"HKCU\\Software\\Tolvane\\FolderHtt\\Missing"}, kNoRegValue},
        {"RegRead", {"HKCU\\Software\\NoSuchKey\\Value"}, kNoRegValue},
        {"RegRead", {"HKCU\\Software\\Tolvane\\"}, kNoRegValue}, // a key without a default value
        {"RegRead", {"HKXY\\Software\\x"}, kNoRegValue},
        {"RegRead", {"NoBackslash"}, kNoRegValue},
        {"RegDelete", {"HKCU\\Software\\NoSuchKey\\"}, kNoRegValue},
        {"RegDelete", {"HKCU\\Software\\Tolvane\\FolderHtt\\NoValue"}, kNoRegValue},
        {"RegWrite", {"HKCU\\x\\y", "v", "REG_MULTI_SZ"}, 5},
        {"RegWrite", {"HKCU\\x\\y", "abc", "REG_DWORD"}, 13},
        {"RegRead", {}, 450},
    };
    for (auto& f : fails)
        EXPECT_EQ(ErrorOf([&] { Call(shell, f.op, f.args); }), f.want)
            << f.op << " " << (f.args.empty() ? "" : f.args[0].toString());

    Call(shell, "RegWrite", {"HKCU\\Software\\Tolvane\\FolderHtt\\Sub\\x", "1"});
    Call(shell, "RegDelete", {"HKEY_CURRENT_USER\\Software\\Tolvane\\FolderHtt\\"});
    EXPECT_EQ(ErrorOf([&] { Read("HKCU\\Software\\Tolvane\\FolderHtt\\AutoSize"); }), kNoRegValue);
    EXPECT_TRUE(m->registry().KeyExists("HKCU\\Software\\Tolvane"));
    EXPECT_EQ(ErrorOf([&] {
                  Call(shell, "RegDelete", {"HKEY_CURRENT_USER\\Software\\Tolvane\\FolderHtt\\"});
              }),
              kNoRegValue);
    Call(shell, "RegDelete", {"HKCU\\Order\\order"});
    EXPECT_TRUE(m->registry().KeyExists("HKCU\\Order"));
    EXPECT_FALSE(m->registry().Read("HKCU\\Order", "order"));
}

TEST_F(Objects, SpecialFoldersRunAndPopup) {
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {
        {"StartMenu", "C:\\WINDOWS\\Start Menu"},
        {"Programs", "C:\\WINDOWS\\Start Menu\\Programs"},
        {"Startup", "C:\\WINDOWS\\Start Menu\\Programs\\StartUp"},
        {"Sendto", "C:\\WINDOWS\\SendTo"},
        {"Favorites", "C:\\WINDOWS\\Favorites"},
        {"Fonts", "C:\\WINDOWS\\Fonts"},
        {"Recent", "C:\\WINDOWS\\Recent"},
        {"NoSuchFolder", ""},
    };
    for (auto& c : cases) {
        EXPECT_EQ(Call(shell, "SpecialFolders", {c.name}).toString(), c.path) << c.name;
        if (*c.path) {
            EXPECT_TRUE(Call(fso, "FolderExists", {c.path}).boolean()) << c.path;
        }
    }
    EXPECT_EQ(
        Call(shell, "Run", {"rundll32.exe shell32.dll,SHExitWindowsEx  2", 7, Value::Bool(false)})
            .lng(),
        0);
    ASSERT_EQ(ui->runs.size(), 1u);
    EXPECT_EQ(ui->runs[0].command, "rundll32.exe shell32.dll,SHExitWindowsEx  2");
    EXPECT_EQ(ui->runs[0].windowStyle, 7);
    EXPECT_FALSE(ui->runs[0].wait);
    EXPECT_EQ(
        Call(shell, "Popup", {"Restarting Windows.", 5, "Calyra's Webview Installation", 64}).lng(),
        -1);
    ui->popupAnswer = 1;
    EXPECT_EQ(Call(shell, "Popup", {"Hello"}).lng(), 1);
    ASSERT_EQ(ui->popups.size(), 2u);
    EXPECT_EQ(ui->popups[0].seconds, 5);
    EXPECT_EQ(ui->popups[0].type, 64);
    EXPECT_EQ(ui->popups[1].title, "Windows Script Host");
}

TEST_F(Objects, ShortcutsAreRealShellLinks) {
    std::string menu = Call(shell, "SpecialFolders", {"StartMenu"}).toString();
    Call(fso, "CreateFolder", {menu + "\\Recent Folders"});
    std::string lnk = menu + "\\Recent Folders\\Program Files.lnk";
    auto sc = Obj(Call(shell, "CreateShortcut", {lnk}));
    EXPECT_EQ(Call(sc, "TargetPath").toString(), "");
    Let(sc, "TargetPath", "C:\\Program Files");
    Call(sc, "Save");
    ShellLink l;
    ASSERT_TRUE(ReadShellLink(m->files().ReadFile(lnk), l));
    EXPECT_EQ(l.targetPath, "C:\\Program Files");
    EXPECT_EQ(l.targetAttributes & kDirectory, kDirectory);
    auto again = Obj(Call(shell, "CreateShortcut", {lnk}));
    EXPECT_EQ(Call(again, "TargetPath").toString(), "C:\\Program Files");
    EXPECT_EQ(Call(Obj(Call(fso, "GetFile", {lnk})), "Type").toString(), "Shortcut");

    auto url = Obj(Call(shell, "CreateShortcut", {"C:\\WINDOWS\\Favorites\\Home.URL"}));
    Let(url, "TargetPath", "http://example.com/");
    Call(url, "Save");
    EXPECT_EQ(
        Call(Obj(Call(shell, "CreateShortcut", {"C:\\WINDOWS\\Favorites\\home.url"})), "TargetPath")
            .toString(),
        "http://example.com/");
    EXPECT_EQ(ErrorOf([&] { Call(shell, "CreateShortcut", {"C:\\x.txt"}); }), 5);
    auto lost = Obj(Call(shell, "CreateShortcut", {"C:\\No Folder\\x.lnk"}));
    EXPECT_EQ(ErrorOf([&] { Call(lost, "Save"); }), -2147024893);
}

TEST_F(Objects, FileSystemErrorsAreTheRealObjectsNumbers) {
    Call(fso, "CreateFolder", {"C:\\Dest"});
    m->files().WriteFile("C:\\src.htt", "new");
    m->files().WriteFile("C:\\Dest\\src.htt", "old");
    m->files().WriteFile("C:\\empty.txt", "");
    m->files().SetAttributes("C:\\Dest\\src.htt", kReadOnly);
    struct Case {
        const char* what;
        std::function<void()> op;
        int32_t want;
    } cases[] = {
        {"GetFile of a missing file", [&] { Call(fso, "GetFile", {"C:\\none.txt"}); }, 53},
        {"GetFile of a folder", [&] { Call(fso, "GetFile", {"C:\\Dest"}); }, 53},
        {"GetFolder of a missing folder", [&] { Call(fso, "GetFolder", {"C:\\none"}); }, 76},
        {"CopyFile of a missing file",
         [&] {
             Call(fso, "CopyFile", {"C:\\none.htt", "C:\\Dest\\"});
         },
         53},
        {"CopyFile onto a read-only file",
         [&] {
             Call(fso, "CopyFile", {"C:\\src.htt", "C:\\Dest\\"});
         },
         70},
        {"CopyFile into a missing folder",
         [&] {
             Call(fso, "CopyFile", {"C:\\src.htt", "C:\\none\\"});
         },
         76},
        {"DeleteFile of a read-only file", [&] { Call(fso, "DeleteFile", {"C:\\Dest\\src.htt"}); },
         70},
        {"DeleteFile of a missing file", [&] { Call(fso, "DeleteFile", {"C:\\Dest\\Calyra.htt"}); },
         53},
        {"DeleteFile without a match", [&] { Call(fso, "DeleteFile", {"C:\\Dest\\*.bmp"}); }, 53},
        {"MoveFile onto a file",
         [&] {
             Call(fso, "MoveFile", {"C:\\src.htt", "C:\\Dest\\src.htt"});
         },
         58},
        {"MoveFile of a folder",
         [&] {
             Call(fso, "MoveFile", {"C:\\Dest", "C:\\Dest2"});
         },
         53},
        {"MoveFolder of a file",
         [&] {
             Call(fso, "MoveFolder", {"C:\\src.htt", "C:\\Dest2"});
         },
         76},
        {"CreateFolder of an existing one", [&] { Call(fso, "CreateFolder", {"C:\\dest"}); }, 58},
        {"GetDrive of a folder", [&] { Call(fso, "GetDrive", {"C:\\WINDOWS"}); }, 5},
        {"GetDrive of a missing drive", [&] { Call(fso, "GetDrive", {"Q:"}); }, 68},
        {"GetSpecialFolder 3", [&] { Call(fso, "GetSpecialFolder", {3}); }, 5},
        {"OpenTextFile of a missing file",
         [&] {
             Call(fso, "OpenTextFile", {"C:\\none.txt", 1, Value::Bool(false), -2});
         },
         53},
        {"OpenTextFile of a folder",
         [&] {
             Call(fso, "OpenTextFile", {"C:\\Dest", 1, Value::Bool(false), -2});
         },
         70},
        {"Read of an empty file",
         [&] {
             Call(Obj(Call(fso, "OpenTextFile", {"C:\\empty.txt", 1, Value::Bool(false), -2})),
                  "Read", {10});
         },
         62},
        {"ReadAll of an empty file",
         [&] {
             Call(Obj(Call(fso, "OpenTextFile", {"C:\\empty.txt", 1})), "ReadAll");
         },
         62},
        {"space of a drive not ready",
         [&] { Call(Obj(Call(fso, "GetDrive", {"A"})), "FreeSpace"); }, 71},
        {"a path past 260 characters",
         [&] { Call(fso, "GetFolder", {"C:\\" + std::string(300, 'x')}); }, 76},
    };
    for (auto& c : cases) EXPECT_EQ(ErrorOf(c.op), c.want) << c.what;
    EXPECT_EQ(m->files().ReadFile("C:\\Dest\\src.htt"), "old");
}

TEST_F(Objects, FilesAndFoldersAsThePagesUseThem) {
    m->files().CreateFolder("C:\\Calyras Webview Setup");
    m->files().WriteFile("C:\\Calyras Webview Setup\\Install.htt", "<p>caf\xe9</p>");
    m->files().WriteFile("C:\\Calyras Webview Setup\\CalyraHelp.html", "h");
    m->files().WriteFile("C:\\Calyras Webview Setup\\notes.zzz", "z");
    m->files().WriteFile("C:\\Calyras Webview Setup\\README", "r");

    auto folder = Obj(Call(fso, "GetFolder", {"c:\\calyras webview setup"}));
    EXPECT_EQ(Call(folder, "Path").toString(), "C:\\Calyras Webview Setup");
    EXPECT_EQ(Call(folder, "Name").toString(), "Calyras Webview Setup");
    EXPECT_EQ(Call(folder, "ShortName").toString(), "CALYRA~1");
    EXPECT_EQ(Call(folder, "Type").toString(), "File Folder");
    EXPECT_EQ(Call(Obj(Call(folder, "ParentFolder")), "Path").toString(), "C:\\");
    EXPECT_TRUE(Call(Obj(Call(fso, "GetFolder", {"C:\\"})), "ParentFolder").isNothing());

    Let(folder, "Attributes", 1); // the setup run marks the folder read-only
    EXPECT_EQ(Call(folder, "Attributes").lng(), 16 | 1);

    std::map<std::string, std::string> types;
    std::vector<Value> files;
    ASSERT_TRUE(Obj(Call(folder, "Files"))->Enumerate(files));
    for (auto& f : files) {
        auto file = Obj(f);
        types[Call(file, "Name").toString()] = Call(file, "Type").toString();
        EXPECT_EQ(Call(file, "DateLastModified").type(), vbs::Type::Date);
    }
    EXPECT_EQ(types, (std::map<std::string, std::string>{{"Install.htt", "Hypertext Template"},
                                                         {"CalyraHelp.html", "HTML Document"},
                                                         {"notes.zzz", "ZZZ File"},
                                                         {"README", "File"}}));
    auto help = Obj(Call(fso, "GetFile", {"C:\\Calyras Webview Setup\\calyrahelp.html"}));
    EXPECT_EQ(Call(help, "ShortName").toString(), "CALYRA~1.HTM");

    // The system-attribute toggle of the details panel, on a read-only hidden file.
    auto ini = Obj(Call(fso, "GetFile", {"C:\\WINDOWS\\desktop.ini"}));
    int32_t a = Call(ini, "Attributes").lng();
    Let(ini, "Attributes", (a | 1) - 4);
    EXPECT_EQ(Call(ini, "Attributes").lng(), (a | 1) & ~4);

    auto stream = Obj(Call(fso, "OpenTextFile",
                           {"C:\\Calyras Webview Setup\\Install.htt", 1, Value::Bool(false), -2}));
    EXPECT_EQ(Call(stream, "Read", {3}).toString(), "<p>");
    EXPECT_EQ(Call(stream, "ReadAll").toString(), "caf\xe9</p>");
    Call(stream, "Close");

    struct Name {
        const char* path;
        const char* base;
        const char* ext;
    } names[] = {{"C:\\x\\Calyra.htt", "Calyra", "htt"},
                 {"desktop.ini.bak", "desktop.ini", "bak"},
                 {"C:\\Program Files\\", "Program Files", ""},
                 {"C:\\", "", ""}};
    for (auto& n : names) {
        EXPECT_EQ(Call(fso, "GetBaseName", {n.path}).toString(), n.base) << n.path;
        EXPECT_EQ(Call(fso, "GetExtensionName", {n.path}).toString(), n.ext) << n.path;
    }

    // Install: copy into the template folder, replacing what is there; rename desktop.ini.
    std::string web = Call(Obj(Call(fso, "GetSpecialFolder", {0})), "Path").toString() + "\\Web\\";
    Call(fso, "CopyFile", {"C:\\Calyras Webview Setup\\Install.htt", web});
    Call(fso, "CopyFile", {"C:\\Calyras Webview Setup\\Install.htt", web});
    EXPECT_TRUE(Call(fso, "FileExists", {web + "install.htt"}).boolean());
    Call(fso, "MoveFile", {"C:\\WINDOWS\\desktop.ini", "C:\\WINDOWS\\desktop.ini.bak"});
    EXPECT_FALSE(Call(fso, "FileExists", {"C:\\WINDOWS\\desktop.ini"}).boolean());
    EXPECT_EQ(
        Call(Obj(Call(fso, "GetFile", {"C:\\WINDOWS\\desktop.ini.bak"})), "Attributes").lng() & 2,
        2);
    Call(fso, "DeleteFile", {web + "*.htt"});
    EXPECT_FALSE(Call(fso, "FileExists", {web + "Folder.htt"}).boolean());
}

TEST_F(Objects, ShellApplicationNamespaceAndMenu) {
    auto pf = Obj(Call(app, "NameSpace", {38}));
    ASSERT_TRUE(pf);
    EXPECT_EQ(Call(Obj(Call(pf, "Self")), "Path").toString(), "C:\\Program Files");
    EXPECT_EQ(Call(pf, "Title").toString(), "Program Files");
    EXPECT_TRUE(Call(app, "NameSpace", {"C:\\No such folder"}).isNothing());
    EXPECT_EQ(Call(Obj(Call(pf, "ParentFolder")), "Title").toString(), "C:");
    EXPECT_EQ(ErrorOf([&] { Call(Obj(Call(pf, "ParentFolder")), "ParentFolder"); }), 70);
    auto items = Obj(Call(pf, "Items"));
    EXPECT_EQ(Call(Obj(Call(pf, "ParseName", {"desktop.ini"})), "Path").toString(),
              "C:\\Program Files\\desktop.ini");
    EXPECT_GE(Call(items, "Count").lng(), 1);
    EXPECT_TRUE(Call(app, "NameSpace", {999}).isNothing());
    Call(app, "RefreshMenu");
    Call(app, "RefreshMenu");
    EXPECT_EQ(ui->menuRefreshes, 2);
}
