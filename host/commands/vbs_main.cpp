// The `vbs` command: runs a .vbs file in the manner of the Windows Script Host's console mode.
// CreateObject gives the Windows scripting objects on a simulated machine: the one kept in the
// folder that --machine names, else in $CALYRA_MACHINE, else in ~/.calyra/machine. The machine
// is opened when a script first asks for one of its objects.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "objects/objects.h"
#include "vbs/runner.h"

namespace {

std::string DefaultMachine() {
    if (const char* env = std::getenv("CALYRA_MACHINE")) return env;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.calyra/machine";
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string folder;
    for (size_t i = 1; i + 1 < args.size(); ++i)
        if (!std::strcmp(args[i], "--machine")) {
            folder = args[i + 1];
            args.erase(args.begin() + i, args.begin() + i + 2);
            break;
        }
    if (folder.empty()) folder = DefaultMachine();

    vbs::ObjectFactory machineObjects;
    bool opened = false;
    vbs::ObjectFactory factory;
    for (const char* id :
         {"WScript.Shell", "Wscript.shell", "Scripting.FileSystemObject", "Shell.Application"}) {
        factory.Register(id, [&, id]() -> std::shared_ptr<vbs::Object> {
            if (!opened) {
                try {
                    machine::RegisterObjects(machineObjects, machine::Machine::Open(folder),
                                             std::make_shared<machine::ConsoleUi>());
                } catch (const machine::Error& e) {
                    throw vbs::ScriptError(429, "ActiveX component can't create object: " +
                                                    std::string(e.what()));
                }
                opened = true;
            }
            return machineObjects.Create(id);
        });
    }
    args.push_back(nullptr);
    return vbs::RunScriptMain(static_cast<int>(args.size() - 1), args.data(), factory);
}
