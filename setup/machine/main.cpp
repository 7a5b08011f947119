// calyra-setup: the setup run on a simulated Windows ME machine, with the payload of a built
// CalyraSetup.exe. It prints the progress, then the folder that Explorer is asked to open; a
// message box of the run goes to standard error, and the exit status is the executable's.
#include <cstdio>
#include <cstring>
#include <string>

#include "machineplatform.h"
#include "module1.h"

int main(int argc, char** argv) {
    std::string machineDir, exePath;
    bool fast = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--machine") && i + 1 < argc)
            machineDir = argv[++i];
        else if (!std::strcmp(argv[i], "--exe") && i + 1 < argc)
            exePath = argv[++i];
        else if (!std::strcmp(argv[i], "--fast"))
            fast = true;
        else
            machineDir.clear(), exePath.clear(), i = argc;
    }
    if (machineDir.empty() || exePath.empty()) {
        std::fprintf(stderr, "usage: calyra-setup --machine DIR --exe CalyraSetup.exe [--fast]\n"
                             "  --fast  the five-second wait passes on a clock of its own\n");
        return 2;
    }
    pe::File exe;
    std::string error;
    if (!pe::load(exePath, exe, error)) {
        std::fprintf(stderr, "calyra-setup: %s\n", error.c_str());
        return 1;
    }
    try {
        setup::MachinePlatform platform(machine::Machine::Open(machineDir), std::move(exe), fast,
                                        stdout);
        int code = setup::RunSetup(platform);
        for (const std::string& command : platform.launched()) {
            std::printf("launch: %s\n", command.c_str());
            std::string folder = setup::ExplorerFolder(command);
            if (!folder.empty()) std::printf("explorer: %s\n", folder.c_str());
        }
        std::fflush(stdout);
        for (std::string text : platform.messages()) {
            for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
            std::fprintf(stderr, "calyra-setup: %s\n", text.c_str());
        }
        return code;
    } catch (const machine::Error& e) {
        std::fprintf(stderr, "calyra-setup: %s\n", e.what());
        return 1;
    }
}
