// Machine folders: the fresh default, a drive C: elsewhere, a damaged registry file, and the
// `machine` command.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "machine/machine.h"
#include "tempdir.h"

using namespace machine;

namespace {

// Runs the machine command; returns its output, and its exit status in rc.
std::string Command(const std::string& args, int& rc) {
    std::string out;
    FILE* p = popen((std::string(MACHINE_COMMAND) + " " + args + " 2>&1").c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    rc = pclose(p);
    return out;
}

} // namespace

TEST(Machine, AFreshMachineHasWindowsMeFolders) {
    TempDir dir;
    auto m = Machine::Open(dir / "m");
    for (const char* f : {"C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS\\TEMP",
                          "C:\\WINDOWS\\Web", "C:\\WINDOWS\\Start Menu\\Programs\\StartUp",
                          "C:\\WINDOWS\\SendTo", "C:\\WINDOWS\\Favorites", "C:\\WINDOWS\\Fonts",
                          "C:\\WINDOWS\\Recent", "C:\\My Documents", "C:\\Program Files"})
        EXPECT_TRUE(m->files().FolderExists(f)) << f;
    EXPECT_EQ(Slurp(dir / "m/registry.reg").rfind("REGEDIT4\n", 0), 0u);
    // Opening again keeps what changed.
    m->files().DeleteFile("C:\\WINDOWS\\Web\\Folder.htt", false);
    auto again = Machine::Open(dir / "m");
    EXPECT_FALSE(again->files().FileExists("C:\\WINDOWS\\Web\\Folder.htt"));
}

TEST(Machine, DriveCCanBeAWinePrefixDrive) {
    TempDir dir;
    std::string drive = dir / "prefix_drive_c";
    mkdir(drive.c_str(), 0755);
    mkdir((drive + "/windows").c_str(), 0755);
    mkdir((drive + "/Program Files").c_str(), 0755);
    MachineOptions opt;
    opt.driveC = drive;
    Machine::Open(dir / "m", opt);
    auto m = Machine::Open(dir / "m"); // the drive is remembered
    EXPECT_EQ(m->files().driveRoot(), drive);
    EXPECT_EQ(m->files().FullPath("C:\\WINDOWS\\Web"), "C:\\windows\\Web");
    EXPECT_TRUE(m->files().FileExists("C:\\WINDOWS\\Web\\Folder.htt"));
    struct stat st;
    EXPECT_NE(stat((drive + "/WINDOWS").c_str(), &st), 0) << "the prefix's own folder is used";
}

TEST(Machine, ADamagedRegistryIsRefusedAndKept) {
    TempDir dir;
    Machine::Open(dir / "m");
    std::string file = dir / "m/registry.reg";
    std::string text = Slurp(file);
    size_t at = text.find("\n[", 20);
    std::string damaged =
        text.substr(0, at + 1) + "[HKEY_LOCAL_MACHINE\\Broken\n" + text.substr(at + 1);
    int line = 1;
    for (size_t i = 0; i <= at; ++i) line += text[i] == '\n';
    { std::ofstream(file, std::ios::binary) << damaged; }
    try {
        Machine::Open(dir / "m");
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_EQ(e.code, Err::BadRegistry);
        EXPECT_NE(std::string(e.what()).find("line " + std::to_string(line) + ":"),
                  std::string::npos)
            << e.what();
    }
    int rc = 0;
    std::string out = Command("'" + dir / "m" + "' reg write 'HKCU\\x\\y' z", rc);
    EXPECT_NE(rc, 0);
    EXPECT_NE(out.find("line " + std::to_string(line)), std::string::npos) << out;
    EXPECT_EQ(Slurp(file), damaged);
}

TEST(Machine, TheCommand) {
    TempDir dir;
    std::string m = "'" + dir / "m" + "' ";
    int rc = 0;
    Command(m + "create", rc);
    EXPECT_EQ(rc, 0);
    Command(m + "reg write 'HKCU\\Software\\Tolvane\\FolderHtt\\FolderMRUMax' 20", rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(Command(m + "reg read 'hkcu\\software\\tolvane\\folderhtt\\foldermrumax'", rc),
              "20\n");
    Command(m + "reg write 'HKCU\\Software\\Tolvane\\FolderHtt\\Zone' 7 REG_DWORD", rc);
    Command(m + "reg export 'HKCU\\Software\\Tolvane' '" + dir / "out.reg" + "'", rc);
    EXPECT_EQ(rc, 0);
    std::string exported = Slurp(dir / "out.reg");
    EXPECT_NE(exported.find(
                  "[HKEY_CURRENT_USER\\Software\\Tolvane\\FolderHtt]\r\n\"FolderMRUMax\"=\"20\"\r\n"
                  "\"Zone\"=dword:00000007\r\n"),
              std::string::npos)
        << exported;
    Command(m + "reg delete 'HKCU\\Software\\Tolvane\\'", rc);
    EXPECT_EQ(rc, 0);
    Command(m + "reg read 'HKCU\\Software\\Tolvane\\FolderHtt\\Zone'", rc);
    EXPECT_NE(rc, 0);
    Command(m + "reg import '" + dir / "out.reg" + "'", rc);
    EXPECT_EQ(Command(m + "reg read 'HKCU\\Software\\Tolvane\\FolderHtt\\Zone'", rc), "7\n");
    std::string ls = Command(m + "ls 'C:\\'", rc);
    EXPECT_NE(ls.find("--S-D  PROGRA~1           <DIR>"), std::string::npos) << ls;
    EXPECT_NE(Command(m + "ls 'C:\\WINDOWS'", rc).find("-HSA-  DESKTOP.INI"), std::string::npos);
    {
        std::ofstream(dir / "t.vbs")
            << "WScript.Echo CreateObject(\"Shell.Application\").NameSpace(38).Self.Path\n";
    }
    EXPECT_EQ(Command(m + "run '" + dir / "t.vbs" + "'", rc), "C:\\Program Files\n");
}
