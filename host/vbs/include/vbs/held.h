// vbs::Held: what scripts hold at once. One count for the process covers the engine's strings,
// arrays, objects of script classes and compiled code, and what host objects keep for a
// script; each piece is counted while it is kept and given back when it is freed, so a script
// that makes and drops values runs on for ever while one that keeps too much is stopped.
// Within a call into an engine whose Limits::maxHeld is set, a piece that would take the count
// past it is refused before it is kept: vbs::ScriptError 7 "Out of memory".
//
//     vbs::Held held;          // a member of what keeps the bytes
//     held.Set(buffer.size()); // error 7 here, before the buffer grows
//     buffer.resize(...);
#pragma once

#include <cstddef>

namespace vbs {

class Held {
  public:
    Held() = default;
    explicit Held(size_t bytes) { Add(bytes); }
    ~Held() { Clear(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    // Counts bytes more; past the budget it counts nothing and raises error 7.
    inline void Add(size_t bytes);
    // Counts exactly this many from now on (error 7 as for Add when that is more).
    void Set(size_t bytes);
    // Gives back everything it counted.
    inline void Clear();
    size_t bytes() const { return bytes_; }

    // The same for a piece of a fixed size that keeps no Held of its own: Take counts it (or
    // raises error 7), Give gives it back.
    static inline void Take(size_t bytes);
    static inline void Give(size_t bytes);
    // Raises error 7 when bytes more would pass the budget, without counting them.
    static inline void Check(size_t bytes);
    // All that is counted in the process, as this thread sees it (other threads pass on
    // their changes a few dozen kilobytes at a time).
    static size_t Total();

    // The budget of the call under way on this thread (0: none) while it lives: the tighter of
    // ceiling and the one around it, or with replace this one alone.
    class Ceiling {
      public:
        explicit Ceiling(size_t ceiling, bool replace = false);
        ~Ceiling();
        Ceiling(const Ceiling&) = delete;
        Ceiling& operator=(const Ceiling&) = delete;

      private:
        size_t saved_;
    };

  private:
    size_t bytes_ = 0;
};

// Counting is on the way of every value made, so its common case is inline: each thread keeps
// its changes to the count and passes them on to the shared count once they add up (and when
// it ends).
namespace held {
struct Local {
    long long pending = 0; // not yet passed on
    size_t ceiling = 0;    // the budget of the call under way; 0: none
    bool armed = false;    // the thread's end will pass on what is pending
};
inline thread_local Local local;
constexpr long long kBatch = 64 << 10;
void PassOn();              // arms the thread, passes on what is pending
[[noreturn]] void Refuse(); // error 7
bool Passes(size_t bytes);  // whether bytes more would pass the ceiling
} // namespace held

inline void Held::Check(size_t bytes) {
    if (held::local.ceiling && held::Passes(bytes)) held::Refuse();
}

inline void Held::Take(size_t bytes) {
    Check(bytes);
    held::Local& l = held::local;
    l.pending += static_cast<long long>(bytes);
    if (!l.armed || l.pending > held::kBatch) held::PassOn();
}

inline void Held::Give(size_t bytes) {
    held::Local& l = held::local;
    l.pending -= static_cast<long long>(bytes);
    if (!l.armed || l.pending < -held::kBatch) held::PassOn();
}

inline void Held::Add(size_t bytes) {
    Take(bytes);
    bytes_ += bytes;
}

inline void Held::Clear() {
    Give(bytes_);
    bytes_ = 0;
}

} // namespace vbs
