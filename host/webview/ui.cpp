// Recorded message boxes and their queued answers.
#include "webview/ui.h"

#include <algorithm>

#include "budget.h"
#include "vbs/engine.h"
#include "webview/text.h"

namespace webview {

namespace {

const char* const kNames[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};

// The time a person took over a box is not the page's: its script's deadline starts afresh.
template <class T> T Asked(T answer) {
    RenewAction();
    return answer;
}

} // namespace

std::vector<int> HostUI::ButtonsOf(int style) {
    switch (style & 7) {
    case 1:
        return {kOk, kCancel};
    case 2:
        return {kAbort, kRetry, kIgnore};
    case 3:
        return {kYes, kNo, kCancel};
    case 4:
        return {kYes, kNo};
    case 5:
        return {kRetry, kCancel};
    default:
        return {kOk};
    }
}

int HostUI::ButtonByName(std::string_view name) {
    for (int i = 1; i <= 7; ++i)
        if (EqualNoCase(name, kNames[i])) return i;
    return 0;
}

std::string HostUI::ButtonName(int id) {
    if (id == -1) return "(timed out)";
    return id >= 1 && id <= 7 ? kNames[id] : "?";
}

int HostUI::Show(std::string_view kind, std::string_view text, int style, std::string_view title,
                 int popupSeconds) {
    BoxRecord r;
    r.kind = std::string(kind);
    r.title = std::string(title);
    r.text = std::string(text);
    r.buttons = style & 7;
    r.icon = style & 0x70;
    r.style = style;
    r.seconds = popupSeconds;
    std::vector<int> offered = ButtonsOf(style);
    size_t def = std::min<size_t>((style >> 8) & 3, offered.size() - 1);
    if (!answers_.empty()) {
        int a = answers_.front();
        answers_.pop_front();
        r.answer = std::find(offered.begin(), offered.end(), a) != offered.end() ? a : offered[def];
    } else if (int a = ask ? Asked(ask(r)) : 0; a > 0) {
        r.answer = std::find(offered.begin(), offered.end(), a) != offered.end() ? a : offered[def];
    } else if (kind == "Popup" && popupSeconds > 0) {
        r.answer = -1;
        if (timePassed) timePassed(int64_t(popupSeconds) * 1000);
    } else {
        r.answer = offered[def];
    }
    vbs::ChargeCall(sizeof r + r.text.size() + r.title.size()); // kept for the record
    boxes_.push_back(r);
    return r.answer;
}

std::string HostUI::Input(std::string_view prompt, std::string_view title, std::string_view def) {
    BoxRecord r;
    r.kind = "InputBox";
    r.title = std::string(title);
    r.text = std::string(prompt);
    r.buttons = r.style = 1;
    std::string result(def);
    r.answer = kOk;
    if (!texts_.empty()) {
        result = texts_.front();
        texts_.pop_front();
    } else if (!answers_.empty() && answers_.front() == kCancel) {
        answers_.pop_front();
        result.clear();
        r.answer = kCancel;
    } else if (askText && !Asked(askText(r, def, result))) {
        result.clear();
        r.answer = kCancel;
    }
    vbs::ChargeCall(sizeof r + r.text.size() + r.title.size());
    boxes_.push_back(r);
    return result;
}

int HostUI::ShowScriptError(int32_t number, std::string_view description, std::string_view text) {
    int answer = Show("ScriptError", text, 4 + 48, "Internet Explorer Script Error");
    boxes_.back().number = number;
    boxes_.back().title = std::string(description);
    return answer;
}

} // namespace webview
