// What one action of the user (open, click, wait, ...) may cost in page script: one deadline
// that every call of script it leads to shares, through handlers, timers, intervals and the
// pages of the dialogs it opens.
#pragma once
#include <chrono>
#include <cstdint>

namespace webview {

// The deadline of the action under way (far off when there is none), for vbs::Limits.
const std::chrono::steady_clock::time_point* ActionDeadline();
bool ActionOverdue();

// While one lives an action is under way; the outermost one sets the deadline.
class ActionScope {
  public:
    explicit ActionScope(int64_t millis);
    ~ActionScope();
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;
};

// A new action of the user inside one under way (a command given while a dialog is up):
// the deadline starts afresh.
void RenewAction();

} // namespace webview
