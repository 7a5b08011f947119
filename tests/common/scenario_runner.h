// The scenario tables: a folder of NAME.cmd files, each run on a fresh machine through the
// webview command language, its answers equal to NAME.expected beside it. With SCENARIO_UPDATE
// set the answers are written to NAME.expected instead, for a new scenario or an intended
// change (read the diff before committing it).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace machine {
class Machine;
}

namespace scenarios {

// The NAMEs of the folder's NAME.cmd files, sorted.
std::vector<std::string> Names(const std::string& dir);
// The gtest name of a scenario: its NAME with "-" as "_".
std::string ParamName(const ::testing::TestParamInfo<std::string>& info);

// Makes the fresh machine ready before the commands run (a setup run, say).
using Prepare = std::function<void(const std::shared_ptr<machine::Machine>&)>;

// Runs DIR/NAME.cmd on a fresh machine and compares its answers with DIR/NAME.expected.
void Check(const std::string& dir, const std::string& name, const Prepare& prepare = {});

} // namespace scenarios
