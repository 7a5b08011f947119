// The command runner's inside: its state as the commands see it, and the command tables.
#pragma once
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "webview/commands.h"

namespace webview {

struct RunnerState {
    RunnerState(CommandRunner& r, Platform& p, std::ostream& o, std::string baseDir)
        : runner(r), platform(p), out(o), base(std::move(baseDir)) {}
    CommandRunner& runner;
    Platform& platform;
    std::ostream& out;
    std::string base;
    std::istream* in = nullptr;
    HostUI ui;
    // The Explorer windows in the order they opened; commands act on the current one.
    std::vector<std::unique_ptr<Window>> windows;
    size_t current = 0;
    std::vector<std::string> newWindows; // places that pages asked to open in a new window
    std::vector<std::string> runs;       // what the windows' pages ran, together
    WindowOptions options;
    int line = 0;
    int errors = 0;
    int64_t lastWall = 0;
    size_t boxesRead = 0, machineRunsRead = 0, ownRunsRead = 0;

    void Bad(const std::string& what);
    void Answer(const std::string& text);
    void AnswerUtf8(const std::string& text); // a text of the document tree
    // Answers the boxes shown since the last time they were read; false when there are none.
    bool AnswerNewBoxes();
    Window* Current() const { return windows.empty() ? nullptr : windows[current].get(); }
    Window& Active() { return Current()->Active(); }
    // A new Explorer window, made the current one.
    Window& NewWindow();
    // Opens the windows that pages asked for.
    void OpenNewWindows();
};

// What a command needs before it runs: nothing, an open window, or an element of its page
// named by the first argument.
enum class Needs { Nothing, Window, Element };

struct Command;

// One command line as its command sees it.
struct Call {
    RunnerState& s;
    const Command& command;
    const std::string& line;        // the whole line, trimmed
    std::vector<std::string> words; // the command's name and its arguments
    std::vector<std::string> a;     // the arguments
    Window* win = nullptr;          // Needs::Window and Needs::Element
    Node* node = nullptr;           // Needs::Element
};

struct Command {
    const char* name;
    int minArgs, maxArgs; // -1: any number
    bool takesRest;       // the last argument is the rest of the line ("open C:\Program Files")
    Needs needs;
    void (*run)(Call&);
    const char* usage;
};

// The commands that drive the window or set up the machine, and those that read.
const std::vector<Command>& DriveCommands();
const std::vector<Command>& ReadCommands();

// Text in double quotes with its line breaks, tabs and quotes written as \r \n \t \".
std::string Quoted(const std::string& text);
// A whole number in decimal; false for anything else.
bool ParseInt(const std::string& s, long long& out);

} // namespace webview
