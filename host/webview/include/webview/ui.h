// The window's user interface: message boxes are recorded and answered from a queue.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace webview {

// Button ids as MsgBox returns them.
enum Button { kOk = 1, kCancel = 2, kAbort = 3, kRetry = 4, kIgnore = 5, kYes = 6, kNo = 7 };

struct BoxRecord {
    std::string kind; // "MsgBox" or "Popup"
    std::string title;
    std::string text;
    int buttons = 0;    // style & 7: 0 OK, 1 OK Cancel, 2 Abort Retry Ignore, 3 Yes No Cancel, ...
    int icon = 0;       // style & 0x70: 16 critical, 32 question, 48 exclamation, 64 information
    int answer = 0;     // the button pressed; -1 when a Popup closed by itself
    int style = 0;      // the whole style number the page gave
    int seconds = 0;    // a Popup's time-out
    int32_t number = 0; // a script error's number
};

class HostUI {
  public:
    // Shows a box and returns the button pressed: the next queued answer when the box offers
    // it, else the box's default button. A Popup with seconds > 0 and nothing queued closes by
    // itself (-1).
    int Show(std::string_view kind, std::string_view text, int style, std::string_view title,
             int popupSeconds = 0);
    // The script error report: recorded with its number; Yes goes on running scripts.
    int ShowScriptError(int32_t number, std::string_view description, std::string_view text);
    void QueueAnswer(int button) { answers_.push_back(button); }
    // InputBox: the next queued text, "" when the next queued answer is Cancel, else the
    // default text.
    std::string Input(std::string_view prompt, std::string_view title, std::string_view def);
    void QueueText(std::string text) { texts_.push_back(std::move(text)); }
    // Told how long a box stayed up when that is known (a Popup that closed by itself).
    std::function<void(int64_t ms)> timePassed;
    // A person at the window: asked for each box that has nothing queued. ask returns the
    // button pressed (-1: a Popup left to close by itself); askText returns false for Cancel,
    // else sets the text typed.
    std::function<int(const BoxRecord& box)> ask;
    std::function<bool(const BoxRecord& box, std::string_view def, std::string& text)> askText;
    const std::vector<BoxRecord>& Boxes() const { return boxes_; }
    size_t QueuedAnswers() const { return answers_.size(); }

    // The buttons a style offers, in order.
    static std::vector<int> ButtonsOf(int style);
    // "OK", "Yes" ... to the id and back; 0 when unknown.
    static int ButtonByName(std::string_view name);
    static std::string ButtonName(int id);

  private:
    std::deque<int> answers_;
    std::deque<std::string> texts_;
    std::vector<BoxRecord> boxes_;
};

} // namespace webview
