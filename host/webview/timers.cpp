// The timer queue on the window's clock.
#include "webview/timers.h"

#include <algorithm>

namespace webview {

int Timers::Start(int64_t ms, Action action, bool repeat) {
    ms = std::max<int64_t>(ms, 1);
    int h = next_++;
    if (next_ <= 0) next_ = 1;
    queue_.emplace(std::make_pair(now_ + ms, seq_++), Timer{h, ms, repeat, std::move(action)});
    return h;
}

bool Timers::Cancel(int handle) {
    for (auto it = queue_.begin(); it != queue_.end(); ++it)
        if (it->second.handle == handle) {
            queue_.erase(it);
            return true;
        }
    return false;
}

void Timers::CancelAll() {
    queue_.clear();
}

int64_t Timers::NextDue() const {
    return queue_.empty() ? -1 : queue_.begin()->first.first;
}

void Timers::Advance(int64_t ms) {
    int64_t end = now_ + std::max<int64_t>(ms, 0);
    while (!queue_.empty() && queue_.begin()->first.first <= end) {
        auto it = queue_.begin();
        MoveTo(it->first.first);
        Timer t = std::move(it->second);
        queue_.erase(it);
        if (t.repeat) {
            // The interval stays under its handle until it is cleared, also from inside.
            queue_.emplace(std::make_pair(now_ + t.interval, seq_++), t);
        }
        t.action();
    }
    MoveTo(end);
}

void Timers::MoveTo(int64_t t) {
    if (t <= now_) return;
    if (passed) passed(t - now_);
    now_ = t;
}

void Timers::SkipTo(int64_t to) {
    if (to <= now_) return;
    // Overdue timers keep their order and fall due at the new time.
    std::map<std::pair<int64_t, uint64_t>, Timer> moved;
    for (auto& [key, t] : queue_)
        moved.emplace(std::make_pair(std::max(key.first, to), key.second), std::move(t));
    queue_ = std::move(moved);
    now_ = to;
}

} // namespace webview
