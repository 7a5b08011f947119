// The window of `webview --serve` on a thread of its own, and the state it shows the page.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "webview/commands.h"
#include "webview/serve.h"

namespace webview::serve {

class Session {
  public:
    Session(MachinePlatform& p, const Options& o);
    bool RecordOpen() const { return record_.is_open(); }

    // The window's thread: runs the command runner until Stop.
    void Run();
    void Stop();

    // For the HTTP threads: each returns the page's state (JSON) once the window has settled,
    // idle or waiting on a box.
    std::string Act(const Action& a);
    std::string Answer(int button, const std::string& text);
    // The state once its version is past `after`, or after 20 seconds.
    std::string State(uint64_t after);

    // Called by the runner's input when it has finished its last line and wants the next.
    bool NextLine(std::string& line);

  private:
    struct Line {
        std::string text;
        bool recorded;
    };
    // A box that a script waits on.
    struct Pending {
        bool active = false, answered = false, input = false;
        BoxRecord box;
        std::string value; // an InputBox's default text
        int button = 0;
        std::string text;
    };

    void AddWait();
    int64_t NextTimer();
    ListState ListOf();
    int Ask(const BoxRecord& b, bool input, const std::string& def, std::string* text);
    void Log(const std::string& line);
    void TakeAnswers();
    void WriteRecord();
    void Publish(bool idle);
    std::string StateJson();
    std::string Settled(std::unique_lock<std::mutex>& lock, uint64_t seen);

    MachinePlatform& platform_;
    std::ostringstream out_;
    CommandRunner runner_;
    std::ofstream record_;
    std::string recordPath_, pendingRecord_;
    std::deque<Line> feed_;
    std::map<std::string, std::string> registryAtStart_;
    int64_t lastWall_ = 0;
    int anchor_ = -1;
    std::string anchorPlace_;
    std::vector<std::string> console_;

    // Shared with the HTTP threads.
    std::mutex mu_;
    std::condition_variable cv_;
    bool stopping_ = false, idle_ = false;
    std::deque<Action> actions_;
    Pending pending_;
    uint64_t version_ = 0;
    std::string state_;
};

} // namespace webview::serve
