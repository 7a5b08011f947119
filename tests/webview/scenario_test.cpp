// The scenario tables: each scenarios/NAME.cmd runs on a fresh machine and its output must
// equal scenarios/NAME.out (NAME: letters, digits and underscores). A scenario whose first line is
// "# needs scripts" is skipped while the script engine cannot run code. WEBVIEW_UPDATE=1 writes the
// .out files instead.
#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <machine/machine.h>
#include <vbs/engine.h>

#include "scenario_files.h"
#include "webview/commands.h"
#include "webview/machineadapter.h"

namespace {

const std::string kDir = WEBVIEW_SCENARIOS;

bool EngineRuns() {
    vbs::Engine e;
    return e.AddCode("Dim probe\nprobe = 1\n");
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, OutputMatches) {
    const std::string name = GetParam();
    std::string commands = scenarios::Read(kDir + "/" + name + ".cmd");
    if (commands.rfind("# needs scripts", 0) == 0 && !EngineRuns())
        GTEST_SKIP() << "the script engine cannot run code yet";
    char tmpl[] = "/tmp/webview-scenario-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string folder = std::string(tmpl) + "/machine";
    std::ostringstream out;
    {
        auto m = machine::Machine::Open(folder);
        webview::MachinePlatform platform(m);
        webview::CommandRunner in(platform, out, kDir);
        in.setup = [&](const std::vector<std::string>& a, std::string& e) {
            return platform.Setup(a, e);
        };
        std::istringstream input(commands);
        in.Run(input);
    }
    std::filesystem::remove_all(tmpl);
    std::string expectPath = kDir + "/" + name + ".out";
    if (std::getenv("WEBVIEW_UPDATE")) {
        std::ofstream(expectPath, std::ios::binary) << out.str();
        return;
    }
    EXPECT_EQ(out.str(), scenarios::Read(expectPath)) << "scenario " << name;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Scenario, ::testing::ValuesIn(scenarios::Names(kDir)),
                         [](const auto& info) { return info.param; });

} // namespace
