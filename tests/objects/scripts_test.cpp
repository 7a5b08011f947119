// The objects driven by VBScript as the product's pages drive them: created by name through
// CreateObject, errors tested under On Error Resume Next.
#include <algorithm>

#include <gtest/gtest.h>

#include "objects/objects.h"
#include "tempdir.h"
#include "vbs/engine.h"

using namespace machine;

namespace {

class TestHost : public vbs::Host {
  public:
    explicit TestHost(const vbs::ObjectFactory& f) : factory_(f) {}
    std::shared_ptr<vbs::Object> CreateObject(const std::string& progId) override {
        return factory_.Create(progId);
    }
    void OnScriptError(const vbs::ErrorInfo& e) override {
        errors += std::to_string(e.number) + " " + e.description + " (line " +
                  std::to_string(e.line) + ")\n";
    }
    std::string errors;

  private:
    const vbs::ObjectFactory& factory_;
};

struct Scripts : ::testing::Test {
    TempDir dir;
    std::shared_ptr<Machine> m = Machine::Open(dir / "machine");
    std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();
    vbs::ObjectFactory factory;
    TestHost host{factory};
    vbs::Engine engine{&host};
    void SetUp() override { RegisterObjects(factory, m, ui); }
    // Runs code; returns the global variable `result` as text.
    std::string Run(const std::string& code) {
        EXPECT_TRUE(engine.AddCode(code)) << host.errors;
        vbs::Value v;
        if (!engine.GetGlobal("result", v)) return "(no result)";
        return v.toString();
    }
};

} // namespace

TEST_F(Scripts, InstallAsTheSetupPageDoesIt) {
    m->files().CreateFolder("C:\\Program Files\\Calyras Webview Setup");
    for (const char* f : {"Calyra.htt", "CalyraHelp.html", "Calyra.bmp"})
        m->files().WriteFile(std::string("C:\\Program Files\\Calyras Webview Setup\\") + f, f);
    m->files().WriteFile("C:\\WINDOWS\\SYSTEM\\desktop.ini.bak", "old");
    std::string result = Run(R"(
Set fso = CreateObject("Scripting.FileSystemObject")
Set WshShell = CreateObject("WScript.Shell")
Set objShell = CreateObject("Shell.Application")
SourceDir = "C:\Program Files\Calyras Webview Setup\"
DestDir = "C:\WINDOWS\Web\"
fso.CopyFile SourceDir & "Calyra.htt", DestDir
fso.CopyFile SourceDir & "CalyraHelp.html", DestDir
fso.CopyFile SourceDir & "Calyra.bmp", DestDir
WshShell.RegWrite "HKEY_CURRENT_USER\Software\Tolvane\FolderHtt\", "Version 1.3"
WshShell.RegWrite "HKEY_CURRENT_USER\Software\Tolvane\FolderHtt\FolderMRUPath", WshShell.SpecialFolders("StartMenu") & "\Recent Folders"
WshShell.RegWrite "HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Internet Settings\Zones\0\1201", 0, "REG_DWORD"
WshShell.RegWrite "HKCR\SysRootFolder\shellex\ExtShellFolderViews\{5984FFE0-28D4-11CF-AE66-08002B2E1262}\PersistMoniker", "file://%webdir%\Calyra.htt"
For Each F In Array(fso.GetSpecialFolder(0).Path, fso.GetSpecialFolder(1).Path, objShell.NameSpace(38).Self.Path)
  If fso.FileExists(F & "\desktop.ini") And Not fso.FileExists(F & "\desktop.ini.bak") Then
    fso.MoveFile F & "\desktop.ini", F & "\desktop.ini.bak"
  End If
Next
result = WshShell.RegRead("HKCU\Software\Tolvane\FolderHtt\FolderMRUPath") & "|" & _
  TypeName(WshShell.RegRead("HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Internet Settings\Zones\0\1201")) & "|" & _
  fso.FileExists(DestDir & "calyra.htt") & "|" & fso.FileExists("C:\WINDOWS\desktop.ini") & "|" & _
  fso.FileExists("C:\WINDOWS\SYSTEM\desktop.ini") & "|" & fso.FileExists("C:\Program Files\desktop.ini.bak")
)");
    EXPECT_EQ(result, "C:\\WINDOWS\\Start Menu\\Recent Folders|Long|True|False|True|True");
    EXPECT_EQ(m->registry()
                  .Read("HKLM\\SOFTWARE\\Classes\\SysRootFolder\\shellex\\ExtShellFolderViews\\{"
                        "5984FFE0-28D4-11CF-AE66-08002B2E1262}",
                        "PersistMoniker")
                  ->AsString(),
              "file://%webdir%\\Calyra.htt");
}

TEST_F(Scripts, ExpectedErrorsUnderResumeNext) {
    m->files().WriteFile("C:\\WINDOWS\\Web\\Calyra.htt", "x");
    m->files().SetAttributes("C:\\WINDOWS\\Web\\Calyra.htt", kReadOnly);
    m->files().WriteFile("C:\\empty.txt", "");
    std::string result = Run(R"(
On Error Resume Next
Set fso = CreateObject("Scripting.FileSystemObject")
Set sh = CreateObject("Wscript.shell")
Function E()
  E = Err.Number
  Err.Clear
End Function
sh.RegDelete "HKEY_CURRENT_USER\Software\Tolvane\FolderHtt\" : r = E()
x = sh.RegRead("HKCU\Software\Tolvane\FolderHtt\Debug") : r = r & " " & E()
fso.DeleteFile "C:\WINDOWS\Web\CalyraHelp.html" : r = r & " " & E()
fso.DeleteFile "C:\WINDOWS\Web\Calyra.htt" : r = r & " " & E()
Set f = fso.GetFile("C:\none.txt") : r = r & " " & E()
Set f = fso.GetFolder("C:\none") : r = r & " " & E()
fso.CreateFolder "C:\WINDOWS" : r = r & " " & E()
Set d = fso.GetDrive("C:\WINDOWS") : r = r & " " & E()
Set t = fso.OpenTextFile("C:\empty.txt", 1, False, -2)
s = t.Read(4096) : r = r & " " & E()
result = r
)");
    EXPECT_EQ(result, "-2147024894 -2147024894 53 70 53 76 58 5 62");
}

TEST_F(Scripts, RecentFoldersShortcutsAndMenuOrder) {
    std::string result = Run(R"(
Set fso = CreateObject("Scripting.FileSystemObject")
Set WshShell = CreateObject("WScript.Shell")
Set objShell = CreateObject("Shell.Application")
MRUPath = WshShell.SpecialFolders("StartMenu") & "\Recent Folders"
If Not fso.FolderExists(MRUPath) Then fso.CreateFolder MRUPath
Order = "HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\MenuOrder\Start Menu\Recent Folders\order"
For Each Target In Array("C:\Program Files", "C:\WINDOWS", "C:\My Documents")
  WshShell.RegWrite Order, 0, "REG_BINARY"
  objShell.RefreshMenu
  Set s = WshShell.CreateShortcut(MRUPath & "\" & fso.GetFileName(Target) & ".lnk")
  s.TargetPath = Target
  s.Save
Next
n = 0
For Each f In fso.GetFolder(MRUPath).Files
  If f.Type = "Shortcut" Then
    n = n + 1
    list = list & WshShell.CreateShortcut(f.Path).TargetPath & ";"
  End If
Next
result = n & " " & list
)");
    // Made within a moment, the three may list in any order.
    ASSERT_EQ(result.substr(0, 2), "3 ");
    std::vector<std::string> targets;
    for (size_t i = 2, e; (e = result.find(';', i)) != std::string::npos; i = e + 1)
        targets.push_back(result.substr(i, e - i));
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets,
              (std::vector<std::string>{"C:\\My Documents", "C:\\Program Files", "C:\\WINDOWS"}));
    EXPECT_EQ(ui->menuRefreshes, 3);
    auto order = m->registry().Read("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                                    "MenuOrder\\Start Menu\\Recent Folders",
                                    "order");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->type, kRegBinary);
}

TEST_F(Scripts, SystemAttributeToggleAndDetails) {
    std::string result = Run(R"(
Set fso = CreateObject("Scripting.FileSystemObject")
On Error Resume Next
Set o = fso.GetFile("C:\Program Files")
If Err.Number = 53 Then
  Err.Clear
  Set o = fso.GetFolder("C:\Program Files")
End If
a = o.Attributes
If a And 4 Then o.Attributes = (a - 4) And Not 216 Else o.Attributes = (a + 4) And Not 216
result = a & " " & o.Attributes & " " & o.ShortName & " " & fso.GetFile("C:\WINDOWS\Web\Folder.htt").Type & " " & Err.Number
)");
    EXPECT_EQ(result, "20 16 PROGRA~1 Hypertext Template 0");
}

// Members are found whatever the case of their names; a File has its own members and those
// it shares with Folder; a member it lacks, or one that cannot be assigned, raises 438.
TEST_F(Scripts, MembersByNameWithoutRegardToCase) {
    m->files().WriteFile("C:\\notes.txt", "hello");
    std::string result = Run(R"(
Set fso = CreateObject("Scripting.FileSystemObject")
Set f = fso.GETFILE("c:\notes.txt")
result = fso.fileexists("C:\NOTES.TXT") & "|" & f & "|" & f.NAME & "|" & f.size & "|" & _
  fso.GetFolder("C:\").files.Count & "|" & fso.Drives.item("c").driveletter
On Error Resume Next
f.Frobnicate
result = result & "|" & Err.Number
Err.Clear
f.Size = 3
result = result & "|" & Err.Number
)");
    auto entries = m->files().List("C:\\");
    auto files = std::count_if(entries.begin(), entries.end(), [](auto& e) { return !e.isFolder; });
    EXPECT_EQ(result, "True|C:\\notes.txt|notes.txt|5|" + std::to_string(files) + "|C|438|438");
}
