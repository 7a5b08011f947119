// Tests of the PE reader, rsrcpatch and pedump on a DLL made by the cross toolchain, and on
// damaged copies of it.
#include "pe.h"
#include "required.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using pe::Bytes;

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

void put32(Bytes& b, uint64_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = uint8_t(v >> 8 * i);
}

struct Output {
    int status;
    std::string output;
};

Output run(const std::string& cmd) {
    Output r{-1, ""};
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

class Fixture : public ::testing::Test {
  protected:
    void SetUp() override {
        bytes = readFile(FIXTURE_DLL);
        REQUIRE_BUILT(!bytes.empty(), "no fixture DLL: the mingw-w64 toolchain is missing");
        std::string error;
        ASSERT_TRUE(pe::parse(bytes, file, error)) << error;
        dir = fs::temp_directory_path() / ("pe-test-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    const pe::Resource& resource(const std::string& type, uint32_t id, uint32_t lang) {
        for (const pe::Resource& r : file.resources)
            if (r.typeName == type && r.id == id && r.language == lang) return r;
        throw std::runtime_error("no such resource");
    }
    Bytes bytes;
    pe::File file;
    fs::path dir;
};

TEST_F(Fixture, ReadsHeadersAndImports) {
    EXPECT_EQ(file.machine, 0x14C);
    EXPECT_EQ(file.magic, 0x10B);
    EXPECT_EQ(file.subsystemMajor, 4);
    EXPECT_EQ(file.subsystemMinor, 0);
    ASSERT_EQ(file.imports.size(), 1u);
    EXPECT_EQ(file.imports[0].dll, "KERNEL32.dll");
    EXPECT_EQ(file.imports[0].functions, (std::vector<std::string>{"GetTickCount", "lstrlenA"}));
    EXPECT_EQ(pe::checkSum(bytes, file.checkSumOffset), file.checkSum) << "the linker's checksum";
}

TEST_F(Fixture, ReadsTheResourceTree) {
    struct Expect {
        std::string type;
        uint32_t typeId, id, language, size;
    } expected[] = {
        {"CUSTOM", 0, 101, 3081, 3}, {"CUSTOM", 0, 102, 1033, 5}, {"CUSTOM", 0, 102, 3081, 5},
        {"OTHER", 0, 7, 1033, 2},    {"", 3, 30001, 0, 2216},     {"", 3, 30002, 0, 1384},
        {"", 14, 1, 0, 34},          {"", 16, 1, 1033, 0},
    };
    ASSERT_EQ(file.resources.size(), std::size(expected));
    for (size_t i = 0; i < file.resources.size(); ++i) {
        const pe::Resource& r = file.resources[i];
        const Expect& e = expected[i];
        EXPECT_EQ(r.typeName, e.type) << i;
        EXPECT_EQ(r.typeId, e.typeId) << i;
        EXPECT_TRUE(r.name.empty()) << i;
        EXPECT_EQ(r.id, e.id) << i;
        EXPECT_EQ(r.language, e.language) << i;
        if (e.size) {
            EXPECT_EQ(r.size, e.size) << i;
        }
        EXPECT_EQ(r.codePage, 0u) << "the resource compiler writes 0";
    }
    EXPECT_EQ(file.data(resource("CUSTOM", 101, 3081)), (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(file.data(resource("CUSTOM", 102, 1033)), (Bytes{'h', 'e', 'l', 'l', 'o'}));
    ASSERT_NE(file.find(pe::RtIcon, 30002), nullptr);
    EXPECT_EQ(file.data(*file.find(pe::RtIcon, 30002)),
              readFile(CALYRA_SOURCE_DIR "/setup/res/icon16.bin"));
}

TEST_F(Fixture, ReadsGroupIconAndVersion) {
    std::vector<pe::GroupIconEntry> icons;
    std::string error;
    ASSERT_TRUE(pe::parseGroupIcon(file.data(*file.find(pe::RtGroupIcon, 1)), icons, error))
        << error;
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].id, 30001);
    EXPECT_EQ(icons[0].width, 32);
    EXPECT_EQ(icons[0].bitCount, 8);
    EXPECT_EQ(icons[0].size, 2216u);
    EXPECT_EQ(icons[1].id, 30002);
    EXPECT_EQ(icons[1].height, 16);

    pe::VersionInfo vi;
    ASSERT_TRUE(pe::parseVersion(file.data(*file.find(pe::RtVersion, 1)), vi, error)) << error;
    EXPECT_EQ(vi.fileMS, 0x00010002u);
    EXPECT_EQ(vi.fileLS, 0x00030004u);
    EXPECT_EQ(vi.productMS, 0x00050006u);
    EXPECT_EQ(vi.productLS, 0x00070008u);
    EXPECT_EQ(vi.os, 0x40004u);
    EXPECT_EQ(vi.type, 1u);
    ASSERT_EQ(vi.tables.size(), 1u);
    EXPECT_EQ(vi.tables[0].key, "040904B0");
    using Strings = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(vi.tables[0].strings,
              (Strings{{"ProductName", "Fixture"}, {"Comments", "caf\xC3\xA9"}}));
    EXPECT_EQ(vi.translations, (std::vector<std::pair<uint16_t, uint16_t>>{{0x409, 1200}}));
}

// Every damaged copy is read without a fault (the sanitizer preset sees any stray read), and
// copies that lose what the reader needs are rejected.
TEST_F(Fixture, TruncatedCopiesAreRejected) {
    uint64_t needed = 0;
    for (const pe::Section& s : file.sections)
        needed = std::max<uint64_t>(needed, s.rawOffset + s.rawSize);
    for (size_t n = 0; n < bytes.size(); ++n) {
        pe::File f;
        std::string error;
        bool ok = pe::parse(Bytes(bytes.begin(), bytes.begin() + n), f, error);
        ASSERT_EQ(ok, n >= needed) << "cut at " << n << ": " << error;
    }
    const Bytes version = file.data(*file.find(pe::RtVersion, 1)),
                group = file.data(*file.find(pe::RtGroupIcon, 1));
    for (size_t n = 0; n < version.size(); ++n) {
        pe::VersionInfo vi;
        std::string error;
        ASSERT_FALSE(pe::parseVersion(Bytes(version.begin(), version.begin() + n), vi, error)) << n;
    }
    for (size_t n = 0; n < group.size(); ++n) {
        std::vector<pe::GroupIconEntry> icons;
        std::string error;
        ASSERT_FALSE(pe::parseGroupIcon(Bytes(group.begin(), group.begin() + n), icons, error))
            << n;
    }
}

TEST_F(Fixture, DamagedOffsetsAreRejected) {
    const uint64_t peAt = bytes[0x3C] | bytes[0x3D] << 8;
    const uint64_t rsrc = *file.offsetOf(file.directories[2].first, 16);
    const uint64_t imports = *file.offsetOf(file.directories[1].first, 20);
    const pe::Resource& first = resource("CUSTOM", 101, 3081);
    struct Case {
        const char* what;
        uint64_t at;
        uint32_t value;
    } cases[] = {
        {"PE header offset past the end", 0x3C, 0xFFFFFFF0u},
        {"section count past the end", peAt + 4, 0xFFFF014Cu},
        {"data directory count too large", peAt + 24 + 92, 0x1000},
        {"resource type names the root again", rsrc + 20, 0x80000000u},
        {"resource type name past the section", rsrc + 16, 0x8000FFF0u},
        {"resource type points at a data entry", rsrc + 20, 0x00000000u},
        {"resource data larger than the file", first.entryOffset + 4, 0xFFFFFFF0u},
        {"resource data at an unmapped address", first.entryOffset, 0x7FFFFFF0u},
        {"import DLL name at an unmapped address", imports + 12, 0x7FFFFFF0u},
        {"import thunks at an unmapped address", imports, 0x7FFFFFF0u},
    };
    for (const Case& c : cases) {
        Bytes damaged = bytes;
        put32(damaged, c.at, c.value);
        pe::File f;
        std::string error;
        EXPECT_FALSE(pe::parse(damaged, f, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // One byte at a time over the headers and the resource section: read or rejected, no fault.
    std::vector<uint64_t> spots;
    for (uint64_t i = 0; i < file.sizeOfHeaders; ++i) spots.push_back(i);
    for (const pe::Section& s : file.sections)
        if (s.name == ".rsrc" || s.name == ".idata")
            for (uint64_t i = s.rawOffset; i < s.rawOffset + std::min<uint32_t>(s.rawSize, 0x400);
                 ++i)
                spots.push_back(i);
    for (uint64_t at : spots)
        for (uint8_t v : {uint8_t(0xFF), uint8_t(0x80)}) {
            Bytes damaged = bytes;
            damaged[at] = v;
            pe::File f;
            std::string error;
            if (!pe::parse(damaged, f, error)) continue;
            for (const pe::Resource& r : f.resources)
                ASSERT_LE(r.dataOffset + r.size, damaged.size()) << "byte " << at;
        }
}

TEST_F(Fixture, RsrcpatchSetsTheCodePageOfOneType) {
    const fs::path dll = dir / "patched.dll";
    writeFile(dll, bytes);
    Output r = run(std::string(RSRCPATCH) + " " + dll.string() + " CUSTOM 1200");
    ASSERT_EQ(r.status, 0) << r.output;
    Bytes after = readFile(dll);
    pe::File f;
    std::string error;
    ASSERT_TRUE(pe::parse(after, f, error)) << error;
    ASSERT_EQ(f.resources.size(), file.resources.size());
    for (size_t i = 0; i < f.resources.size(); ++i)
        EXPECT_EQ(f.resources[i].codePage, f.resources[i].typeName == "CUSTOM" ? 1200u : 0u) << i;
    EXPECT_EQ(f.checkSum, pe::checkSum(after, f.checkSumOffset)) << "checksum kept right";
    // Nothing else moved: only the three code page fields and the checksum differ.
    Bytes expect = bytes;
    for (const pe::Resource& res : file.resources)
        if (res.typeName == "CUSTOM") put32(expect, res.entryOffset + 8, 1200);
    put32(expect, file.checkSumOffset, f.checkSum);
    EXPECT_TRUE(after == expect);
}

TEST_F(Fixture, RsrcpatchFailures) {
    const fs::path dll = dir / "fixture.dll", text = dir / "text.txt";
    writeFile(dll, bytes);
    writeFile(text, Bytes{'M', 'Z', 'n', 'o'});
    struct Case {
        std::string args;
        int status;
        const char* message;
    } cases[] = {
        {dll.string() + " MISSING 1200", 1, "no resource of type MISSING"},
        {dll.string() + " 101 1200", 1, "no resource of type 101"},
        {text.string() + " CUSTOM 1200", 1, "not a PE file"},
        {(dir / "absent.exe").string() + " CUSTOM 1200", 1, "not a PE file"},
        {dll.string() + " CUSTOM 12x", 2, "bad code page"},
        {dll.string() + " CUSTOM -1", 2, "bad code page"},
        {dll.string() + " CUSTOM 4294967296", 2, "bad code page"},
        {dll.string() + " CUSTOM", 2, "usage"},
    };
    for (const Case& c : cases) {
        Output r = run(std::string(RSRCPATCH) + " " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
    EXPECT_TRUE(readFile(dll) == bytes) << "a failed patch leaves the file alone";
}

TEST_F(Fixture, PedumpPrintsEveryPart) {
    Output r = run(std::string(PEDUMP) + " " + FIXTURE_DLL);
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* line : {"subsystem 3 version 4.0", "KERNEL32.dll\n    GetTickCount\n",
                             "type \"CUSTOM\", name 102, language 3081: 5 bytes, code page 0",
                             "icon 30002: 16x16, 8 bpp", "file version 1.2.3.4",
                             "ProductName        \"Fixture\"", "translation 0x0409 0x04B0"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line;
    EXPECT_EQ(run(std::string(PEDUMP) + " " + CALYRA_SOURCE_DIR "/tools/pe.h").status, 1);
}

} // namespace
