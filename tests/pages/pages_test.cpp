// The setup folder's pages as a user meets them: each NAME.cmd runs on a fresh machine on
// which the setup run has just extracted the payload of the built executable, and the
// window's answers must equal NAME.expected. PAGES_UPDATE=1 writes the .expected files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <machine/machine.h>

#include "machineplatform.h"
#include "module1.h"
#include "scenario_files.h"
#include "webview/commands.h"
#include "webview/machineadapter.h"

namespace {

const std::string kDir = CALYRA_PAGES_SCENARIOS;

class SetupPage : public ::testing::TestWithParam<std::string> {};

TEST_P(SetupPage, AnswersMatch) {
    pe::File exe;
    std::string error;
    if (!pe::load(CALYRA_SETUP_EXE, exe, error)) GTEST_SKIP() << error;
    const std::string name = GetParam();
    char tmpl[] = "/tmp/calyra-pages-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string folder = std::string(tmpl) + "/machine";
    std::ostringstream out;
    {
        auto m = machine::Machine::Open(folder);
        setup::MachinePlatform setupPlatform(m, exe, true, nullptr);
        setup::RunSetup(setupPlatform);
        ASSERT_EQ(setupPlatform.launched().size(), 1u);

        webview::MachinePlatform platform(m);
        webview::CommandRunner in(platform, out, kDir);
        in.setup = [&](const std::vector<std::string>& a, std::string& e) {
            return platform.Setup(a, e);
        };
        std::istringstream input(scenarios::Read(kDir + "/" + name + ".cmd"));
        in.Run(input);
    }
    std::filesystem::remove_all(tmpl);
    std::string expectPath = kDir + "/" + name + ".expected";
    if (std::getenv("PAGES_UPDATE")) {
        std::ofstream(expectPath, std::ios::binary) << out.str();
        return;
    }
    EXPECT_EQ(out.str(), scenarios::Read(expectPath)) << "scenario " << name;
}

INSTANTIATE_TEST_SUITE_P(Pages, SetupPage, ::testing::ValuesIn(scenarios::Names(kDir)),
                         [](const auto& info) {
                             std::string n = info.param;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

} // namespace
