// webview: open a folder of a simulated machine in an Explorer window and drive it with
// commands, one a line, from a file or standard input (see README.md).
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include <machine/machine.h>

#include "webview/commands.h"
#include "webview/machineadapter.h"
#include "webview/serve.h"
#include "webview/text.h"

namespace {

const char* kUsage =
    "usage: webview MACHINE-FOLDER [COMMAND-FILE]\n"
    "       webview --serve MACHINE-FOLDER [--port N] [--record COMMAND-FILE]\n"
    "Opens an Explorer window on the machine kept in MACHINE-FOLDER (made fresh when new) and\n"
    "runs the commands of COMMAND-FILE, or of standard input; with --serve, shows it live to a\n"
    "browser on 127.0.0.1 and records what the person does; see README.md.\n";

// webview --serve MACHINE-FOLDER [--port N] [--record FILE]
bool ServeOptions(int argc, char** argv, webview::serve::Options& o) {
    if (argc < 3) return false;
    o.machineFolder = argv[2];
    for (int i = 3; i < argc; i += 2) {
        std::string name = argv[i];
        if (i + 1 >= argc) return false;
        std::string value = argv[i + 1];
        if (name == "--port") {
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            if (*end || port < 1 || port > 65535) return false;
            o.port = int(port);
        } else if (name == "--record") {
            o.record = value;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    bool serve = argc > 1 && std::string(argv[1]) == "--serve";
    webview::serve::Options options;
    if (serve ? !ServeOptions(argc, argv, options)
              : argc < 2 || argc > 3 || std::string(argv[1]) == "--help") {
        std::cerr << kUsage;
        return argc == 2 && !serve ? 0 : 2;
    }
    std::shared_ptr<machine::Machine> m;
    try {
        m = machine::Machine::Open(serve ? argv[2] : argv[1]);
    } catch (const machine::Error& e) {
        std::cerr << "webview: " << e.what() << "\n";
        return 1;
    }
    webview::MachinePlatform platform(m);
    if (serve) return webview::serve::Run(platform, options);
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
