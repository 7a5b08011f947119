// webview: open a folder of a simulated machine in an Explorer window and drive it with
// commands, one a line, from a file or standard input (see README.md).
#include <unistd.h>

#include <fstream>
#include <iostream>

#include <machine/machine.h>

#include "webview/commands.h"
#include "webview/machineadapter.h"
#include "webview/text.h"

namespace {

const char* kUsage =
    "usage: webview MACHINE-FOLDER [COMMAND-FILE]\n"
    "Opens an Explorer window on the machine kept in MACHINE-FOLDER (made fresh when new) and\n"
    "runs the commands of COMMAND-FILE, or of standard input; see README.md.\n";

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || std::string(argv[1]) == "--help") {
        std::cerr << kUsage;
        return argc == 2 ? 0 : 2;
    }
    std::shared_ptr<machine::Machine> m;
    try {
        m = machine::Machine::Open(argv[1]);
    } catch (const machine::Error& e) {
        std::cerr << "webview: " << e.what() << "\n";
        return 1;
    }
    webview::MachinePlatform platform(m);
    std::string base = ".";
    std::ifstream file;
    if (argc == 3) {
        file.open(argv[2], std::ios::binary);
        if (!file) {
            std::cerr << "webview: cannot read " << argv[2] << "\n";
            return 1;
        }
        std::string p = argv[2];
        base = p.find('/') == std::string::npos ? "." : p.substr(0, p.rfind('/'));
    }
    webview::CommandRunner in(platform, std::cout, base);
    in.setup = [&](const std::vector<std::string>& a, std::string& e) {
        return platform.Setup(a, e);
    };
    in.realTime = argc == 2 && isatty(0);
    int bad = in.Run(argc == 3 ? static_cast<std::istream&>(file) : std::cin);
    return bad ? 1 : 0;
}
