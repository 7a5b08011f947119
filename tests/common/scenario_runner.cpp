// The scenario tables' runner.
#include "scenario_runner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <machine/machine.h>

#include "tempdir.h"
#include "webview/commands.h"
#include "webview/machineadapter.h"

namespace scenarios {

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".cmd") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ParamName(const ::testing::TestParamInfo<std::string>& info) {
    std::string n = info.param;
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
}

void Check(const std::string& dir, const std::string& name, const Prepare& prepare) {
    std::ostringstream out;
    {
        TempDir tmp;
        auto m = machine::Machine::Open(tmp / "machine");
        if (prepare) prepare(m);
        if (!::testing::Test::HasFatalFailure()) {
            webview::MachinePlatform platform(m);
            webview::CommandRunner runner(platform, out, dir);
            runner.setup = [&](const std::vector<std::string>& a, std::string& e) {
                return platform.Setup(a, e);
            };
            std::istringstream input(Slurp(dir + "/" + name + ".cmd"));
            runner.Run(input);
        }
    }
    if (::testing::Test::HasFatalFailure()) return;
    std::string expectPath = dir + "/" + name + ".expected";
    if (std::getenv("SCENARIO_UPDATE")) {
        std::ofstream(expectPath, std::ios::binary) << out.str();
        return;
    }
    EXPECT_EQ(out.str(), Slurp(expectPath)) << "scenario " << name;
}

} // namespace scenarios
