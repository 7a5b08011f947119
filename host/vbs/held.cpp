// The shared count of what scripts hold at once, and the budget of the call under way on each
// thread.
#include "vbs/held.h"

#include <atomic>

#include "errors.h"
#include "vbs/object.h"

namespace vbs {

namespace {

std::atomic<long long> shared{0}; // a thread's part may be below zero: it frees what others made

size_t Now() {
    long long n = shared.load(std::memory_order_relaxed) + held::local.pending;
    return n > 0 ? size_t(n) : 0;
}

} // namespace

namespace held {

void PassOn() {
    if (!local.armed) {
        // Made here once a thread: its end passes on what is pending then.
        struct Ender {
            ~Ender() {
                shared.fetch_add(local.pending, std::memory_order_relaxed);
                local.pending = 0;
            }
        };
        static thread_local Ender ender;
        local.armed = true;
    }
    if (local.pending > kBatch || local.pending < -kBatch) {
        shared.fetch_add(local.pending, std::memory_order_relaxed);
        local.pending = 0;
    }
}

void Refuse() {
    throw ScriptError(kOutOfMemory);
}

bool Passes(size_t bytes) {
    return Now() + bytes > local.ceiling;
}

} // namespace held

size_t Held::Total() {
    return Now();
}

void Held::Set(size_t bytes) {
    if (bytes > bytes_) {
        Add(bytes - bytes_);
    } else {
        Give(bytes_ - bytes);
        bytes_ = bytes;
    }
}

Held::Ceiling::Ceiling(size_t c, bool replace) : saved_(held::local.ceiling) {
    size_t& now = held::local.ceiling;
    if (replace || (c && (!now || c < now))) now = c;
}

Held::Ceiling::~Ceiling() {
    held::local.ceiling = saved_;
}

} // namespace vbs
