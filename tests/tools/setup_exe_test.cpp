// Tests of the cross-built CalyraSetup.exe, read back with pe.h: its resources, version
// information, headers, imports and size. Skipped until the win32 preset has built it.
#include "pe.h"
#include "required.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using pe::Bytes;

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return s;
}

const struct {
    uint32_t id;
    const char* file;
} payload[] = {{101, "Desktop.ini"},    {102, "Folder.ico"}, {103, "Install.htt"},
               {104, "Preview.html"},   {105, "calyra.bmp"}, {106, "Calyra.htt"},
               {107, "CalyraHelp.html"}};

Bytes padded(const char* file) {
    Bytes b = readFile(std::string(CALYRA_SOURCE_DIR) + "/payload/" + file);
    b.resize((b.size() + 3) / 4 * 4, 0);
    return b;
}

class SetupExe : public ::testing::Test {
  protected:
    void SetUp() override {
        Bytes b = readFile(CALYRA_SETUP_EXE);
        REQUIRE_BUILT(!b.empty(), CALYRA_SETUP_EXE << " not built yet (win32 preset)");
        std::string error;
        ASSERT_TRUE(pe::parse(b, exe, error)) << error;
    }
    const pe::Resource* custom(uint32_t id) const {
        for (const pe::Resource& r : exe.resources)
            if (r.typeName == "CUSTOM" && r.name.empty() && r.id == id) return &r;
        return nullptr;
    }
    pe::File exe;
};

TEST_F(SetupExe, RunsOnWindowsMe) {
    EXPECT_EQ(exe.machine, 0x14C) << "i386";
    EXPECT_EQ(exe.magic, 0x10B) << "PE32";
    EXPECT_EQ(exe.subsystem, 2) << "GUI";
    EXPECT_EQ(exe.subsystemMajor, 4);
    EXPECT_EQ(exe.subsystemMinor, 0);
}

TEST_F(SetupExe, PayloadIsStoredPaddedWithCodePage1200) {
    for (const auto& p : payload) {
        const pe::Resource* r = custom(p.id);
        ASSERT_NE(r, nullptr) << p.id;
        Bytes want = padded(p.file);
        ASSERT_GT(want.size(), 2u) << p.file;
        EXPECT_EQ(r->language, 3081u) << p.id;
        EXPECT_EQ(r->codePage, 1200u) << p.id;
        EXPECT_EQ(r->size, want.size()) << p.id << " " << p.file;
        EXPECT_TRUE(exe.data(*r) == want) << p.id << " differs from " << p.file << " with its fill";
    }
}

// Every resource there is: the payload, the icon group with its two images, the version.
TEST_F(SetupExe, HoldsNoOtherResource) {
    std::multiset<std::string> got, want;
    for (const pe::Resource& r : exe.resources) {
        std::ostringstream s;
        s << (r.typeName.empty() ? std::to_string(r.typeId) : '"' + r.typeName + '"') << " "
          << (r.name.empty() ? std::to_string(r.id) : '"' + r.name + '"') << " " << r.language;
        got.insert(s.str());
    }
    for (const auto& p : payload) want.insert("\"CUSTOM\" " + std::to_string(p.id) + " 3081");
    want.insert({"3 30001 0", "3 30002 0", "14 1 0", "16 1 1033"});
    EXPECT_EQ(got, want);
}

TEST_F(SetupExe, IconGroupNamesTwo8BitImages) {
    const pe::Resource* group = exe.find(pe::RtGroupIcon, 1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->language, 0u);
    std::vector<pe::GroupIconEntry> icons;
    std::string error;
    ASSERT_TRUE(pe::parseGroupIcon(exe.data(*group), icons, error)) << error;
    ASSERT_EQ(icons.size(), 2u);
    const struct {
        uint16_t id;
        int size;
        uint32_t bytes;
        const char* file;
    } want[] = {{30001, 32, 2216, "icon32.bin"}, {30002, 16, 1384, "icon16.bin"}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(icons[i].id, want[i].id);
        EXPECT_EQ(icons[i].width, want[i].size);
        EXPECT_EQ(icons[i].height, want[i].size);
        EXPECT_EQ(icons[i].bitCount, 8);
        EXPECT_EQ(icons[i].size, want[i].bytes);
        const pe::Resource* icon = exe.find(pe::RtIcon, want[i].id);
        ASSERT_NE(icon, nullptr) << want[i].id;
        EXPECT_EQ(icon->language, 0u);
        EXPECT_EQ(icon->size, want[i].bytes);
        EXPECT_TRUE(exe.data(*icon) ==
                    readFile(std::string(CALYRA_SOURCE_DIR) + "/setup/res/" + want[i].file));
    }
}

TEST_F(SetupExe, VersionInformation) {
    const pe::Resource* res = exe.find(pe::RtVersion, 1);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->language, 1033u);
    pe::VersionInfo vi;
    std::string error;
    ASSERT_TRUE(pe::parseVersion(exe.data(*res), vi, error)) << error;
    EXPECT_EQ(vi.fileMS, 0x00010000u);
    EXPECT_EQ(vi.fileLS, 0x00000001u);
    EXPECT_EQ(vi.productMS, 0x00010000u);
    EXPECT_EQ(vi.productLS, 0x00000001u);
    EXPECT_EQ(vi.type, 1u) << "VFT_APP";
    EXPECT_EQ(vi.os, 4u) << "VOS__WINDOWS32";
    ASSERT_EQ(vi.tables.size(), 1u);
    EXPECT_EQ(vi.tables[0].key, "040904B0");
    std::map<std::string, std::string> strings;
    for (const auto& [key, value] : vi.tables[0].strings) {
        EXPECT_TRUE(strings.emplace(key, value).second) << key << " twice";
    }
    EXPECT_EQ(strings["ProductName"], "Calyra's Webview");
    EXPECT_EQ(strings["FileDescription"], "Calyra's Webview Self-Extractor");
    EXPECT_EQ(strings["FileVersion"], "1.00.0001");
    EXPECT_EQ(strings["ProductVersion"], "1.00.0001");
    for (const char* key :
         {"CompanyName", "LegalCopyright", "InternalName", "OriginalFilename", "Comments"})
        EXPECT_FALSE(strings[key].empty()) << key;
    EXPECT_EQ(strings.size(), 9u);
    EXPECT_EQ(vi.translations, (std::vector<std::pair<uint16_t, uint16_t>>{{0x0409, 0x04B0}}));
}

// The allowlist: "dll function # source", the source required.
std::map<std::string, std::set<std::string>> allowlist(std::vector<std::string>& problems) {
    std::map<std::string, std::set<std::string>> allowed;
    std::ifstream in(WIN98_IMPORTS);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string dll, fn, hash, source;
        s >> dll >> fn >> hash;
        std::getline(s, source);
        if (hash != "#" || source.find_first_not_of(' ') == std::string::npos)
            problems.push_back("no source: " + line);
        allowed[lower(dll)].insert(fn);
    }
    return allowed;
}

TEST_F(SetupExe, ImportsOnlySystemFunctionsOfWindows98) {
    const std::set<std::string> systemDlls = {"kernel32.dll", "user32.dll", "gdi32.dll",
                                              "advapi32.dll", "ole32.dll",  "oleaut32.dll",
                                              "shell32.dll",  "msvcrt.dll"};
    std::vector<std::string> problems;
    auto allowed = allowlist(problems);
    ASSERT_FALSE(allowed.empty()) << "cannot read " << WIN98_IMPORTS;
    for (const auto& [dll, fns] : allowed)
        if (!systemDlls.count(dll)) problems.push_back("allowlist names " + dll);
    std::map<std::string, std::set<std::string>> used;
    for (const pe::Import& imp : exe.imports) {
        std::string dll = lower(imp.dll);
        if (!systemDlls.count(dll)) problems.push_back("imports from " + imp.dll);
        for (const std::string& fn : imp.functions) {
            used[dll].insert(fn);
            if (!allowed[dll].count(fn))
                problems.push_back(imp.dll + " " + fn + " is not on the allowlist");
        }
    }
    // The list stays short: a function the executable no longer imports goes.
    for (const auto& [dll, fns] : allowed)
        for (const std::string& fn : fns)
            if (!used[dll].count(fn))
                problems.push_back(dll + " " + fn + " is listed but not imported");
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(SetupExe, FitsTheSizeBudget) {
    uint64_t payloadBytes = 0;
    for (const auto& p : payload) payloadBytes += padded(p.file).size();
    const uint64_t logo = 148834;
    ASSERT_GT(exe.bytes.size(), payloadBytes + logo);
    EXPECT_LE(exe.bytes.size() - payloadBytes - logo, 65536u)
        << "file " << exe.bytes.size() << ", payload " << payloadBytes << ", logo " << logo;
}

} // namespace
