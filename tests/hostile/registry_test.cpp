// Registry paths, files and numbers made to wipe a root, nest without end or tear the file:
// refused with an error that says what and where, and the rest of the registry kept.
#include <gtest/gtest.h>

#include <fstream>

#include "bounded.h"
#include "machine/error.h"
#include "machine/machine.h"
#include "machine/registry.h"
#include "webview/machineadapter.h"

using namespace hostile;
using machine::Registry;
using machine::RegValue;

namespace {

// A literal with the NULs it holds.
template <size_t N> std::string Bytes(const char (&s)[N]) {
    return std::string(s, N - 1);
}

struct HostileRegistry : ::testing::Test {
    void SetUp() override {
        reg.Write("HKCU\\Canary", "v", RegValue::String("keep"));
        reg.Write("HKCR\\.canary", "", RegValue::String("keep"));
        reg.Write("HKCC\\Canary", "v", RegValue::String("keep"));
    }
    bool CanariesKept() {
        auto a = reg.Read("HKCU\\Canary", "v"), b = reg.Read("HKCR\\.canary", "");
        auto c = reg.Read("HKCC\\Canary", "v");
        return a && a->AsString() == "keep" && b && b->AsString() == "keep" && c &&
               c->AsString() == "keep";
    }
    std::string ImportError(const std::string& text) {
        try {
            reg.Import(text, "evil.reg");
        } catch (const machine::Error& e) {
            return e.what();
        }
        return "";
    }
    TempDir dir;
    Registry reg{dir / "registry.reg", dir / "registry.lock"};
};

TEST_F(HostileRegistry, KeysThatARootStandsForAreNeverDeleted) {
    for (const char* key :
         {"HKU\\.DEFAULT\\", "HKEY_USERS\\.default", "HKU\\\\.DEFAULT\\\\",
          "HKLM\\SOFTWARE\\Classes\\", "HKEY_LOCAL_MACHINE\\software\\CLASSES", "HKLM\\SOFTWARE",
          "HKLM\\Config\\0001", "HKLM\\Config", "HKCU\\", "HKCR\\", "HKCC"}) {
        EXPECT_FALSE(reg.DeleteKey(key)) << key;
        EXPECT_TRUE(CanariesKept()) << key;
    }
    for (const char* line : {"[-HKEY_USERS\\.DEFAULT]", "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes]",
                             "[-HKEY_LOCAL_MACHINE\\Software]", "[-HKEY_CURRENT_USER]"}) {
        ImportError(std::string("REGEDIT4\r\n\r\n") + line + "\r\n");
        EXPECT_TRUE(CanariesKept()) << line;
    }
    EXPECT_TRUE(reg.DeleteKey("HKCU\\Canary")); // ordinary keys still go
}

TEST_F(HostileRegistry, DeepKeysAreRefusedAndTheFileStaysSmall) {
    std::string deep = "HKCU";
    for (int i = 0; i < 100000; ++i) deep += "\\a";
    Outcome o = RunBounded(
        [&] {
            try {
                reg.Write(deep, "v", RegValue::String("x"));
                return false;
            } catch (const machine::Error&) {
            }
            std::string error = ImportError("REGEDIT4\r\n\r\n[" + deep + "]\r\n");
            if (error.find("evil.reg, line 3") == std::string::npos) return false;
            // As deep as Windows allows (HKCU stands for a key one level down) still works,
            // and reads back from the file.
            std::string ok = "HKCU";
            for (int i = 0; i < 511; ++i) ok += "\\a";
            reg.Write(ok, "v", RegValue::String("deep"));
            Registry again(dir / "registry.reg", dir / "registry.lock");
            auto v = again.Read(ok, "v");
            std::ifstream file(dir / "registry.reg", std::ios::binary | std::ios::ate);
            return v && v->AsString() == "deep" && CanariesKept() &&
                   file.tellg() < std::streamoff(4 << 20);
        },
        30, 2048);
    EXPECT_EQ(o, Outcome::Passed) << Name(o);
}

TEST_F(HostileRegistry, NamesThatWouldTearTheFileAreRefusedWithTheirLine) {
    const std::string cases[] = {
        Bytes("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\X]\r\n\"a\rb\"=\"v\"\r\n"),
        Bytes("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\X]\r\n\"a\0b\"=\"v\"\r\n"),
        Bytes("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\X]\r\n\r\n[HKEY_CURRENT_USER\\a\0b]\r\n"),
    };
    int n = 0;
    for (const std::string& text : cases) {
        std::string error = ImportError(text);
        std::string line = n++ < 2 ? "line 4" : "line 5";
        EXPECT_NE(error.find("evil.reg, " + line), std::string::npos) << error;
        EXPECT_FALSE(reg.KeyExists("HKCU\\X\\") && reg.Read("HKCU\\X", "a"));
    }
    // The machine's own file is read by the same rules.
    auto m = machine::Machine::Open(dir / "m");
    m.reset();
    std::ofstream(dir / "m/registry.reg", std::ios::binary | std::ios::app)
        << Bytes("\r\n[HKEY_USERS\\.DEFAULT\\X]\r\n\"a\0b\"=\"v\"\r\n");
    try {
        machine::Machine::Open(dir / "m");
        ADD_FAILURE() << "a NUL in a value name was read";
    } catch (const machine::Error& e) {
        EXPECT_NE(std::string(e.what()).find("line"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("CR or NUL"), std::string::npos) << e.what();
    }
}

TEST(HostileRegistryNumbers, DwordsAreNumbersInRange) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t value;
    } cases[] = {{"0", true, 0},
                 {"4294967295", true, 4294967295u},
                 {"-1", true, 4294967295u},
                 {"0x10", true, 16},
                 {"abc", false, 0},
                 {"", false, 0},
                 {"4294967296", false, 0},
                 {"12abc", false, 0},
                 {"-2147483649", false, 0},
                 {"99999999999999999999", false, 0}};
    for (auto& c : cases) {
        auto v = RegValue::DwordOf(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        if (v && c.ok) {
            EXPECT_EQ(*v, c.value) << c.text;
        }
    }
    TempDir dir;
    webview::MachinePlatform p(machine::Machine::Open(dir / "m"));
    std::string error;
    EXPECT_FALSE(p.Setup({"setreg", "HKCU\\P", "abc", "REG_DWORD"}, error));
    EXPECT_NE(error.find("abc"), std::string::npos) << error;
    EXPECT_FALSE(p.Setup({"setreg", "HKCU\\P", "4294967296", "REG_DWORD"}, error));
    EXPECT_FALSE(p.machine().registry().Read("HKCU", "P"));
}

} // namespace
