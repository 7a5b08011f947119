// The scripting objects' registration, the default desktop side, and their shared helpers.
#include <cstdio>

#include "codepage.h"
#include "objutil.h"
#include "vbs/engine.h"

namespace machine {

ShellUi::~ShellUi() = default;
int ShellUi::Run(const std::string&, int, bool) {
    return 0;
}
int ShellUi::Popup(const std::string&, int, const std::string&, int) {
    return -1;
}
void ShellUi::RefreshMenu() {}

// What is recorded is charged to the script's call (vbs::ChargeCall), as the host's records are.
int RecordingUi::Run(const std::string& command, int windowStyle, bool wait) {
    vbs::ChargeCall(sizeof(RunCall) + command.size());
    runs.push_back({command, windowStyle, wait});
    return 0;
}

int RecordingUi::Popup(const std::string& text, int seconds, const std::string& title, int type) {
    vbs::ChargeCall(sizeof(PopupCall) + text.size() + title.size());
    popups.push_back({text, seconds, title, type});
    return popupAnswer;
}

void RecordingUi::RefreshMenu() {
    ++menuRefreshes;
}

int ConsoleUi::Run(const std::string& command, int windowStyle, bool wait) {
    std::printf("[Run %d%s] %s\n", windowStyle, wait ? " wait" : "", ToUtf8(command).c_str());
    return 0;
}

int ConsoleUi::Popup(const std::string& text, int seconds, const std::string& title, int type) {
    std::printf("[Popup %d %ds] %s: %s\n", type, seconds, ToUtf8(title).c_str(),
                ToUtf8(text).c_str());
    return -1;
}

void ConsoleUi::RefreshMenu() {
    std::printf("[RefreshMenu]\n");
}

void RegisterObjects(vbs::ObjectFactory& factory, std::shared_ptr<Machine> m,
                     std::shared_ptr<ShellUi> ui) {
    if (!ui) ui = std::make_shared<RecordingUi>();
    auto shell = [m, ui] { return NewWshShell(m, ui); };
    factory.Register("WScript.Shell", shell);
    factory.Register("Wscript.shell", shell);
    factory.Register("Scripting.FileSystemObject", [m] { return NewFileSystemObject(m); });
    factory.Register("Shell.Application", [m, ui] { return NewShellApplication(m, ui); });
}

namespace obj {

void NeedArgs(const Args& a, size_t min, size_t max) {
    if (a.size() < min || a.size() > max) Raise(450);
}

std::string StrArg(const Args& a, size_t i, const std::string& def) {
    return Given(a, i) ? a[i].toString() : def;
}

int32_t LongArg(const Args& a, size_t i, int32_t def) {
    return Given(a, i) ? a[i].toLong() : def;
}

bool BoolArg(const Args& a, size_t i, bool def) {
    return Given(a, i) ? a[i].toBool() : def;
}

void Raise(int32_t number, const std::string& description, const std::string& source) {
    throw vbs::ScriptError(number, description, source);
}

void Raise(const Error& e) {
    switch (e.code) {
    case Err::RegistryMissing:
    case Err::InvalidRoot:
        Raise(-2147024894, e.what());
    case Err::BadRegistry:
        Raise(-2147467259, e.what()); // E_FAIL: the registry file is damaged
    case Err::Io:
        Raise(57); // Device I/O error
    default:
        Raise(static_cast<int32_t>(e.code));
    }
}

std::string TypeOf(Machine& m, const FileInfo& f) {
    return FileTypeText(m, f);
}

} // namespace obj
} // namespace machine
