// machine::Clock: the machine's time of day, as Windows' local time. It follows the host's
// wall clock until it is set; a set clock stands still but for the time that Advance lets
// pass, so that a run repeats to the second. Times are OLE automation dates (days since
// 1899-12-30, the time of day as the fraction).
#pragma once

#include <cstdint>

namespace machine {

class Clock {
  public:
    double Now() const;
    void Set(double oleDate);
    void Advance(int64_t ms);
    bool IsSet() const { return set_; }

  private:
    bool set_ = false;
    double start_ = 0;
    int64_t elapsedMs_ = 0;
};

// The host's wall clock as a local OLE date, to the millisecond.
double WallClockNow();

} // namespace machine
