// Runs a case in a child process that must end within a time (and, outside the sanitizers,
// an address-space) bound: a hang or a runaway allocation fails the case instead of the run.
#pragma once
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "tempdir.h"

namespace hostile {

enum class Outcome { Passed, Failed, Crashed, TimedOut };

inline const char* Name(Outcome o) {
    switch (o) {
    case Outcome::Passed:
        return "passed";
    case Outcome::Failed:
        return "failed";
    case Outcome::Crashed:
        return "crashed";
    case Outcome::TimedOut:
        return "timed out";
    }
    return "?";
}

// The most memory this process has had resident so far.
inline size_t PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return size_t(u.ru_maxrss) / 1024;
}

// The case returns true when what it checked holds.
inline Outcome RunBounded(const std::function<bool()>& body, int seconds, size_t megabytes) {
    pid_t pid = fork();
    if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__)
        rlimit lim{megabytes << 20, megabytes << 20};
        setrlimit(RLIMIT_AS, &lim);
#else
        (void)megabytes;
#endif
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
            ok = false;
        }
        _exit(ok ? 0 : 1);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return Outcome::TimedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!WIFEXITED(status)) return Outcome::Crashed;
    return WEXITSTATUS(status) == 0 ? Outcome::Passed : Outcome::Failed;
}

} // namespace hostile
