// The webview command's scenario tables: each scenarios/NAME.cmd runs on a fresh machine and
// its answers must equal scenarios/NAME.expected.
#include <gtest/gtest.h>

#include "scenario_runner.h"

namespace {

const std::string kDir = WEBVIEW_SCENARIOS;

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, AnswersMatch) {
    scenarios::Check(kDir, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Scenario, ::testing::ValuesIn(scenarios::Names(kDir)),
                         scenarios::ParamName);

} // namespace
