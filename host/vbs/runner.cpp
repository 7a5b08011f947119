// The console runner: reads the script, runs it with WScript as a named item, and reports an
// error that the script did not handle as "FILE(LINE, COL) SOURCE: DESCRIPTION".
#include "vbs/runner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "vbs/engine.h"
#include "vbs/held.h"
#include "vbs/rt/locale.h"
#include "wscript.h"

namespace vbs {

namespace {

class ConsoleHost : public Host {
  public:
    ConsoleHost(const std::string& file, const ObjectFactory& f) : file_(file), factory_(f) {}

    void OnScriptError(const ErrorInfo& e) override {
        std::fflush(stdout);
        std::fprintf(stderr, "%s(%d, %d) %s: %s\n", file_.c_str(), e.line, e.column,
                     e.source.c_str(), e.description.c_str());
        failed = true;
    }
    // A console has no dialogs: the text is shown and the first button pressed.
    int MsgBox(const std::string& text, int buttons, const std::string& title) override {
        std::printf("%s\n", text.c_str());
        return Host::MsgBox(text, buttons, title);
    }
    std::shared_ptr<Object> CreateObject(const std::string& progId) override {
        return factory_.Create(progId);
    }

    bool failed = false;

  private:
    std::string file_;
    const ObjectFactory& factory_;
};

std::string FullPath(const std::string& p) {
    if (!p.empty() && p[0] == '/') return p;
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) return p;
    return std::string(buf) + "/" + p;
}

} // namespace

int RunScriptMain(int argc, char** argv, const ObjectFactory& factory) {
    const rt::Locale* locale = &rt::Locale::EnglishUS();
    Limits limits;
    limits.maxHeld = kDefaultMemoryMegabytes << 20;
    int i = 1;
    while (i < argc && argv[i][0] == '-' && argv[i][1] == '-') {
        if (std::strcmp(argv[i], "--locale") == 0 && i + 1 < argc) {
            locale = rt::Locale::ByName(argv[i + 1]);
            if (!locale) {
                std::fprintf(stderr, "vbs: unknown locale %s\n", argv[i + 1]);
                return 1;
            }
            i += 2;
        } else if (std::strcmp(argv[i], "--memory") == 0 && i + 1 < argc) {
            char* end = nullptr;
            unsigned long long mb = std::strtoull(argv[i + 1], &end, 10);
            if (!*argv[i + 1] || *end || mb == 0 || mb > (1ull << 20)) {
                std::fprintf(stderr, "vbs: --memory wants megabytes, 1 to 1048576: %s\n",
                             argv[i + 1]);
                return 1;
            }
            limits.maxHeld = size_t(mb) << 20;
            i += 2;
        } else {
            std::fprintf(stderr, "vbs: unknown option %s\n", argv[i]);
            return 1;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: vbs [--machine DIR] [--locale en-US|en-AU] [--memory MB] "
                             "FILE.vbs [args]\n");
        return 1;
    }
    std::string file = argv[i++];
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vbs: cannot open %s\n", file.c_str());
        return 1;
    }
    // A script bigger than its whole budget is refused as soon as that much has been read.
    std::string text;
    char piece[1 << 16];
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        text.append(piece, size_t(in.gcount()));
        if (text.size() > limits.maxHeld) {
            std::fprintf(stderr, "%s(1, 1) Microsoft VBScript runtime error: Out of memory\n",
                         file.c_str());
            return 1;
        }
    }
    Held held; // the text counts against the budget as long as the script runs
    held.Add(text.capacity());
    RunnerState state;
    state.scriptFullName = FullPath(file);
    size_t slash = file.find_last_of("/\\");
    state.scriptName = slash == std::string::npos ? file : file.substr(slash + 1);
    for (; i < argc; ++i) state.arguments.push_back(argv[i]);
    ConsoleHost host(file, factory);
    int code;
    {
        Engine engine(&host);
        engine.SetLocale(*locale);
        engine.SetLimits(limits);
        state.engine = &engine;
        engine.AddNamedItem("WScript", MakeWScript(state));
        bool ok = engine.AddCode(text, file, 1);
        std::fflush(stdout);
        code = ok ? state.exitCode : 1;
        if (engine.Stopped()) code = state.exitCode;
        state.engine = nullptr;
    }
    std::fflush(stdout);
    return code;
}

} // namespace vbs
