// libFuzzer target: any text run as webview commands against an Explorer window on a small
// in-memory machine. Commands that reach the host's own files (render, import) are left out.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fixtures.h"
#include "webview/commands.h"
#include "webview/text.h"

namespace {

bool ReachesHost(const std::string& line) {
    auto words = webview::SplitWords(line);
    if (words.empty()) return false;
    std::string cmd = webview::Lower(words[0]);
    return cmd == "render" || cmd == "import";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string commands, line;
    while (std::getline(in, line))
        if (!ReachesHost(line)) commands += line + "\n";
    webview::MemoryPlatform m;
    webview::test::FillMachine(m);
    std::ostringstream out;
    {
        webview::CommandRunner runner(m, out);
        std::istringstream input(commands);
        runner.Run(input);
    }
    return 0;
}
