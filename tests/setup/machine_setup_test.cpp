// machine_setup_test.cpp: the setup run on a simulated machine with the real payload.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "catalogue.h"
#include "machineplatform.h"
#include "module1.h"
#include "required.h"
#include "tempdir.h"

namespace setup {
namespace {

class MachineSetup : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        REQUIRE_BUILT(pe::load(CALYRA_SETUP_EXE, exe_, error), error);
    }
    std::vector<std::string> Run() {
        MachinePlatform platform(machine::Machine::Open(dir_.path), exe_, true, nullptr);
        RunSetup(platform);
        return platform.launched();
    }
    pe::File exe_;
    TempDir dir_;
};

const char kFolder[] = "C:\\Program Files\\Calyras Webview Setup";

TEST_F(MachineSetup, CreatesTheReadOnlyFolderWithThePaddedPayloadTwice) {
    for (int run = 0; run < 2; ++run) {
        std::vector<std::string> launched = Run();
        ASSERT_EQ(launched.size(), 1u);
        EXPECT_EQ(launched[0], std::string("Explorer.exe /n,\"") + kFolder + "\"");
        EXPECT_EQ(ExplorerFolder(launched[0]), kFolder);

        auto m = machine::Machine::Open(dir_.path);
        auto folder = m->files().Stat(kFolder);
        ASSERT_TRUE(folder);
        EXPECT_TRUE(folder->attributes & machine::kReadOnly);
        EXPECT_EQ(m->files().List(kFolder).size(), 7u);
        for (const PayloadEntry& e : kCatalogue) {
            std::string payload = Slurp(std::string(CALYRA_PAYLOAD_DIR) + "/" + e.fileName);
            payload.resize((payload.size() + 3) / 4 * 4, '\0');
            EXPECT_EQ(m->files().ReadFile(std::string(kFolder) + "\\" + e.fileName), payload)
                << e.fileName;
        }
    }
}

TEST_F(MachineSetup, NoProgramFilesValueWritesNothing) {
    machine::Machine::Open(dir_.path)->registry().DeleteValue(
        "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir");
    EXPECT_TRUE(Run().empty());
    EXPECT_FALSE(machine::Machine::Open(dir_.path)->files().FolderExists(kFolder));
}

// calyra-setup on a machine whose setup folder is a link out of it: nothing is written
// outside, the message names the files, and the exit status says they were not written.
TEST_F(MachineSetup, CommandFailsWhenTheSetupFolderLeadsOut) {
    machine::Machine::Open(dir_.path);
    std::string outside = dir_ / "outside";
    ASSERT_EQ(mkdir(outside.c_str(), 0755), 0);
    std::string link = dir_ / "drive_c/Program Files/Calyras Webview Setup";
    ASSERT_EQ(symlink(outside.c_str(), link.c_str()), 0);
    std::string command = std::string("'") + CALYRA_SETUP_COMMAND + "' --machine '" + dir_.path +
                          "' --exe '" + CALYRA_SETUP_EXE + "' --fast >/dev/null 2>'" + dir_.path +
                          "/err'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kExitFilesNotWritten);
    std::string err = Slurp(dir_ / "err");
    for (const PayloadEntry& e : kCatalogue)
        EXPECT_NE(err.find(std::string(e.fileName) + ": Access is denied."), std::string::npos)
            << err;
    EXPECT_EQ(rmdir(outside.c_str()), 0) << "something was written outside the machine";
}

} // namespace
} // namespace setup
