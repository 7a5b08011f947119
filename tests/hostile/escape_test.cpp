// A hostile drive: hard links to files outside the machine, and named pipes where the host
// expects files. Nothing outside may change, and nothing may block.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "bounded.h"
#include "machine/machine.h"
#include "webview/machineadapter.h"
#include "webview/ui.h"
#include "webview/window.h"

using namespace hostile;

namespace {

struct HostileDrive : ::testing::Test {
    void SetUp() override {
        m = machine::Machine::Open(dir / "m");
        drive = dir / "m/drive_c";
        std::ofstream(dir / "canary", std::ios::binary) << "keep";
    }
    std::string Canary() { return Slurp(dir / "canary"); }
    TempDir dir;
    std::shared_ptr<machine::Machine> m;
    std::string drive;
};

TEST_F(HostileDrive, HardLinksOutAreNotWrittenThrough) {
    ASSERT_EQ(link((dir / "canary").c_str(), (drive + "/link.txt").c_str()), 0);
    auto& fs = m->files();
    fs.WriteFile("C:\\src.txt", "evil");
    const std::function<void()> writes[] = {
        [&] { fs.WriteFile("C:\\link.txt", "evil"); },
        [&] { fs.WriteFile("C:\\LINK.TXT", "evil", true); },
        [&] { fs.WriteFile("C:\\link.txt", ""); },
        [&] { fs.CopyFile("C:\\src.txt", "C:\\link.txt", true); },
    };
    for (auto& w : writes) {
        EXPECT_THROW(w(), machine::Error);
        EXPECT_EQ(Canary(), "keep");
    }
    EXPECT_EQ(fs.ReadFile("C:\\link.txt"), "keep"); // reading stays allowed
    fs.WriteFile("C:\\src.txt", "mine", true);      // a file of one name is written as before
    EXPECT_EQ(fs.ReadFile("C:\\src.txt"), "evilmine");
}

TEST_F(HostileDrive, PipesAreRefusedWithoutBlocking) {
    for (const char* name : {"pipe.txt", "x.zip", "x.cab"})
        ASSERT_EQ(mkfifo((drive + "/" + name).c_str(), 0644), 0);
    mkdir((drive + "/Sys").c_str(), 0755);
    ASSERT_EQ(mkfifo((drive + "/Sys/desktop.ini").c_str(), 0644), 0);
    m->files().SetAttributes("C:\\Sys", machine::kSystem);
    Outcome o = RunBounded(
        [&] {
            auto& fs = m->files();
            bool refused = true;
            for (const char* p : {"C:\\pipe.txt", "C:\\x.zip"}) {
                try {
                    fs.ReadFile(p);
                    refused = false;
                } catch (const machine::Error&) {
                }
                try {
                    fs.WriteFile(p, "x");
                    refused = false;
                } catch (const machine::Error&) {
                }
            }
            webview::MachinePlatform p(m);
            webview::HostUI ui;
            webview::Window w(p, ui);
            w.Open("C:\\Sys");
            w.Open("C:\\x.zip");
            w.Open("C:\\x.cab");
            w.Open("C:\\");
            return refused;
        },
        20, 2048);
    EXPECT_EQ(o, Outcome::Passed) << Name(o);
}

TEST_F(HostileDrive, HugeArchivesAreReadInPieces) {
    // 3 GB of nothing but a hole: not a zip, and far more than the host may hold.
    for (const char* name : {"/huge.zip", "/huge.cab"}) {
        int fd = ::open((drive + name).c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, off_t(3) << 30), 0);
        ::close(fd);
    }
    Outcome o = RunBounded(
        [&] {
            webview::MachinePlatform p(m);
            webview::HostUI ui;
            webview::Window w(p, ui);
            return !w.Open("C:\\huge.zip") && !w.Open("C:\\huge.cab");
        },
        20, 1024);
    EXPECT_EQ(o, Outcome::Passed) << Name(o);
}

} // namespace
