// The count of what scripts hold at once and the budget of the call under way on each thread.
#include "vbs/held.h"

#include <atomic>

#include "errors.h"
#include "vbs/object.h"

namespace vbs {

namespace {
std::atomic<size_t> total{0};
thread_local size_t ceiling = 0; // 0: no budget
} // namespace

void Held::Take(size_t bytes) {
    size_t now = total.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    if (ceiling && now > ceiling) {
        total.fetch_sub(bytes, std::memory_order_relaxed);
        throw ScriptError(kOutOfMemory);
    }
}

void Held::Give(size_t bytes) {
    total.fetch_sub(bytes, std::memory_order_relaxed);
}

void Held::Check(size_t bytes) {
    if (ceiling && total.load(std::memory_order_relaxed) + bytes > ceiling)
        throw ScriptError(kOutOfMemory);
}

size_t Held::Total() {
    return total.load(std::memory_order_relaxed);
}

void Held::Add(size_t bytes) {
    Take(bytes);
    bytes_ += bytes;
}

void Held::Set(size_t bytes) {
    if (bytes > bytes_) {
        Add(bytes - bytes_);
    } else {
        Give(bytes_ - bytes);
        bytes_ = bytes;
    }
}

void Held::Clear() {
    Give(bytes_);
    bytes_ = 0;
}

Held::Ceiling::Ceiling(size_t c) : saved_(ceiling) {
    if (c && (!ceiling || c < ceiling)) ceiling = c;
}

Held::Ceiling::~Ceiling() {
    ceiling = saved_;
}

} // namespace vbs
