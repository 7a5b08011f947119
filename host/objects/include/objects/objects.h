// The Windows scripting objects on the script engine's object interface, running on a
// machine: "WScript.Shell" (also "Wscript.shell"), "Scripting.FileSystemObject" and
// "Shell.Application". What would reach the desktop (Run, Popup, RefreshMenu) goes to a
// ShellUi that the folder view host implements; nothing is ever executed here.
//
//     auto m = machine::Machine::Open(folder);
//     auto ui = std::make_shared<machine::RecordingUi>();
//     vbs::ObjectFactory factory;
//     machine::RegisterObjects(factory, m, ui);
//     // Host::CreateObject(progId) { return factory.Create(progId); }
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "vbs/object.h"

namespace machine {

class ShellUi {
  public:
    virtual ~ShellUi();
    // WScript.Shell.Run(command, windowStyle, wait): returns the exit code when waiting, else 0.
    virtual int Run(const std::string& command, int windowStyle, bool wait);
    // WScript.Shell.Popup(text, seconds, title, type): the button pressed (1 OK, 2 Cancel, ...,
    // 6 Yes, 7 No), or -1 when the seconds ran out with no answer. The default answers -1.
    virtual int Popup(const std::string& text, int seconds, const std::string& title, int type);
    // Shell.Application.RefreshMenu: rebuild the Start menu.
    virtual void RefreshMenu();
};

// Keeps every call, for the folder view host's log and for tests.
class RecordingUi : public ShellUi {
  public:
    struct RunCall {
        std::string command;
        int windowStyle;
        bool wait;
    };
    struct PopupCall {
        std::string text;
        int seconds;
        std::string title;
        int type;
    };
    std::vector<RunCall> runs;
    std::vector<PopupCall> popups;
    int menuRefreshes = 0;
    int popupAnswer = -1; // what Popup returns

    int Run(const std::string& command, int windowStyle, bool wait) override;
    int Popup(const std::string& text, int seconds, const std::string& title, int type) override;
    void RefreshMenu() override;
};

// Tells on standard output what a script would show or start on the desktop; runs nothing.
class ConsoleUi : public ShellUi {
  public:
    int Run(const std::string& command, int windowStyle, bool wait) override;
    int Popup(const std::string& text, int seconds, const std::string& title, int type) override;
    void RefreshMenu() override;
};

// Registers the four programmatic identifiers. ui may be null: the calls then go to a
// RecordingUi of the objects' own, Popup answering -1.
void RegisterObjects(vbs::ObjectFactory& factory, std::shared_ptr<Machine> machine,
                     std::shared_ptr<ShellUi> ui);

std::shared_ptr<vbs::Object> NewWshShell(std::shared_ptr<Machine> m, std::shared_ptr<ShellUi> ui);
std::shared_ptr<vbs::Object> NewFileSystemObject(std::shared_ptr<Machine> m);
std::shared_ptr<vbs::Object> NewShellApplication(std::shared_ptr<Machine> m,
                                                 std::shared_ptr<ShellUi> ui);

} // namespace machine
