// The shell namespace: folders, drives, archives as folders, details columns and headers.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "webview/archive.h"
#include "webview/namespace.h"

using namespace webview;

namespace {

struct NamespaceTest : ::testing::Test {
    void SetUp() override { test::FillMachine(m); }
    MemoryPlatform m;
    Namespace ns{m};
};

std::vector<std::string> Names(const ShellFolder& f) {
    std::vector<std::string> r;
    for (auto& i : f.items) r.push_back(i.name + "|" + i.type);
    return r;
}

TEST_F(NamespaceTest, FoldersListFoldersFirstWithoutHiddenItems) {
    auto f = ns.Open("c:\\data\\");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->title, "Data");
    EXPECT_EQ(Names(*f),
              (std::vector<std::string>{"Sub|File Folder", "bad.cab|Cabinet File",
                                        "corrupt.zip|Compressed Folder", "notes.txt|Text Document",
                                        "sample.zip|Compressed Folder", "setup.cab|Cabinet File"}));
    int err = 0;
    EXPECT_EQ(ns.Open("C:\\Nowhere", &err), nullptr);
    EXPECT_EQ(err, 76);
    // A path on no drive letter ends its search for an archive at its root.
    for (const char* bad : {">:\\Items", "1:\\", "?:\\a\\b.zip\\c"}) {
        err = 0;
        EXPECT_EQ(ns.Open(bad, &err), nullptr) << bad;
        EXPECT_EQ(err, 76) << bad;
    }
}

TEST_F(NamespaceTest, ParentChainEndsAtTheDesktop) {
    auto f = ns.Open("C:\\Data\\Sub");
    std::vector<std::string> titles;
    for (auto cur = f; cur; cur = ns.Parent(*cur)) titles.push_back(cur->title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Sub", "Data", "(C:)", "My Computer", "Desktop"}));
    auto mc = ns.Open(kMyComputerPath);
    // The drives, then Control Panel, Printers and Dial-Up Networking.
    ASSERT_EQ(mc->items.size(), 5u);
    EXPECT_EQ(mc->items[1].name, "(C:)");
    EXPECT_EQ(mc->items[2].name, "Control Panel");
    EXPECT_EQ(mc->items[4].name, "Dial-Up Networking");
    EXPECT_FALSE(mc->items[3].isFileSystem);
    // The drive's title is its item's name in My Computer; column 1 its description.
    EXPECT_EQ(ns.DetailsOf(*mc, &mc->items[1], 1), "Local Disk");
    EXPECT_EQ(ns.DetailsOf(*mc, &mc->items[1], -1), "Free Space: 1.00 GB\r\nCapacity: 2.00 GB");
    int err = 0;
    EXPECT_EQ(ns.Open("A:\\", &err), nullptr); // a floppy drive without a disk
    EXPECT_EQ(err, 71);
}

TEST_F(NamespaceTest, ZipAndCabinetFilesBrowseAsFolders) {
    auto zip = ns.Open("C:\\Data\\sample.zip");
    ASSERT_TRUE(zip);
    EXPECT_EQ(Names(*zip), (std::vector<std::string>{"docs|File Folder", "img|File Folder",
                                                     "readme.txt|Text Document"}));
    EXPECT_EQ(zip->items[2].size, 130u);
    EXPECT_FALSE(zip->items[2].isFileSystem);
    EXPECT_EQ(ns.DetailsOf(*zip, &zip->items[2], 3), "5/6/2001 7:08 AM");
    auto docs = ns.FolderOf(zip->items[0]);
    ASSERT_TRUE(docs);
    EXPECT_EQ(Names(*docs), (std::vector<std::string>{"a.htm|HTML Document"}));
    EXPECT_EQ(docs->path, "C:\\Data\\sample.zip\\docs");
    EXPECT_EQ(ns.Parent(*docs)->path, "C:\\Data\\sample.zip");
    EXPECT_EQ(ns.Parent(*ns.Parent(*docs))->path, "C:\\Data");

    auto cab = ns.Open("C:\\Data\\setup.cab");
    ASSERT_TRUE(cab);
    EXPECT_EQ(Names(*cab), (std::vector<std::string>{"sub|File Folder", "a.txt|Text Document"}));
    EXPECT_EQ(ns.DetailsOf(*cab, &cab->items[1], 3), "3/4/2002 10:30 AM");
    EXPECT_EQ(ns.DetailsOf(*cab, &cab->items[1], 1), "1 KB");
}

TEST_F(NamespaceTest, CorruptArchivesListNothingAndRefuse) {
    for (const char* p : {"C:\\Data\\corrupt.zip", "C:\\Data\\bad.cab"}) {
        int err = 0;
        EXPECT_EQ(ns.Open(p, &err), nullptr) << p;
        EXPECT_EQ(err, 70) << p;
    }
    std::vector<ArchiveEntry> e;
    EXPECT_FALSE(ListZip("PK\x03\x04 not really", e));
    EXPECT_FALSE(ListCab(std::string(200, '\xff'), e));
}

TEST_F(NamespaceTest, DetailsColumnsAndHeaders) {
    auto f = ns.Open("C:\\Data");
    const ShellItem* notes = ns.Find(*f, "NOTES.TXT");
    ASSERT_NE(notes, nullptr);
    struct Col {
        int column;
        const char* header;
        const char* value;
    } cols[] = {{0, "Name", "notes.txt"},     {1, "Size", "1 KB"},
                {2, "Type", "Text Document"}, {3, "Modified", "1/1/2001 12:00 PM"},
                {4, "Attributes", "RA"},      {12, "Created", "1/1/2001 12:00 PM"},
                {14, "Comment File", ""},     {11, "Comments", ""}};
    for (auto& c : cols) {
        EXPECT_EQ(ns.DetailsOf(*f, nullptr, c.column), c.header) << c.column;
        EXPECT_EQ(ns.DetailsOf(*f, notes, c.column), c.value) << c.column;
    }
    EXPECT_EQ(ns.DetailsOf(*f, notes, -1),
              "Type: Text Document\r\nModified: 1/1/2001 12:00 PM\r\nSize: 5 bytes");
    auto pf = ns.Open("C:\\Program Files");
    const ShellItem* setup = ns.Find(*pf, "calyras webview setup");
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(ns.DetailsOf(*pf, setup, -1), "The setup folder for Calyra's Custom Webview");
    EXPECT_EQ(ns.DetailsOf(*f, nullptr, 99), "");
}

TEST(ByteTexts, AsExplorerWritesThem) {
    struct Case {
        uint64_t bytes;
        const char* size;
        const char* text;
    } cases[] = {{0, "0 KB", "0 bytes"},
                 {1, "1 KB", "1 bytes"},
                 {1023, "1 KB", "1023 bytes"},
                 {1536, "2 KB", "1.50 KB"},
                 {10239, "10 KB", "9.99 KB"},
                 {1048576, "1,024 KB", "1.00 MB"},
                 {123456789, "120,564 KB", "117 MB"}};
    for (auto& c : cases) {
        EXPECT_EQ(SizeColumn(c.bytes), c.size) << c.bytes;
        EXPECT_EQ(ByteSizeText(c.bytes), c.text) << c.bytes;
    }
}

} // namespace

namespace {

TEST_F(NamespaceTest, ShellFoldersByClassId) {
    m.AddDir("C:\\My Documents");
    struct Case {
        const char* path;
        const char* title;
        const char* parent;
    } cases[] = {
        {"::{450D8FBA-AD25-11D0-98A8-0800361B1103}", "My Documents", "(C:)"},
        {"::{645FF040-5081-101B-9F08-00AA002F954E}", "Recycle Bin", "Desktop"},
        {"::{2227A280-3AEA-1069-A2DE-08002B30309D}", "Printers", "My Computer"},
        {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\::{21EC2020-3AEA-1069-A2DD-08002B30309D}",
         "Control Panel", "My Computer"},
        {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\::{21EC2020-3AEA-1069-A2DD-08002B30309D}"
         "\\::{E211B736-43FD-11D1-9EFB-0000F8757FCD}",
         "Scanners and Cameras", "Control Panel"},
    };
    for (auto& c : cases) {
        auto f = ns.Open(c.path);
        ASSERT_TRUE(f) << c.path;
        EXPECT_EQ(f->title, c.title);
        auto p = ns.Parent(*f);
        ASSERT_TRUE(p) << c.path;
        EXPECT_EQ(p->title, c.parent);
    }
    EXPECT_EQ(ns.Open("::{00000000-0000-0000-0000-000000000000}"), nullptr);
}

} // namespace
