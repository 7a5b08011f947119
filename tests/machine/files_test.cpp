// The drive: Windows paths, case, attributes as Wine keeps them, short names, copying,
// moving and deleting as Windows does, and no way out of the machine.
#include <fstream>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "machine/error.h"
#include "machine/files.h"
#include "shortnames.h"
#include "tempdir.h"

using namespace machine;

namespace {

struct Drive {
    TempDir dir;
    std::string root;
    FileSystem fs;
    explicit Drive(bool xattrs = true)
        : root(MakeRoot(dir)), fs(root, dir / "attributes.txt", dir / "attributes.lock", xattrs) {}
    static std::string MakeRoot(const TempDir& d) {
        mkdir((d / "drive_c").c_str(), 0755);
        return d / "drive_c";
    }
    void HostFile(const std::string& rel, const std::string& data = "x") {
        std::ofstream(root + "/" + rel, std::ios::binary) << data;
    }
    void HostDir(const std::string& rel) { mkdir((root + "/" + rel).c_str(), 0755); }
};

Err CodeOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.code;
    }
    return Err::Io; // stands for "no error" here
}

} // namespace

TEST(Files, NamesAreFoundAsWindowsFindsThem) {
    Drive d;
    d.HostDir("Calyras Webview Setup");
    d.HostFile("Calyras Webview Setup/Install.htt");
    struct Case {
        const char* path;
        const char* full; // nullptr: not found
    } cases[] = {
        {"C:\\Calyras Webview Setup\\install.htt", "C:\\Calyras Webview Setup\\Install.htt"},
        {"c:/calyras webview setup/INSTALL.HTT", "C:\\Calyras Webview Setup\\Install.htt"},
        {"C:\\Calyras Webview Setup.\\Install.htt. . ", "C:\\Calyras Webview Setup\\Install.htt"},
        {"C:\\Calyras Webview Setup\\.\\sub\\..\\Install.htt",
         "C:\\Calyras Webview Setup\\Install.htt"},
        {"\\Calyras Webview Setup\\Install.htt", "C:\\Calyras Webview Setup\\Install.htt"},
        {"C:\\CALYRA~1\\INSTALL.HTT", "C:\\Calyras Webview Setup\\Install.htt"},
        {"C:\\Calyras Webview Setup\\Install.htt\\more", nullptr},
        {"C:\\Calyras Webview Setup\\Instal.htt", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(d.fs.FileExists(c.path), c.full != nullptr) << c.path;
        if (c.full) {
            EXPECT_EQ(d.fs.FullPath(c.path), c.full) << c.path;
        }
    }
    EXPECT_TRUE(d.fs.FolderExists("C:\\"));
    EXPECT_FALSE(d.fs.FolderExists(""));
    EXPECT_TRUE(
        d.fs.FileExists("Calyras Webview Setup\\..\\..\\Calyras Webview Setup\\Install.htt"));
    EXPECT_TRUE(d.fs.FolderExists("c:\\calyras webview setup\\"));
}

TEST(Files, BadNamesAndLongPathsFailAsOnWindows) {
    Drive d;
    for (const char* bad : {"C:\\a<b", "C:\\a>b", "C:\\a|b", "C:\\a\"b", "C:\\a*b\\c", "C:\\a?b\\c",
                            "C:\\x\\a:b", "C:\\tab\there", "C:\\...", "C:\\CON", "C:\\nul.txt"})
        EXPECT_EQ(CodeOf([&] { d.fs.WriteFile(bad, "x"); }), Err::BadFileName) << bad;
    d.HostDir("d");
    std::string ok = "C:\\d\\" + std::string(254, 'n'); // 259 characters: the longest allowed
    EXPECT_EQ(ok.size(), 259u);
    EXPECT_EQ(CodeOf([&] { d.fs.WriteFile(ok, "x"); }), Err::Io);
    EXPECT_EQ(CodeOf([&] { d.fs.WriteFile(ok + "n", "x"); }), Err::PathNotFound);
    EXPECT_FALSE(d.fs.FileExists(ok + "n"));
    EXPECT_EQ(CodeOf([&] { d.fs.Stat("A:\\x"); }), Err::DiskNotReady);
    EXPECT_EQ(CodeOf([&] { d.fs.Stat("Q:\\x"); }), Err::PathNotFound);
    EXPECT_EQ(CodeOf([&] { d.fs.Stat("\\\\server\\share\\x"); }), Err::PathNotFound);
}

TEST(Files, AttributesFollowWinesConventionAndTravelWithTheFile) {
    Drive d;
    d.HostFile("f.txt");
    d.HostDir("folder");
    EXPECT_EQ(d.fs.Stat("C:\\f.txt")->attributes, kArchive) << "a file that carries nothing";
    EXPECT_EQ(d.fs.Stat("C:\\folder")->attributes, kDirectory);
    d.HostFile("wine.txt");
    setxattr((d.root + "/wine.txt").c_str(), "user.DOSATTRIB", "0x2", 3, 0); // as Wine writes it
    EXPECT_EQ(d.fs.Stat("C:\\wine.txt")->attributes, kHidden | kArchive);

    d.fs.SetAttributes("C:\\f.txt", kReadOnly | kHidden | kSystem | kDirectory | kVolume);
    EXPECT_EQ(d.fs.Stat("C:\\f.txt")->attributes, kReadOnly | kHidden | kSystem);
    char raw[32] = {};
    ASSERT_GT(getxattr((d.root + "/f.txt").c_str(), "user.DOSATTRIB", raw, sizeof raw - 1), 0);
    EXPECT_STREQ(raw, "0x6");
    struct stat st;
    stat((d.root + "/f.txt").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0222, 0u) << "read-only is the write permission";

    // Wine ignores a folder's read-only attribute; the machine keeps it.
    d.fs.SetAttributes("C:\\folder", kReadOnly | kHidden);
    EXPECT_EQ(d.fs.Stat("C:\\folder")->attributes, kDirectory | kReadOnly | kHidden);
    d.fs.MoveFile("C:\\folder", "C:\\Renamed");
    EXPECT_EQ(d.fs.Stat("C:\\renamed")->attributes, kDirectory | kReadOnly | kHidden);

    d.fs.MoveFile("C:\\f.txt", "C:\\renamed\\g.txt");
    EXPECT_EQ(d.fs.Stat("C:\\renamed\\g.txt")->attributes, kReadOnly | kHidden | kSystem);
    d.fs.CopyFile("C:\\renamed\\g.txt", "C:\\copy.txt", false);
    EXPECT_EQ(d.fs.Stat("C:\\copy.txt")->attributes, kReadOnly | kHidden | kSystem | kArchive);

    d.fs.SetAttributes("C:\\copy.txt", kNormal);
    EXPECT_EQ(d.fs.Stat("C:\\copy.txt")->attributes, kNormal)
        << "a cleared archive bit stays cleared";
}

TEST(Files, AttributesWithoutExtendedAttributesLiveInTheStore) {
    Drive d(false);
    d.HostFile("f.txt");
    d.HostDir("folder");
    d.fs.SetAttributes("C:\\f.txt", kHidden | kSystem);
    d.fs.SetAttributes("C:\\folder", kReadOnly);
    char raw[32];
    EXPECT_LT(getxattr((d.root + "/f.txt").c_str(), "user.DOSATTRIB", raw, sizeof raw), 0);
    EXPECT_EQ(d.fs.Stat("C:\\f.txt")->attributes, kHidden | kSystem);
    d.fs.MoveFile("C:\\f.txt", "C:\\folder\\");
    EXPECT_EQ(d.fs.Stat("C:\\folder\\f.txt")->attributes, kHidden | kSystem);
    d.fs.MoveFile("C:\\folder", "C:\\other");
    EXPECT_EQ(d.fs.Stat("C:\\other\\f.txt")->attributes, kHidden | kSystem);
    EXPECT_EQ(d.fs.Stat("C:\\other")->attributes, kDirectory | kReadOnly);
    FileSystem again(d.root, d.dir / "attributes.txt", d.dir / "attributes.lock", false);
    EXPECT_EQ(again.Stat("C:\\other\\f.txt")->attributes, kHidden | kSystem);
    d.fs.DeleteFolder("C:\\other", true);
    d.HostDir("other");
    d.HostFile("other/f.txt");
    EXPECT_EQ(d.fs.Stat("C:\\other")->attributes, kDirectory)
        << "a deleted entry leaves nothing behind";
    EXPECT_EQ(d.fs.Stat("C:\\other\\f.txt")->attributes, kArchive);
}

TEST(Files, ShortNamesAsFat32MakesThem) {
    struct Case {
        const char* name;
        const char* want;
    } cases[] = {
        {"Program Files", "PROGRA~1"},  {"CalyraHelp.html", "CALYRA~1.HTM"},
        {"Install.htt", "INSTALL.HTT"}, {"desktop.ini.bak", "DESKTO~1.BAK"},
        {"a+b,c.txt", "A_B_C~1.TXT"},   {".htaccess", "HTACCE~1"},
        {"My Documents", "MYDOCU~1"},   {"WINDOWS", "WINDOWS"},
        {"x.jpeg", "X~1.JPE"},          {"caf\xe9.txt", "CAF\xc9.TXT"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortNamesOf({c.name})[0], c.want) << c.name;
    EXPECT_EQ(ShortNamesOf({"Calyra.htt", "CalyraHelp.html", "Calyras Webview Setup",
                            "Calyra Bitmaps", "CALYRA~1"}),
              (std::vector<std::string>{"CALYRA.HTT", "CALYRA~1.HTM", "CALYRA~2", "CALYRA~3",
                                        "CALYRA~1"}));

    Drive d;
    d.HostDir("Program Files");
    d.HostDir("Program Files/Calyras Webview Setup");
    d.HostFile("Program Files/Calyras Webview Setup/CalyraHelp.html");
    EXPECT_EQ(d.fs.ShortName("C:\\program files"), "PROGRA~1");
    EXPECT_EQ(d.fs.ShortPath("C:\\Program Files\\Calyras Webview Setup\\CalyraHelp.html"),
              "C:\\PROGRA~1\\CALYRA~1\\CALYRA~1.HTM");
}

TEST(Files, CopyMoveDeleteAsWindowsDoes) {
    Drive d;
    d.HostDir("src");
    d.HostDir("dst");
    d.HostFile("src/Calyra.htt", "new");
    d.HostFile("dst/calyra.htt", "old");
    d.fs.CopyFile("C:\\src\\Calyra.htt", "C:\\dst\\", true);
    EXPECT_EQ(d.fs.ReadFile("C:\\dst\\Calyra.htt"), "new");
    EXPECT_EQ(d.fs.Stat("C:\\dst\\Calyra.htt")->name, "calyra.htt") << "the existing name stays";
    EXPECT_EQ(d.fs.Stat("C:\\dst\\Calyra.htt")->modified,
              d.fs.Stat("C:\\src\\Calyra.htt")->modified);

    struct Case {
        const char* what;
        std::function<void()> op;
        Err want;
    } cases[] = {
        {"copy of a missing file", [&] { d.fs.CopyFile("C:\\src\\none.htt", "C:\\dst\\", true); },
         Err::FileNotFound},
        {"copy from a missing folder", [&] { d.fs.CopyFile("C:\\none\\x", "C:\\dst\\", true); },
         Err::PathNotFound},
        {"copy into a missing folder",
         [&] { d.fs.CopyFile("C:\\src\\Calyra.htt", "C:\\none\\", true); }, Err::PathNotFound},
        {"copy without overwrite",
         [&] { d.fs.CopyFile("C:\\src\\Calyra.htt", "C:\\dst\\", false); }, Err::FileExists},
        {"copy onto a folder", [&] { d.fs.CopyFile("C:\\src\\Calyra.htt", "C:\\dst", true); },
         Err::PermissionDenied},
        {"copy onto itself",
         [&] { d.fs.CopyFile("C:\\src\\Calyra.htt", "C:\\SRC\\calyra.htt", true); },
         Err::PermissionDenied},
        {"move onto a file", [&] { d.fs.MoveFile("C:\\src\\Calyra.htt", "C:\\dst\\CALYRA.HTT"); },
         Err::FileExists},
        {"move of a missing file", [&] { d.fs.MoveFile("C:\\src\\none", "C:\\dst\\x"); },
         Err::FileNotFound},
        {"folder into itself", [&] { d.fs.MoveFile("C:\\src", "C:\\src\\inner"); },
         Err::PermissionDenied},
        {"delete of a missing file", [&] { d.fs.DeleteFile("C:\\src\\none", false); },
         Err::FileNotFound},
        {"delete of a folder as a file", [&] { d.fs.DeleteFile("C:\\src", false); },
         Err::FileNotFound},
        {"create of an existing folder", [&] { d.fs.CreateFolder("C:\\SRC"); }, Err::FileExists},
        {"create under a missing folder", [&] { d.fs.CreateFolder("C:\\none\\x"); },
         Err::PathNotFound},
    };
    for (auto& c : cases) EXPECT_EQ(CodeOf(c.op), c.want) << c.what;

    d.fs.SetAttributes("C:\\dst\\calyra.htt", kReadOnly);
    EXPECT_EQ(CodeOf([&] { d.fs.CopyFile("C:\\src\\Calyra.htt", "C:\\dst\\", true); }),
              Err::PermissionDenied);
    EXPECT_EQ(CodeOf([&] { d.fs.WriteFile("C:\\dst\\calyra.htt", "x"); }), Err::PermissionDenied);
    EXPECT_EQ(CodeOf([&] { d.fs.DeleteFile("C:\\dst\\calyra.htt", false); }),
              Err::PermissionDenied);
    EXPECT_TRUE(d.fs.FileExists("C:\\dst\\calyra.htt"));
    d.fs.DeleteFile("C:\\dst\\calyra.htt", true);
    EXPECT_FALSE(d.fs.FileExists("C:\\dst\\calyra.htt"));

    d.fs.MoveFile("C:\\src\\Calyra.htt", "C:\\src\\CALYRA.HTT");
    EXPECT_EQ(d.fs.Stat("C:\\src\\calyra.htt")->name, "CALYRA.HTT")
        << "a rename that changes only case";
    d.fs.MoveFile("C:\\src\\calyra.htt", "C:\\dst\\moved.htt");
    EXPECT_FALSE(d.fs.FileExists("C:\\src\\Calyra.htt"));
    EXPECT_EQ(d.fs.ReadFile("C:\\dst\\moved.htt"), "new");
}

TEST(Files, NothingOutsideTheMachineIsReachable) {
    Drive d;
    TempDir outside;
    std::ofstream(outside / "secret") << "secret";
    mkdir((outside / "dir").c_str(), 0755);
    d.HostDir("inside");
    d.HostFile("inside/target.txt", "inside");
    symlink((outside / "secret").c_str(), (d.root + "/out_file").c_str());
    symlink(outside.path.c_str(), (d.root + "/out_dir").c_str());
    symlink("../../", (d.root + "/inside/up").c_str());
    symlink((d.root + "/inside/target.txt").c_str(), (d.root + "/in_link").c_str());
    symlink("/nonexistent/x", (d.root + "/dangling").c_str());

    std::string up =
        "C:\\inside\\..\\..\\" + outside.path.substr(outside.path.rfind('/') + 1) + "\\secret";
    struct Case {
        std::string path;
        Err want;
    } cases[] = {
        {"C:\\out_file", Err::PermissionDenied},
        {"C:\\out_dir\\secret", Err::PermissionDenied},
        {"C:\\inside\\up\\etc\\passwd", Err::PermissionDenied},
        {"C:\\dangling", Err::PermissionDenied},
        {up, Err::PathNotFound},
        {"C:\\..\\secret", Err::PathNotFound},
        {outside / "secret", Err::PathNotFound}, // a Linux path names C:\tmp\... on the drive
        {"/etc/passwd", Err::PathNotFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodeOf([&] { d.fs.ReadFile(c.path); }), c.want) << c.path;
        EXPECT_NE(CodeOf([&] { d.fs.WriteFile(c.path, "overwritten"); }), Err::Io) << c.path;
        EXPECT_NE(CodeOf([&] { d.fs.DeleteFile(c.path, true); }), Err::Io) << c.path;
        EXPECT_FALSE(d.fs.FileExists(c.path)) << c.path;
    }
    EXPECT_NE(CodeOf([&] { d.fs.CopyFile("C:\\inside\\target.txt", "C:\\out_dir\\", true); }),
              Err::Io);
    EXPECT_NE(CodeOf([&] { d.fs.MoveFile("C:\\inside\\target.txt", "C:\\out_dir\\moved"); }),
              Err::Io);
    EXPECT_NE(CodeOf([&] { d.fs.List("C:\\out_dir"); }), Err::Io);
    for (const FileInfo& f : d.fs.List("C:\\")) EXPECT_NE(f.name.rfind("out_", 0), 0u) << f.name;
    d.HostDir("holder");
    symlink(outside.path.c_str(), (d.root + "/holder/link").c_str());
    d.fs.DeleteFolder("C:\\holder", true);
    EXPECT_FALSE(d.fs.FolderExists("C:\\holder"));
    std::ifstream check(outside / "secret");
    std::string text;
    check >> text;
    EXPECT_EQ(text, "secret");
    EXPECT_EQ(access((outside / "dir").c_str(), F_OK), 0);
    EXPECT_EQ(d.fs.ReadFile("C:\\in_link"), "inside") << "a link that stays inside works";
    symlink("..", (d.root + "/inside/loop").c_str());
    d.fs.CopyFolder("C:\\inside", "C:\\copied", true); // ends, although the link leads up
    EXPECT_TRUE(d.fs.FileExists("C:\\copied\\target.txt"));
}

TEST(Files, DrivesCAAndTheCdRom) {
    Drive d;
    auto c = d.fs.Drive('c');
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->ready);
    EXPECT_EQ(c->type, 2);
    EXPECT_GT(c->totalBytes, 0);
    EXPECT_LE(c->freeBytes, c->totalBytes);
    auto a = d.fs.Drive('A');
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->ready);
    EXPECT_EQ(a->type, 1);
    auto cd = d.fs.Drive('d');
    ASSERT_TRUE(cd);
    EXPECT_FALSE(cd->ready);
    EXPECT_EQ(cd->type, 4);
    EXPECT_FALSE(d.fs.Drive('E'));
}
