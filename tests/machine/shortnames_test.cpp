// Short names of whole folders: the names a folder's entries get from their creation order,
// read through every way the drive hands them out, and their following the folder's changes.
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "codepage.h"
#include "machine/files.h"
#include "shortnames.h"
#include "tempdir.h"

using namespace machine;

namespace {

struct Entry {
    std::string name; // code page 1252
    std::string shortName;
    bool folder = false;
};

struct Folder {
    const char* what;
    std::vector<Entry> entries; // in creation order, which is also the order of their bytes
};

std::vector<Folder> Folders() {
    std::vector<Folder> t = {
        {"collisions, a name that fits taking a tail",
         {{"CALYRA~1", "CALYRA~1", true},
          {"Calyra Bitmaps", "CALYRA~2", true},
          {"Calyra.htt", "CALYRA.HTT"},
          {"CalyraHelp.html", "CALYRA~1.HTM"},
          {"Calyras Webview Setup", "CALYRA~3", true}}},
        {"tails past 9, the base shortened, a taken tail skipped",
         {{"LONGF~10.TXT", "LONGF~10.TXT"},
          {"Long file name 01.txt", "LONGFI~1.TXT"},
          {"Long file name 02.txt", "LONGFI~2.TXT"},
          {"Long file name 03.txt", "LONGFI~3.TXT"},
          {"Long file name 04.txt", "LONGFI~4.TXT"},
          {"Long file name 05.txt", "LONGFI~5.TXT"},
          {"Long file name 06.txt", "LONGFI~6.TXT"},
          {"Long file name 07.txt", "LONGFI~7.TXT"},
          {"Long file name 08.txt", "LONGFI~8.TXT"},
          {"Long file name 09.txt", "LONGFI~9.TXT"},
          {"Long file name 10.txt", "LONGF~11.TXT"},
          {"Long file name 11.txt", "LONGF~12.TXT"},
          {"Long file name 12.txt", "LONGF~13.TXT"}}},
        {"different bases meeting once shortened, extensions apart",
         {{"ABCDEF~2.TXT", "ABCDEF~2.TXT"},
          {"abcdefgh one.txt", "ABCDEF~1.TXT"},
          {"abcdefgh three.txt", "ABCDEF~3.TXT"},
          {"abcdefgh.html", "ABCDEF~1.HTM"},
          {"abcdefxy two.txt", "ABCDEF~4.TXT"}}},
        {"names that need no short form",
         {{"A.B", "A.B"},
          {"README.TXT", "README.TXT"},
          {"WINDOWS", "WINDOWS", true},
          {"X~1.JPE", "X~1.JPE"},
          {"my.file.txt", "MYFILE~1.TXT"},
          {"notes.text", "NOTES~1.TEX"},
          {"readme2.txt", "README2.TXT"},
          {"x.jpeg", "X~2.JPE"},
          {"~1", "~1"}}},
        {"characters a short name cannot hold",
         {{"++.txt", "__~1.TXT"},
          {"+.txt", "_~1.TXT"},
          {".htaccess", "HTACCE~1"},
          {"a+b,c.txt", "A_B_C~1.TXT"},
          {"caf\xe9 au lait.txt", "CAF\xc9"
                                  "AU~1.TXT"}}},
    };
    Folder many{"tails past 99", {}};
    for (int i = 1; i <= 105; ++i) {
        char name[32], shortName[16];
        snprintf(name, sizeof name, "Report %03d.doc", i);
        snprintf(shortName, sizeof shortName, "%s~%d.DOC",
                 i < 10    ? "REPORT"
                 : i < 100 ? "REPOR"
                           : "REPO",
                 i);
        many.entries.push_back({name, shortName});
    }
    t.push_back(many);
    return t;
}

void Make(const std::string& host, const Entry& e) {
    std::string path = host + "/" + ToUtf8(e.name);
    if (e.folder)
        mkdir(path.c_str(), 0755);
    else
        std::ofstream(path, std::ios::binary) << "x";
}

struct Drive {
    TempDir dir;
    std::string root;
    FileSystem fs;
    Drive() : root(MakeRoot(dir)), fs(root, dir / "attributes.txt", dir / "attributes.lock") {}
    static std::string MakeRoot(const TempDir& d) {
        mkdir((d / "drive_c").c_str(), 0755);
        return d / "drive_c";
    }
};

std::vector<std::string> NamesOf(const std::vector<FileInfo>& list) {
    std::vector<std::string> out;
    for (const FileInfo& f : list) out.push_back(f.name);
    return out;
}

} // namespace

TEST(ShortNames, FoldersGetTheNamesFat32Gives) {
    for (const Folder& f : Folders()) {
        SCOPED_TRACE(f.what);
        std::vector<std::string> names, want;
        for (const Entry& e : f.entries) names.push_back(e.name), want.push_back(e.shortName);
        EXPECT_EQ(ShortNamesOf(names), want);

        Drive d;
        mkdir((d.root + "/T").c_str(), 0755);
        for (const Entry& e : f.entries) Make(d.root + "/T", e);
        EXPECT_EQ(NamesOf(d.fs.List("C:\\T")), names);
        EXPECT_EQ(d.fs.ShortNames("C:\\T"), want);
        for (const Entry& e : f.entries) {
            SCOPED_TRACE(e.name);
            EXPECT_EQ(d.fs.ShortName("C:\\T\\" + e.name), e.shortName);
            EXPECT_EQ(d.fs.FullPath("C:\\T\\" + e.shortName), "C:\\T\\" + e.name);
            EXPECT_EQ(d.fs.ShortPath("c:\\t\\" + e.name), "C:\\T\\" + e.shortName);
        }
    }
}

TEST(ShortNames, FollowCreationOrderAndTheFolderChanging) {
    Drive d;
    std::string t = d.root + "/T";
    mkdir(t.c_str(), 0755);
    Make(t, {"Long name 2.txt", ""});
    std::this_thread::sleep_for(std::chrono::milliseconds(30)); // a later tick of the clock
    Make(t, {"Long name 1.txt", ""});
    EXPECT_EQ(d.fs.ShortNames("C:\\T"), (std::vector<std::string>{"LONGNA~1.TXT", "LONGNA~2.TXT"}));

    // A folder left alone for a while, then changed: the change shows at once.
    struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, t.c_str(), past, 0);
    EXPECT_EQ(d.fs.ShortName("C:\\T\\Long name 1.txt"), "LONGNA~2.TXT");
    Make(t, {"Long name 3.txt", ""});
    EXPECT_EQ(d.fs.ShortName("C:\\T\\Long name 3.txt"), "LONGNA~3.TXT");
    EXPECT_EQ(d.fs.FullPath("C:\\T\\LONGNA~3.TXT"), "C:\\T\\Long name 3.txt");
    d.fs.DeleteFile("C:\\T\\Long name 2.txt", false);
    EXPECT_EQ(d.fs.ShortName("C:\\T\\Long name 1.txt"), "LONGNA~1.TXT");
    EXPECT_EQ(d.fs.ShortNames("C:\\T"), (std::vector<std::string>{"LONGNA~1.TXT", "LONGNA~2.TXT"}));
    d.fs.MoveFile("C:\\T\\Long name 3.txt", "C:\\T\\Short.txt");
    EXPECT_EQ(d.fs.ShortName("C:\\T\\Long name 1.txt"), "LONGNA~1.TXT");
    EXPECT_EQ(d.fs.ShortName("C:\\T\\Short.txt"), "SHORT.TXT");
    EXPECT_FALSE(d.fs.FileExists("C:\\T\\LONGNA~2.TXT"));
}
