// The setup folder's pages as a user meets them: each NAME.cmd runs on a fresh machine on
// which the setup run has just extracted the payload of the built executable, and the
// window's answers must equal NAME.expected.
#include <gtest/gtest.h>

#include <machine/machine.h>

#include "machineplatform.h"
#include "module1.h"
#include "required.h"
#include "scenario_runner.h"

namespace {

const std::string kDir = CALYRA_PAGES_SCENARIOS;

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, AnswersMatch) {
    pe::File exe;
    std::string error;
    REQUIRE_BUILT(pe::load(CALYRA_SETUP_EXE, exe, error), error);
    scenarios::Check(kDir, GetParam(), [&](const std::shared_ptr<machine::Machine>& m) {
        setup::MachinePlatform setupPlatform(m, exe, true, nullptr);
        setup::RunSetup(setupPlatform);
        ASSERT_EQ(setupPlatform.launched().size(), 1u);
    });
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Scenario, ::testing::ValuesIn(scenarios::Names(kDir)),
                         scenarios::ParamName);

} // namespace
