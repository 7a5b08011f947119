// The deadline of the user's action under way.
#include "budget.h"

namespace webview {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point gDeadline = Clock::time_point::max();
int64_t gMillis = 0;
int gDepth = 0;

} // namespace

const Clock::time_point* ActionDeadline() {
    return &gDeadline;
}

bool ActionOverdue() {
    return Clock::now() > gDeadline;
}

ActionScope::ActionScope(int64_t millis) {
    if (gDepth++ > 0) return;
    gMillis = millis;
    RenewAction();
}

ActionScope::~ActionScope() {
    if (--gDepth == 0) gDeadline = Clock::time_point::max();
}

void RenewAction() {
    if (gDepth > 0 && gMillis > 0) gDeadline = Clock::now() + std::chrono::milliseconds(gMillis);
}

} // namespace webview
