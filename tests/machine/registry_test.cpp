// The registry: names, roots, types, the REGEDIT4 file, bad files and several writers.
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "machine/error.h"
#include "machine/registry.h"
#include "tempdir.h"

using namespace machine;

namespace {

struct Reg {
    TempDir dir;
    std::string file = dir / "registry.reg";
    Registry reg{file, dir / "registry.lock"};
};

} // namespace

TEST(Registry, NamesAndRootsAreFoundHoweverSpelled) {
    Reg r;
    r.reg.Write("HKEY_CURRENT_USER\\Software\\Tolvane\\FolderHtt", "AutoSize",
                RegValue::String("Yes"));
    r.reg.Write(
        "HKCR\\Directory\\ShellEx\\ExtShellFolderViews\\{5984FFE0-28D4-11CF-AE66-08002B2E1262}",
        "PersistMoniker", RegValue::String("file://%webdir%\\Folder.htt"));
    struct Case {
        const char* key;
        const char* name;
        const char* want; // nullptr: missing
    } cases[] = {
        {"HKCU\\Software\\Tolvane\\FolderHtt", "AutoSize", "Yes"},
        {"hkcu\\software\\tolvane\\folderhtt", "autosize", "Yes"},
        {"HKEY_USERS\\.DEFAULT\\Software\\Tolvane\\FolderHtt", "AUTOSIZE", "Yes"},
        {"HKU\\.default\\Software\\Tolvane\\FolderHtt\\", "AutoSize", "Yes"},
        {"HKCU\\Software\\Tolvane\\FolderHtt", "SmartSize", nullptr},
        {"HKCU\\Software\\Tolvane\\Missing", "AutoSize", nullptr},
        {"HKEY_CLASSES_ROOT\\Directory\\shellex\\ExtShellFolderViews\\{5984ffe0-28d4-11cf-ae66-"
         "08002b2e1262}",
         "persistmoniker", "file://%webdir%\\Folder.htt"},
        {"HKLM\\SOFTWARE\\Classes\\Directory\\shellex\\ExtShellFolderViews\\{5984FFE0-28D4-11CF-"
         "AE66-08002B2E1262}",
         "PersistMoniker", "file://%webdir%\\Folder.htt"},
        {"HKEY_LOCAL_MACHINE\\Software\\classes\\directory\\SHELLEX\\ExtShellFolderViews\\{"
         "5984FFE0-28D4-11CF-AE66-08002B2E1262}",
         "PersistMoniker", "file://%webdir%\\Folder.htt"},
    };
    for (const auto& c : cases) {
        auto v = r.reg.Read(c.key, c.name);
        if (!c.want) {
            EXPECT_FALSE(v) << c.key << " " << c.name;
        } else {
            ASSERT_TRUE(v) << c.key << " " << c.name;
            EXPECT_EQ(v->AsString(), c.want) << c.key;
        }
    }
    EXPECT_THROW(r.reg.Read("HKEY_NOWHERE\\x", "y"), Error);
    EXPECT_THROW(r.reg.Write("HKXX\\x", "y", RegValue::String("z")), Error);
}

TEST(Registry, DefaultValueAndFirstSpellingOfANameStay) {
    Reg r;
    r.reg.Write("HKCU\\Software\\Tolvane\\FolderHtt", "", RegValue::String("Version 1.3"));
    r.reg.Write("HKCU\\Software\\Tolvane\\FolderHtt", "AutoSize", RegValue::String("No"));
    r.reg.Write("HKCU\\Software\\TOLVANE\\folderhtt", "autosize", RegValue::String("Yes"));
    auto values = r.reg.Values("HKCU\\Software\\Tolvane\\FolderHtt");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].first, "");
    EXPECT_EQ(values[0].second.AsString(), "Version 1.3");
    EXPECT_EQ(values[1].first, "AutoSize");
    EXPECT_EQ(values[1].second.AsString(), "Yes");
    EXPECT_EQ(r.reg.SubKeys("HKCU\\Software"), std::vector<std::string>{"Tolvane"});
}

TEST(Registry, EveryTypeSurvivesTheFile) {
    Reg r;
    const char* key = "HKLM\\SOFTWARE\\Test";
    std::vector<std::pair<std::string, RegValue>> values = {
        {"sz", RegValue::String("C:\\Program Files \"quoted\"")},
        {"expand", RegValue::String("%windir%\\x", kRegExpandSz)},
        {"dword", RegValue::Dword(0xDEADBEEF)},
        {"binary", RegValue::Binary(std::string("\x00\x01\xFF", 3))},
        {"long binary", RegValue::Binary(std::string(100, '\x5A'))},
        {"multi", RegValue::MultiString({"one", "two"})},
        {"lines", RegValue::String("first\r\nsecond")},
        {"empty", RegValue::String("")},
        {"ansi \xE9", RegValue::String("caf\xE9")},
        {"odd", RegValue{11, "\x01\x02"}},
    };
    for (auto& [n, v] : values) r.reg.Write(key, n, v);
    Registry again(r.file, r.dir / "registry.lock");
    for (auto& [n, v] : values) {
        auto got = again.Read(key, n);
        ASSERT_TRUE(got) << n;
        EXPECT_EQ(*got, v) << n;
    }
    EXPECT_EQ(Slurp(r.file).rfind("REGEDIT4\n", 0), 0u);
    std::string text = Slurp(r.file) + Slurp(r.file + ".journal"); // the latest may be in either
    EXPECT_NE(text.find("\"sz\"=\"C:\\\\Program Files \\\"quoted\\\"\"\n"), std::string::npos);
    EXPECT_NE(text.find("\"dword\"=dword:deadbeef\n"), std::string::npos);
    EXPECT_NE(text.find("\"binary\"=hex:00,01,ff\n"), std::string::npos);
    EXPECT_NE(text.find("\"expand\"=hex(2):25,77,69"), std::string::npos);
    EXPECT_NE(text.find(",\\\n  5a,"), std::string::npos); // long lines go on after a backslash
}

TEST(Registry, NamesThatWouldTearTheFileAreRefused) {
    Reg r;
    r.reg.Write("HKCU\\Software", "ok", RegValue::String("1"));
    EXPECT_THROW(r.reg.Write("HKCU\\Software\\New\\a\nb", "x", RegValue::String("1")), Error);
    EXPECT_THROW(r.reg.Write("HKCU\\Software", "a\r\nb", RegValue::String("1")), Error);
    EXPECT_THROW(r.reg.Write("HKCU\\Software", std::string("a\0b", 3), RegValue::String("1")),
                 Error);
    Registry again(r.file, r.dir / "registry.lock");
    EXPECT_TRUE(again.Read("HKCU\\Software", "ok"));
    EXPECT_FALSE(again.KeyExists("HKCU\\Software\\New"));
    r.reg.Write("HKCU\\Software", "later", RegValue::String("1"));
    EXPECT_FALSE(r.reg.KeyExists("HKCU\\Software\\New")) << "nothing of the refused write stays";
}

TEST(Registry, AValueOfMoreThan16300BytesIsRefused) {
    Reg r;
    r.reg.Write("HKCU\\Software", "v", RegValue::String(std::string(16299, '1'))); // and its NUL
    EXPECT_THROW(r.reg.Write("HKCU\\Software", "v", RegValue::String(std::string(16300, '1'))),
                 Error);
    EXPECT_EQ(r.reg.Read("HKCU\\Software", "v")->AsString().size(), 16299u)
        << "the refused write leaves the stored value";
}

TEST(Registry, ImportAppliesAReadableRegFile) {
    Reg r;
    r.reg.Write("HKCU\\Software\\Old", "x", RegValue::String("1"));
    r.reg.Write("HKCU\\Software\\Keep", "gone", RegValue::String("1"));
    r.reg.Import("REGEDIT4\r\n\r\n"
                 "; a comment\r\n"
                 "[HKEY_CURRENT_USER\\Software\\New]\r\n"
                 "@=\"default\"\r\n"
                 "\"Bytes\"=hex:01,02,\\\r\n"
                 "  03\r\n"
                 "\"Count\"=dword:2a\r\n"
                 "[-HKEY_CURRENT_USER\\Software\\Old]\r\n"
                 "[HKEY_CURRENT_USER\\Software\\Keep]\r\n"
                 "\"gone\"=-\r\n",
                 "new.reg");
    EXPECT_EQ(r.reg.Read("HKCU\\Software\\New", "")->AsString(), "default");
    EXPECT_EQ(r.reg.Read("HKCU\\Software\\New", "Bytes")->data, "\x01\x02\x03");
    EXPECT_EQ(r.reg.Read("HKCU\\Software\\New", "Count")->AsDword(), 42u);
    EXPECT_FALSE(r.reg.KeyExists("HKCU\\Software\\Old"));
    EXPECT_TRUE(r.reg.KeyExists("HKCU\\Software\\Keep"));
    EXPECT_FALSE(r.reg.Read("HKCU\\Software\\Keep", "gone"));
    std::string exported = r.reg.Export("HKCU\\Software\\New");
    EXPECT_NE(exported.find("[HKEY_CURRENT_USER\\Software\\New]\n@=\"default\"\n"),
              std::string::npos);
}

TEST(Registry, DeleteKeyTakesItsSubkeysButNeverARoot) {
    Reg r;
    r.reg.Write("HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\explorer\\WebView\\Templates\\"
                "5\\Supporting Files",
                "wvleft.bmp", RegValue::String("x"));
    EXPECT_TRUE(r.reg.DeleteKey(
        "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\explorer\\WebView\\Templates\\5"));
    EXPECT_FALSE(r.reg.KeyExists("HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\explorer\\Web"
                                 "View\\Templates\\5\\Supporting Files"));
    EXPECT_TRUE(r.reg.KeyExists(
        "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\explorer\\WebView\\Templates"));
    EXPECT_FALSE(r.reg.DeleteKey(
        "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\explorer\\WebView\\Templates\\5"));
    r.reg.Write("HKCR\\.txt", "", RegValue::String("txtfile"));
    r.reg.Write("HKCU\\x", "", RegValue::String("y"));
    for (const char* root : {"HKCR", "HKCR\\", "HKCU", "HKLM\\", "HKEY_USERS"})
        EXPECT_FALSE(r.reg.DeleteKey(root)) << root;
    EXPECT_TRUE(r.reg.KeyExists("HKCR\\.txt"));
    EXPECT_TRUE(r.reg.KeyExists("HKCU\\x"));
}

TEST(Registry, BadFilesAreRefusedWithTheirLineAndNeverOverwritten) {
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"", "line 1"},
        {"Windows Registry Editor Version 5.00\n", "line 1"},
        {"REGEDIT4\n\n\"orphan\"=\"value\"\n", "line 3"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"unterminated\n", "line 3"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=dword:123456789\n", "line 3"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=hex:01,zz\n", "line 3"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=hex:01,\\\n", "line 3"},
        {"REGEDIT4\n[HKEY_NOWHERE\\A]\n", "line 2"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\n", "line 2"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"a\"\"b\"\n", "line 3"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"a\\qb\"\n", "line 3"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"ok\"\njunk\n", "line 4"},
    };
    for (const auto& c : cases) {
        Reg r;
        { std::ofstream(r.file, std::ios::binary) << c.text; }
        try {
            r.reg.Write("HKLM\\A", "new", RegValue::String("v"));
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Error& e) {
            EXPECT_EQ(e.code, Err::BadRegistry);
            EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << e.what();
        }
        EXPECT_THROW(r.reg.Read("HKLM\\A", "x"), Error);
        EXPECT_EQ(Slurp(r.file), c.text);
        // A bad import changes nothing either.
        Reg good;
        good.reg.Write("HKLM\\A", "x", RegValue::String("1"));
        std::string before = Slurp(good.file);
        EXPECT_THROW(good.reg.Import(c.text, "bad.reg"), Error);
        EXPECT_EQ(Slurp(good.file), before);
    }
}

TEST(Registry, ABigFileIsReadWholeWithItsLinesCounted) {
    // Over two megabytes, more than one piece of the reading: every key arrives, and a bad
    // line far down is named by its own number.
    std::string text = "REGEDIT4\r\n\r\n";
    size_t lines = 2;
    for (int i = 0; i < 30000; ++i) {
        text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Big\\Key" + std::to_string(i) +
                "]\r\n\"Bytes\"=hex:01,02,\\\r\n  03\r\n@=\"" + std::to_string(i) + "\"\r\n\r\n";
        lines += 5;
    }
    Reg r;
    { std::ofstream(r.file, std::ios::binary) << text; }
    EXPECT_EQ(r.reg.SubKeys("HKLM\\SOFTWARE\\Big").size(), 30000u);
    for (int i : {0, 12345, 29999}) {
        std::string key = "HKLM\\SOFTWARE\\Big\\Key" + std::to_string(i);
        EXPECT_EQ(r.reg.Read(key, "")->AsString(), std::to_string(i));
        EXPECT_EQ(r.reg.Read(key, "Bytes")->data, "\x01\x02\x03");
    }
    Reg bad;
    { std::ofstream(bad.file, std::ios::binary) << text << "[HKEY_LOCAL_MACHINE\\X]\r\njunk\r\n"; }
    try {
        bad.reg.Read("HKLM\\X", "");
        ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("line " + std::to_string(lines + 2) + ":"),
                  std::string::npos)
            << e.what();
    }
}

TEST(Registry, TwoProcessesWritingAtOnceLoseNothing) {
    Reg r;
    r.reg.Write("HKCU\\Software\\Race", "start", RegValue::String("0"));
    const int kWrites = 60;
    pid_t kids[2];
    for (int k = 0; k < 2; ++k) {
        kids[k] = fork();
        if (kids[k] == 0) {
            Registry mine(r.file, r.dir / "registry.lock");
            int rc = 0;
            for (int i = 0; i < kWrites; ++i) {
                std::string name = "p" + std::to_string(k) + "_" + std::to_string(i);
                try {
                    mine.Write("HKCU\\Software\\Race", name,
                               RegValue::Dword(static_cast<uint32_t>(i)));
                    mine.Read("HKCU\\Software\\Race", "start");
                    if (i % 3 == 2 && !mine.DeleteValue("HKCU\\Software\\Race", name)) rc = 1;
                } catch (...) {
                    rc = 1;
                }
            }
            _exit(rc);
        }
    }
    // Meanwhile this process reads: it must always see a complete file.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(r.reg.Read("HKCU\\Software\\Race", "start"));
    for (pid_t kid : kids) {
        int status = 0;
        waitpid(kid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < kWrites; ++i) {
            auto v = r.reg.Read("HKCU\\Software\\Race",
                                "p" + std::to_string(k) + "_" + std::to_string(i));
            if (i % 3 == 2) {
                EXPECT_FALSE(v) << k << " " << i;
                continue;
            }
            ASSERT_TRUE(v) << k << " " << i;
            EXPECT_EQ(v->AsDword(), static_cast<uint32_t>(i));
        }
    EXPECT_EQ(r.reg.Values("HKCU\\Software\\Race").size(), 1u + 2 * kWrites * 2 / 3);
}
