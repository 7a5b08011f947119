// The command language of the `webview` command: one command a line, answers one a line.
// The commands are documented in the README at the top of the repository.
#pragma once
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "webview/platform.h"
#include "webview/ui.h"
#include "webview/window.h"

namespace webview {

struct RunnerState;

// Runs the commands of a file or a terminal against one Explorer window.
class CommandRunner {
  public:
    // baseDir: where `import` finds host files (the command file's folder).
    CommandRunner(Platform& p, std::ostream& out, std::string baseDir = ".");
    ~CommandRunner();

    // Runs every line of the input. Returns the number of bad lines.
    int Run(std::istream& in);
    // Runs one line; false at the end of the input.
    bool Step();
    int Errors() const;
    Window* window();
    HostUI& ui();
    // An interactive run: the window's clock follows the wall clock between commands.
    bool realTime = false;
    // Writable machine operations for setting up scenarios (files, attributes, registry).
    std::function<bool(const std::vector<std::string>& args, std::string& error)> setup;

  private:
    void Execute(const std::string& line);
    void CatchUp();
    std::unique_ptr<RunnerState> s_;
};

// Splits a command line into words; "double quotes" group words, "" inside them is a quote.
// With a limit, the last word is the rest of the line (unless it is quoted).
std::vector<std::string> SplitWords(const std::string& line, size_t limit = 0);
// Text for one output line: code page 1252 as UTF-8, line breaks and tabs as <CRLF> <LF>
// <CR> <TAB>, other control characters as <XX>.
std::string OneLine(const std::string& text, bool utf8 = false);
// The inverse of the markers, for texts given in commands.
std::string FromMarkers(const std::string& text);
// One line of `boxes`.
std::string BoxLine(const BoxRecord& b);

// Writes the window as a static HTML page (UTF-8): the left pane as its document stands,
// without scripts, the file list as a table.
std::string RenderWindow(Window& w);

} // namespace webview
