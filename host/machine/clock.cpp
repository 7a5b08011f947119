// The machine's clock.
#include "machine/clock.h"

#include <chrono>
#include <ctime>

namespace machine {

double WallClockNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    std::tm lt{};
    localtime_r(&secs, &lt);
    int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // Local wall time counted from 1899-12-30.
    return double(timegm(&lt)) / 86400.0 + 25569.0 + double(ms) / 86400000.0;
}

double Clock::Now() const {
    if (!set_) return WallClockNow();
    return start_ + double(elapsedMs_) / 86400000.0;
}

void Clock::Set(double oleDate) {
    set_ = true;
    start_ = oleDate;
    elapsedMs_ = 0;
}

void Clock::Advance(int64_t ms) {
    if (ms > 0) elapsedMs_ += ms;
}

} // namespace machine
