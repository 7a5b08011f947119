// The window's timers on a clock of its own: tests move it by hand, an interactive run moves
// it with the wall clock.
#pragma once
#include <cstdint>
#include <functional>
#include <map>

namespace webview {

class Timers {
  public:
    using Action = std::function<void()>;

    // setTimeout / setInterval: returns the handle (never 0). Delays below 1 ms count as 1 ms,
    // so a timer that sets itself again cannot stop the clock.
    int Start(int64_t ms, Action action, bool repeat = false);
    bool Cancel(int handle); // clearTimeout / clearInterval; false when not pending
    void CancelAll();

    int64_t Now() const { return now_; }
    // Moves the clock on by ms, running every timer that falls due on the way, in the order of
    // their due times (ties: the one started first).
    void Advance(int64_t ms);
    // Moves the clock to `to` without running anything: timers that fell due wait for the
    // next Advance.
    void SkipTo(int64_t to);
    size_t Pending() const { return queue_.size(); }
    // When the next timer falls due, or -1.
    int64_t NextDue() const;
    // Told how far Advance moves the clock, before the timers that then fall due run.
    std::function<void(int64_t ms)> passed;

  private:
    void MoveTo(int64_t t);
    struct Timer {
        int handle;
        int64_t interval;
        bool repeat;
        Action action;
    };
    // Keyed by (due time, sequence) so that equal times keep their start order.
    std::map<std::pair<int64_t, uint64_t>, Timer> queue_;
    int64_t now_ = 0;
    uint64_t seq_ = 0;
    int next_ = 1;
};

} // namespace webview
