// The window of `webview --serve`: the command runner on a thread of its own, fed with the
// lines that the person's actions become.
//
// Each time the runner asks for a line it has finished the last one: the window's state is
// then published to the page, and the thread waits for the next action or the next timer,
// the wall time that passed becoming a `wait`. A box asks the page and waits for the answer,
// which goes into the record before the line that showed the box, as the `answer` or `input`
// that a replay queues for it.
#include "servesession.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <streambuf>

#include <machine/machine.h>
#include <machine/registry.h>

#include "webview/text.h"

namespace webview::serve {

namespace {

int64_t WallMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The machine's time of day as `clock` sets it.
std::string ClockLine(double oleDate) {
    auto secs = static_cast<time_t>((oleDate - 25569.0) * 86400.0);
    std::tm t{};
    gmtime_r(&secs, &t);
    char buf[48];
    std::strftime(buf, sizeof buf, "clock %Y-%m-%d %H:%M:%S", &t);
    return buf;
}

// The values of a REGEDIT4 text by "KEY\NAME" ("KEY\" for a default value).
std::map<std::string, std::string> RegistryValues(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line, key;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 1 && line[0] == '[') {
            key = line.substr(1, line.size() - 2);
            continue;
        }
        size_t eq = line[0] == '@' ? 1 : line.find("\"=");
        if (line.empty() || eq == std::string::npos || (line[0] != '"' && line[0] != '@')) continue;
        std::string name = line[0] == '@' ? "" : line.substr(1, eq - 1);
        std::string value = line.substr(line[0] == '@' ? 2 : eq + 2);
        // Long binary values go on over lines that end in a backslash.
        while (!value.empty() && value.back() == '\\' && std::getline(in, line)) {
            value.pop_back();
            value += Trim(line);
        }
        out[key + "\\" + name] = value;
    }
    return out;
}

std::string JsonList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (auto& s : items) out += (out.size() > 1 ? "," : "") + Json(s);
    return out + "]";
}

// The runner's input: one line each time it asks.
class LineFeed : public std::streambuf {
  public:
    explicit LineFeed(Session& s) : s_(s) {}

  protected:
    int_type underflow() override {
        if (!s_.NextLine(line_)) return traits_type::eof();
        line_ += '\n';
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(line_[0]);
    }

  private:
    Session& s_;
    std::string line_;
};

} // namespace

Session::Session(MachinePlatform& p, const Options& o)
    : platform_(p), runner_(p, out_), recordPath_(o.record), lastWall_(WallMs()) {
    runner_.setup = [&p](const std::vector<std::string>& a, std::string& e) {
        return p.Setup(a, e);
    };
    runner_.ui().ask = [this](const BoxRecord& b) { return Ask(b, false, "", nullptr); };
    runner_.ui().askText = [this](const BoxRecord& b, std::string_view def, std::string& text) {
        return Ask(b, true, std::string(def), &text) == kOk;
    };
    registryAtStart_ = RegistryValues(p.machine().registry().Export());
    if (!recordPath_.empty()) record_.open(recordPath_, std::ios::binary | std::ios::trunc);
    // The replay's clock starts where this one does, and moves only by the waits recorded.
    feed_.push_back({ClockLine(p.Now()), true});
    feed_.push_back({"open C:\\", true});
}

void Session::Run() {
    LineFeed feed(*this);
    std::istream in(&feed);
    runner_.Run(in);
    TakeAnswers();
    WriteRecord();
}

void Session::Stop() {
    std::lock_guard<std::mutex> lock(mu_);
    stopping_ = true;
    cv_.notify_all();
}

std::string Session::Settled(std::unique_lock<std::mutex>& lock, uint64_t seen) {
    cv_.wait_for(lock, std::chrono::seconds(30), [&] {
        return stopping_ || (version_ > seen && actions_.empty() &&
                             (idle_ || (pending_.active && !pending_.answered)));
    });
    return state_;
}

std::string Session::Act(const Action& a) {
    std::unique_lock<std::mutex> lock(mu_);
    uint64_t seen = version_;
    actions_.push_back(a);
    cv_.notify_all();
    return Settled(lock, seen);
}

std::string Session::Answer(int button, const std::string& text) {
    std::unique_lock<std::mutex> lock(mu_);
    if (!pending_.active || pending_.answered) return state_; // no box waits
    uint64_t seen = version_;
    pending_.answered = true;
    pending_.button = button;
    pending_.text = text;
    cv_.notify_all();
    return Settled(lock, seen);
}

std::string Session::State(uint64_t after) {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait_for(lock, std::chrono::seconds(20), [&] { return stopping_ || version_ > after; });
    return state_;
}

bool Session::NextLine(std::string& line) {
    TakeAnswers();
    WriteRecord();
    std::unique_lock<std::mutex> lock(mu_);
    while (feed_.empty()) {
        if (stopping_) return false;
        if (!actions_.empty()) {
            Action a = actions_.front();
            actions_.pop_front();
            idle_ = false;
            lock.unlock();
            ListState list = ListOf();
            std::string why, cmd = CommandFor(a, list, why);
            anchor_ = list.anchor;
            if (cmd.empty()) {
                Log("(not done: " + why + ")");
            } else {
                AddWait();
                feed_.push_back({cmd, true});
            }
            lock.lock();
            continue;
        }
        lock.unlock();
        Publish(true);
        lock.lock();
        if (!actions_.empty() || stopping_) continue;
        auto woken = [&] { return stopping_ || !actions_.empty(); };
        int64_t due = NextTimer();
        if (due < 0) {
            cv_.wait(lock, woken);
        } else if (!cv_.wait_for(lock, std::chrono::milliseconds(due), woken)) {
            lock.unlock();
            AddWait(); // a timer fell due on the wall clock
            lock.lock();
        }
    }
    idle_ = false;
    Line l = feed_.front();
    feed_.pop_front();
    lock.unlock();
    line = l.text;
    if (l.recorded) {
        pendingRecord_ = l.text;
        Log("> " + l.text);
    }
    return true;
}

void Session::AddWait() {
    int64_t now = WallMs();
    int64_t ms = now - lastWall_;
    lastWall_ = now;
    Window* w = runner_.window();
    if (ms > 0 && w && !w->Closed()) feed_.push_back({"wait " + std::to_string(ms), true});
}

int64_t Session::NextTimer() {
    Window* w = runner_.window();
    if (!w || w->Closed()) return -1;
    Timers& t = w->Active().timers();
    int64_t due = t.NextDue();
    if (due < 0) return -1;
    return std::max<int64_t>(due - t.Now() - (WallMs() - lastWall_), 0);
}

ListState Session::ListOf() {
    ListState l;
    Window* w = runner_.window();
    if (!w || w->Closed() || !w->Active().Folder()) return l;
    Window& a = w->Active();
    for (auto& it : a.Folder()->items) {
        l.names.push_back(Utf8FromAnsi(it.name));
        l.paths.push_back(Utf8FromAnsi(it.path));
        l.folders.push_back(it.IsFolder());
    }
    l.selected = a.SelectedIndices();
    // A shift-click's range starts where the last click in this folder was.
    if (anchorPlace_ != a.Location()) anchor_ = -1;
    anchorPlace_ = a.Location();
    l.anchor = anchor_;
    return l;
}

int Session::Ask(const BoxRecord& b, bool input, const std::string& def, std::string* text) {
    {
        std::lock_guard<std::mutex> lock(mu_);
        pending_ = Pending{};
        pending_.active = true;
        pending_.input = input;
        pending_.box = b;
        pending_.value = def;
    }
    TakeAnswers();
    Publish(false);
    std::unique_lock<std::mutex> lock(mu_);
    auto answered = [&] { return stopping_ || pending_.answered; };
    if (b.kind == "Popup" && b.seconds > 0) {
        if (!cv_.wait_for(lock, std::chrono::seconds(b.seconds), answered)) {
            // Left alone the Popup closes by itself, and its seconds pass on the window's
            // clock as they do in the replay: they are not waited a second time.
            pending_.active = false;
            lastWall_ += int64_t(b.seconds) * 1000;
            return -1;
        }
    } else {
        cv_.wait(lock, answered);
    }
    Pending p = pending_;
    pending_.active = false;
    lock.unlock();
    if (!p.answered) return 0; // the server stops: the box takes its default
    if (text) *text = AnsiFromUtf8(p.text);
    std::string line = AnswerCommand(p.button, input, p.text);
    if (record_) record_ << line << "\n" << std::flush;
    Log("> " + line);
    // The line that showed the box moves down one in the record; an unrecorded line keeps
    // the runner's line numbers (in its error messages) the same as the replay's.
    feed_.push_front({"#", false});
    return p.button;
}

void Session::Log(const std::string& line) {
    console_.push_back(line);
    if (console_.size() > 500) console_.erase(console_.begin(), console_.begin() + 100);
}

// What the runner answered to its last line.
void Session::TakeAnswers() {
    std::istringstream in(out_.str());
    out_.str("");
    std::string line;
    while (std::getline(in, line)) Log(line);
}

void Session::WriteRecord() {
    if (!pendingRecord_.empty() && record_) record_ << pendingRecord_ << "\n" << std::flush;
    pendingRecord_.clear();
}

void Session::Publish(bool idle) {
    std::string body = StateJson();
    std::lock_guard<std::mutex> lock(mu_);
    ++version_;
    state_ = "{\"version\":" + std::to_string(version_) + body;
    idle_ = idle;
    cv_.notify_all();
}

// The page's state: the window and its dialog drawn as `render` draws them, the box that
// waits for an answer, and what the reads would show.
std::string Session::StateJson() {
    std::string j;
    Window* w = runner_.window();
    bool open = w && !w->Closed();
    j += ",\"open\":" + std::string(open ? "true" : "false");
    std::vector<std::string> errors, runs, boxes, registry;
    if (open) {
        Window& a = w->Active();
        j += ",\"title\":" + Json(Utf8FromAnsi(w->Title()));
        j += ",\"location\":" + Json(Utf8FromAnsi(w->Location()));
        j += ",\"width\":" + std::to_string(w->options().outerWidth);
        j += ",\"height\":" + std::to_string(w->options().outerHeight);
        j += ",\"window\":" + Json(webview::RenderWindow(*w));
        if (&a != w)
            j += ",\"dialog\":{\"title\":" + Json(Utf8FromAnsi(a.Title())) +
                 ",\"width\":" + std::to_string(a.options().outerWidth) +
                 ",\"height\":" + std::to_string(a.options().outerHeight) +
                 ",\"html\":" + Json(webview::RenderWindow(a)) + "}";
        for (Window* x : {w, &a != w ? &a : nullptr}) {
            if (!x) continue;
            for (auto& e : x->scriptErrors)
                errors.push_back(Utf8FromAnsi("line " + std::to_string(e.line) + " char " +
                                              std::to_string(e.column) + ": error " +
                                              std::to_string(e.number) + " " + e.description));
        }
        for (auto& r : platform_.Runs()) runs.push_back(Utf8FromAnsi(r));
        for (auto& r : w->Runs()) runs.push_back(Utf8FromAnsi(r));
    }
    for (auto& b : runner_.ui().Boxes()) boxes.push_back(Utf8FromAnsi(BoxLine(b)));
    auto now = RegistryValues(platform_.machine().registry().Export());
    for (auto& [name, value] : now) {
        auto was = registryAtStart_.find(name);
        std::string type, text;
        if (was != registryAtStart_.end() && was->second == value) continue;
        // As `reg` reads it.
        if (platform_.RegReadTyped(name, type, text))
            registry.push_back(Utf8FromAnsi(name + " = " + type + " " + text));
    }
    for (auto& [name, value] : registryAtStart_)
        if (!now.count(name)) registry.push_back(Utf8FromAnsi(name + " (deleted)"));
    j += ",\"errors\":" + JsonList(errors) + ",\"runs\":" + JsonList(runs) +
         ",\"boxes\":" + JsonList(boxes) + ",\"registry\":" + JsonList(registry) +
         ",\"console\":" + JsonList(console_) + ",\"record\":" + Json(recordPath_);
    std::lock_guard<std::mutex> lock(mu_);
    if (pending_.active && !pending_.answered) {
        const BoxRecord& b = pending_.box;
        std::vector<std::string> buttons;
        for (int id : HostUI::ButtonsOf(b.style)) buttons.push_back(HostUI::ButtonName(id));
        if (pending_.input) buttons = {"OK", "Cancel"};
        size_t def = std::min<size_t>((b.style >> 8) & 3, buttons.size() - 1);
        j += ",\"box\":{\"kind\":" + Json(b.kind) + ",\"title\":" + Json(Utf8FromAnsi(b.title)) +
             ",\"text\":" + Json(Utf8FromAnsi(b.text)) + ",\"buttons\":" + JsonList(buttons) +
             ",\"default\":" + Json(buttons[pending_.input ? 0 : def]) +
             ",\"icon\":" + std::to_string(b.icon) +
             ",\"input\":" + (pending_.input ? "true" : "false") +
             ",\"value\":" + Json(Utf8FromAnsi(pending_.value)) + "}";
    }
    return j + "}";
}

} // namespace webview::serve
