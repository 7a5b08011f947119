// setup_test.cpp: the setup run and the extraction on the in-memory platform.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue.h"
#include "fake_platform.h"
#include "module1.h"

namespace setup {
namespace {

const std::string kFolder = "C:\\Program Files\\Calyras Webview Setup";

std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 31);
    return v;
}

// A platform carrying the seven payload resources, of the sizes the product has.
FakePlatform WithPayload() {
    FakePlatform p;
    const size_t sizes[] = {356, 2240, 14892, 3652, 67136, 72556, 49288};
    for (int i = 0; i < kPayloadCount; ++i)
        p.resources[kCatalogue[i].resourceId] = Bytes(sizes[i], static_cast<uint8_t>(i));
    return p;
}

// The captions the percentage label shows as written byte by byte: every text it reads after
// each byte, with repeats left out.
std::vector<std::string> ExpectedPercentages(size_t size) {
    std::vector<std::string> texts;
    if (size < 2) return texts;
    for (size_t i = 0; i < size; ++i) {
        double pct = static_cast<double>(i) / static_cast<double>(size - 1) * 100.0;
        std::string t = std::to_string(static_cast<int>(pct + 0.5)) + "%";
        if (texts.empty() || texts.back() != t) texts.push_back(t);
    }
    return texts;
}

std::string Path(const char* name) {
    return kFolder + "\\" + name;
}

// ExtractFile into the setup folder; why it failed goes to *why.
bool Extract(FakePlatform& p, frmSplash& form, int16_t id, const char* name, int16_t ordinal,
             std::string* why = nullptr) {
    char reason[kReasonCapacity] = "";
    bool ok = ExtractFile(p, form, kFolder.c_str(), id, name, ordinal, reason, sizeof reason);
    if (why) *why = reason;
    return ok;
}

const std::string kTitle = "Calyra's Webview Setup";

// The message that names the files not written, as the user reads it.
std::string NotWrittenMessage(const std::vector<std::string>& lines) {
    std::string text =
        kTitle + "|Setup could not write these files to the folder\r\n" + kFolder + ":\r\n";
    for (const std::string& line : lines) text += "\r\n" + line;
    return text + "\r\n\r\nClose any program that may be using them, and then run Setup again.";
}

TEST(SetupRun, WritesTheSevenFilesIntoTheReadOnlyFolderAndOpensIt) {
    FakePlatform p = WithPayload();
    EXPECT_EQ(RunSetup(p), kExitInstalled);
    EXPECT_TRUE(p.messages.empty());

    ASSERT_TRUE(p.folders.count(kFolder));
    EXPECT_EQ(p.folders[kFolder], kAttrReadOnly);
    for (const PayloadEntry& e : kCatalogue) {
        ASSERT_TRUE(p.files.count(Path(e.fileName))) << e.fileName;
        EXPECT_EQ(p.files[Path(e.fileName)].data, p.resources[e.resourceId]) << e.fileName;
    }
    EXPECT_EQ(p.files.size(), 7u);
    EXPECT_EQ(p.openFiles, 0);
    ASSERT_EQ(p.launched.size(), 1u);
    EXPECT_EQ(p.launched[0], "Explorer.exe /n,\"" + kFolder + "\"");
    EXPECT_EQ(p.log[0], "shell classid");
    EXPECT_EQ(p.log[1], "show");
    EXPECT_EQ(p.log.back(), "launch");
    EXPECT_EQ(p.log[p.log.size() - 2], "unload");
}

TEST(SetupRun, WindowShowsOrdinalsAndPercentagesInOrder) {
    FakePlatform p = WithPayload();
    RunSetup(p);

    std::vector<std::string> ordinals = {"1", "2", "3", "4", "5", "6", "7"};
    EXPECT_EQ(p.label6, ordinals);

    // Per file: the ordinal, one pass of events, then each new percentage followed by events.
    std::vector<std::string> expected = {"shell classid", "show", "events"};
    expected.push_back(std::string("regread ") + kProgramFilesValue);
    for (const PayloadEntry& e : kCatalogue) {
        expected.push_back("label6 " + std::to_string(e.ordinal));
        expected.push_back("events");
        std::vector<std::string> pcts = ExpectedPercentages(p.resources[e.resourceId].size());
        // "100%" stays between files, so a file whose first caption repeats it skips nothing:
        // every file starts at "0%".
        for (const std::string& t : pcts) {
            expected.push_back("label8 " + t);
            expected.push_back("events");
        }
        EXPECT_LE(pcts.size(), 101u);
    }
    std::vector<std::string> got(p.log.begin(), p.log.end());
    while (!got.empty() && got.back() != "events") got.pop_back();
    EXPECT_EQ(got, expected);
    EXPECT_LE(p.writes, 7u * 101u);
}

TEST(SetupRun, PercentageStepsMatchTheBytewiseSequence) {
    for (size_t size : {2u, 3u, 7u, 100u, 101u, 201u, 356u, 2240u, 67136u, 72556u}) {
        FakePlatform p;
        p.folders[kFolder] = 0;
        p.resources[101] = Bytes(size, 7);
        frmSplash form(p);
        EXPECT_TRUE(Extract(p, form, 101, "x.bin", 1));
        EXPECT_EQ(p.label8, ExpectedPercentages(size)) << size;
        EXPECT_EQ(p.files[Path("x.bin")].data, p.resources[101]) << size;
        EXPECT_EQ(std::string(form.Label8.Text()), "100%");
    }
}

TEST(SetupRun, SecondRunRewritesExistingFilesAndCutsLongerOnes) {
    FakePlatform p = WithPayload();
    p.folders[kFolder] = 0x2 | 0x10; // hidden, directory: replaced by read-only alone
    p.files[Path("Desktop.ini")].data = std::vector<uint8_t>(5000, 0xEE);
    p.files[Path("Folder.ico")].data = std::vector<uint8_t>(10, 0xEE);
    RunSetup(p);

    EXPECT_TRUE(p.created.empty());
    EXPECT_EQ(p.folders[kFolder], kAttrReadOnly);
    EXPECT_EQ(p.files[Path("Desktop.ini")].data, p.resources[101]);
    EXPECT_EQ(p.files[Path("Folder.ico")].data, p.resources[102]);
    EXPECT_EQ(p.launched.size(), 1u);
}

TEST(SetupRun, UnwritableTargetsAreSkippedWithTheLabelUnchangedAndNamedAtTheEnd) {
    FakePlatform p = WithPayload();
    p.folders[kFolder] = 0;
    p.files[Path("Desktop.ini")] = {std::vector<uint8_t>(3, 1), true, false}; // read-only
    p.files[Path("Install.htt")] = {std::vector<uint8_t>(3, 2), false, true}; // locked
    EXPECT_EQ(RunSetup(p), kExitFilesNotWritten);
    EXPECT_EQ(p.messages,
              std::vector<std::string>{NotWrittenMessage(
                  {"Desktop.ini: Access is denied.",
                   "Install.htt: The process cannot access the file because it is being used by "
                   "another process."})});

    EXPECT_EQ(p.files[Path("Desktop.ini")].data, std::vector<uint8_t>(3, 1));
    EXPECT_EQ(p.files[Path("Install.htt")].data, std::vector<uint8_t>(3, 2));
    for (const PayloadEntry& e : kCatalogue)
        if (e.ordinal != 1 && e.ordinal != 3) {
            EXPECT_EQ(p.files[Path(e.fileName)].data, p.resources[e.resourceId]) << e.fileName;
        }
    EXPECT_EQ(p.label6.size(), 7u);
    // Nothing was set while the first entry failed; the third leaves "100%" of the second.
    EXPECT_EQ(p.label8.front(), "0%");
    auto third = std::find(p.log.begin(), p.log.end(), "label6 3");
    EXPECT_EQ(*(third + 2), "label6 4");
    EXPECT_EQ(p.launched.size(), 1u);
}

// The shell object by its class id, else by its program id, else the registry read straight:
// the first way that works gives the path, and the run goes on the same.
TEST(SetupRun, FindsProgramFilesTheFirstWayThatWorks) {
    const std::string regread = std::string("regread ") + kProgramFilesValue;
    const std::string regquery =
        "regquery SOFTWARE\\Microsoft\\Windows\\CurrentVersion ProgramFilesDir";
    const struct {
        bool classId, progId;
        std::vector<std::string> lookups;
    } cases[] = {
        {true, true, {"shell classid", regread}},
        {true, false, {"shell classid", regread}},
        {false, true, {"shell classid", "shell progid", regread}},
        {false, false, {"shell classid", "shell progid", regquery}},
    };
    for (const auto& c : cases) {
        FakePlatform p = WithPayload();
        p.classIdRegistered = c.classId;
        p.progIdRegistered = c.progId;
        EXPECT_EQ(RunSetup(p), kExitInstalled);
        std::vector<std::string> lookups;
        for (const std::string& entry : p.log)
            if (entry.rfind("shell ", 0) == 0 || entry.rfind("reg", 0) == 0)
                lookups.push_back(entry);
        EXPECT_EQ(lookups, c.lookups) << c.classId << c.progId;
        EXPECT_EQ(p.files[Path("CalyraHelp.html")].data, p.resources[107]);
        EXPECT_EQ(p.launched.size(), 1u);
    }
}

// No Program Files path: nothing written anywhere, nothing launched, and the user is told
// once the window has gone.
TEST(SetupRun, NoProgramFilesPathWritesNothingAndSaysSo) {
    for (bool shell : {false, true}) {
        FakePlatform p = WithPayload();
        p.classIdRegistered = p.progIdRegistered = shell;
        p.programFiles.reset();
        EXPECT_EQ(RunSetup(p), kExitNoProgramFiles);
        EXPECT_TRUE(p.files.empty());
        EXPECT_TRUE(p.created.empty());
        EXPECT_TRUE(p.launched.empty());
        EXPECT_EQ(p.messages, std::vector<std::string>{
                                  kTitle + "|Setup could not find the Program Files folder on "
                                           "this computer.\r\n\r\nNo files have been installed."});
        ASSERT_GE(p.log.size(), 2u);
        EXPECT_EQ(p.log[p.log.size() - 2], "unload");
        EXPECT_EQ(p.log.back(), "message");
        EXPECT_GT(p.unloadTicks - p.markTicks, kMinimumShowMs);
    }
}

TEST(SetupRun, OneFileFailingAmongSevenIsNamedAndTheFolderStillOpens) {
    FakePlatform p = WithPayload();
    p.folders[kFolder] = 0;
    p.files[Path("Calyra.htt")] = {std::vector<uint8_t>(3, 1), false, true};
    EXPECT_EQ(RunSetup(p), kExitFilesNotWritten);
    for (const PayloadEntry& e : kCatalogue)
        if (e.ordinal != 6) {
            EXPECT_EQ(p.files[Path(e.fileName)].data, p.resources[e.resourceId]) << e.fileName;
        }
    EXPECT_EQ(p.messages, std::vector<std::string>{NotWrittenMessage(
                              {"Calyra.htt: The process cannot access the file because it is "
                               "being used by another process."})});
    // The message comes after the window has gone and before the folder opens.
    std::vector<std::string> tail(p.log.end() - 3, p.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"unload", "message", "launch"}));
    EXPECT_EQ(p.launched.size(), 1u);
}

TEST(SetupRun, TrailingBackslashIsKeptUpToTheLaunch) {
    FakePlatform p = WithPayload();
    p.programFiles = "C:\\Program Files\\";
    p.folders["C:\\Program Files\\"] = 0; // the fake's parent of "...\\\\Calyras Webview Setup"
    RunSetup(p);
    std::string folder = "C:\\Program Files\\\\Calyras Webview Setup";
    EXPECT_TRUE(p.created.count(folder));
    EXPECT_EQ(p.files[folder + "\\Desktop.ini"].data, p.resources[101]);
    ASSERT_EQ(p.launched.size(), 1u);
    EXPECT_EQ(p.launched[0], "Explorer.exe /n,\"" + folder + "\"");
}

TEST(SetupRun, WaitEndsJustPastFiveSecondsFromTheMark) {
    struct Case {
        const char* name;
        uint32_t start, msPerWrite, sleepShortBy;
    };
    const Case cases[] = {
        {"fast extraction", 1000, 0, 0},
        {"clock wraps during the wait", 0xFFFFFFFFu - 2000, 0, 0},
        {"sleep wakes early", 1000, 0, 700},
        {"slow extraction", 1000, 20, 0},
    };
    for (const Case& c : cases) {
        FakePlatform p = WithPayload();
        p.ticks = c.start;
        p.msPerWrite = c.msPerWrite;
        p.sleepShortBy = c.sleepShortBy;
        RunSetup(p);
        uint32_t shown = p.unloadTicks - p.markTicks;
        EXPECT_GT(shown, kMinimumShowMs) << c.name;
        if (c.msPerWrite == 0) {
            EXPECT_LE(shown, kMinimumShowMs + 1) << c.name;
        }
        bool slept = std::count(p.log.begin(), p.log.end(), "sleep") > 0;
        EXPECT_EQ(slept, c.msPerWrite == 0) << c.name;
        // The wait processes no events.
        auto unload = std::find(p.log.begin(), p.log.end(), "unload");
        auto lastEvents = std::find(p.log.rbegin(), p.log.rend(), "events").base();
        EXPECT_TRUE(
            std::none_of(lastEvents, unload, [](const std::string& s) { return s == "events"; }));
    }
}

TEST(ExtractFile, EdgeResources) {
    FakePlatform p;
    p.folders[kFolder] = 0;
    p.resources[101] = {0x41};
    frmSplash form(p);
    EXPECT_TRUE(Extract(p, form, 101, "one.bin", 1));
    EXPECT_EQ(p.files[Path("one.bin")].data, std::vector<uint8_t>{0x41});
    EXPECT_TRUE(p.label8.empty());
    EXPECT_STREQ(form.Label8.Text(), " 0%");

    std::string why;
    EXPECT_FALSE(Extract(p, form, 999, "missing.bin", 2, &why));
    EXPECT_EQ(why, "The specified resource name cannot be found in the image file.");
    EXPECT_FALSE(p.files.count(Path("missing.bin")));
    EXPECT_STREQ(form.Label6.Text(), "2");
    EXPECT_EQ(p.openFiles, 0);
}

TEST(ExtractFile, FailedWriteKeepsWhatWasWrittenAndClosesTheFile) {
    FakePlatform p = WithPayload();
    p.failWritesAfter = 356 + 1000; // the disk fills during the second file
    EXPECT_EQ(RunSetup(p), kExitFilesNotWritten);
    EXPECT_EQ(p.files[Path("Desktop.ini")].data, p.resources[101]);
    EXPECT_EQ(p.files[Path("Folder.ico")].data.size(), 1000u);
    EXPECT_EQ(p.openFiles, 0);
    EXPECT_EQ(p.launched.size(), 1u);
    std::vector<std::string> lines;
    for (const PayloadEntry& e : kCatalogue)
        if (e.ordinal > 1)
            lines.push_back(e.fileName + std::string(": There is not enough space on the disk."));
    EXPECT_EQ(p.messages, std::vector<std::string>{NotWrittenMessage(lines)});
}

} // namespace
} // namespace setup
