// The commands that drive the window (open, select, click, type, wait, ...) and those that set
// up the machine (file, mkdir, attrib, setreg, ...), one function a command.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "budget.h"
#include "page.h"
#include "runner.h"
#include "webview/text.h"

namespace webview {

namespace {

// "2001-05-12 10:30:00", "2001-05-12 10:30" or "2001-05-12" (midnight) as an OLE date.
bool ParseDate(const std::string& text, double& oleDate) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    // Each %n overwrites `used` with the number of characters read so far and does not count
    // towards n. "2001-05-12" gives n = 3 and used = 10, "2001-05-12 10:30" gives n = 5 and used =
    // 16.
    int n = std::sscanf(text.c_str(), "%4d-%2d-%2d%n %2d:%2d%n:%2d%n", &y, &mo, &d, &used, &h, &mi,
                        &used, &s, &used);
    // An hour without minutes gives n = 4 and is refused. Trailing text is refused by the length:
    // "2001-05-12x" has 11 characters but used stays 10.
    if ((n != 3 && n != 5 && n != 6) || size_t(used) != text.size()) return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year, 2100 is not. The bool adds one day to February's 28 in the check below.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The years that FAT can date.
    if (y < 1980 || y > 2107 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] + (mo == 2 && leap))
        return false;
    // %2d also takes a sign, so "-5" can arrive here as a negative number.
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return false;
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    // timegm takes the fields as UTC, so the host's time zone shifts nothing. 25569 is the OLE day
    // number of 1970-01-01: 2001-05-12 10:30 is day 11454 of Unix time and becomes 37023.4375.
    oleDate = double(timegm(&t)) / 86400.0 + 25569.0;
    return true;
}

std::string DateText(double oleDate) {
    // The inverse of ParseDate. Most times of day are not exact as a binary fraction and can land
    // just under the second; the added millisecond keeps floor from printing 10:19:59 for
    // 10:20:00.
    auto secs = static_cast<time_t>(std::floor((oleDate - 25569.0) * 86400.0 + 1e-3));
    std::tm t{};
    gmtime_r(&secs, &t);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &t);
    return buf;
}

void Open(Call& c) {
    RunnerState& s = c.s;
    // The current window is reused for the new path; one is made when there is none or it has been
    // closed.
    if (!s.Current() || s.Current()->Closed()) s.NewWindow();
    Window& win = s.Active();
    // The count before the attempt tells a note that this open added from an older one, so that an
    // old note is not reported as the reason.
    size_t notes = win.notes.size();
    if (!win.Open(FromMarkers(c.a[0])))
        s.Bad(win.notes.size() > notes ? win.notes.back() : "cannot open " + c.a[0]);
}

void Select(Call& c) {
    std::string error;
    if (!c.win->Select(c.a, error)) c.s.Bad(error);
}

// click, dblclick, rclick, hover, leave, blur and focus: the event of the command's name.
void Pointer(Call& c) {
    if (c.win->Closed()) return c.s.Bad("the window is closed");
    std::string error;
    // The command's own name is the event's name, so the name in a table row for Pointer must be
    // one that Fire accepts.
    if (!c.win->Fire(c.a[0], c.command.name, error)) c.s.Bad(error);
}

void Type(Call& c) {
    std::string error;
    // Only the text goes through FromMarkers; the ID is used as typed.
    if (!c.win->Type(c.a[0], FromMarkers(c.a[1]), error)) c.s.Bad(error);
}

void FireEvent(Call& c) {
    Window& win = *c.win;
    Node* n = win.Find(c.a[0]);
    // The order matters: the page is tested before ControlOf is called on it.
    if (!n || !win.page() || !win.page()->ControlOf(n)) return c.s.Bad("no control " + c.a[0]);
    win.page()->FireControlEvent(n, c.a[1]);
    win.Pump();
}

void Wait(Call& c) {
    long long ms;
    // ParseInt comes first, so ms is compared only once it is set. The limit is seven days, 7 *
    // 86400000 = 604800000, and the message repeats that number.
    if (!ParseInt(c.a[0], ms) || ms < 0 || ms > 86400000LL * 7)
        return c.s.Bad("expected: wait MS (0 to 604800000)");
    c.win->Wait(ms);
}

void AnswerBoxes(Call& c) {
    for (auto& b : c.a) {
        int id = HostUI::ButtonByName(b);
        // 0 means that the name is no button. Answers are queued in the order given, and those
        // before an unknown name are already in the queue when the loop stops.
        if (!id)
            return c.s.Bad("expected a button (OK, Cancel, Abort, Retry, Ignore, Yes, No), not " +
                           b);
        c.s.ui.QueueAnswer(id);
    }
}

void Input(Call& c) {
    c.s.ui.QueueText(FromMarkers(c.a[0]));
}

void Back(Call& c) {
    if (!c.win->Back()) c.s.Bad("nothing to go back to");
}

void Refresh(Call& c) {
    if (!c.win->Refresh()) c.s.Bad("nothing to refresh");
}

void Close(Call& c) {
    c.win->Close();
}

// Up to three sizes of 0 to 100000 pixels.
bool Sizes(Call& c, long long& x, long long& y, long long& z) {
    // resize and screen take two numbers, so z needs a value of its own; a[2] is read only when
    // there is a third argument.
    z = 0;
    auto& a = c.a;
    // The parses stand before the range checks, so a number that failed to parse is never
    // compared.
    if (!ParseInt(a[0], x) || !ParseInt(a[1], y) || (a.size() > 2 && !ParseInt(a[2], z)) || x < 0 ||
        y < 0 || z < 0 || x > 100000 || y > 100000 || z > 100000) {
        c.s.Bad("expected: " + std::string(c.command.usage) + " with numbers");
        return false;
    }
    return true;
}

// frame and screen set the options of windows to come and of the open one.
template <class Set> void SetOptions(RunnerState& s, Set set) {
    set(s.options);
    // Windows hold options of their own, so a change to s.options alone would miss those already
    // made. `set` runs once for s.options and once for each window, and so must be an assignment
    // that can be repeated.
    for (auto& w : s.windows) set(const_cast<WindowOptions&>(w->options()));
}

void Resize(Call& c) {
    long long x, y, z;
    if (!Sizes(c, x, y, z)) return;
    // Sizes has kept both numbers within 0 to 100000, so the casts to int lose nothing.
    c.win->ResizeTo(int(x), int(y));
}

void Frame(Call& c) {
    long long x, y, z;
    if (!Sizes(c, x, y, z)) return;
    SetOptions(c.s, [&](WindowOptions& o) {
        o.frameWidth = int(x);
        o.frameTop = int(y);
        o.frameBottom = int(z);
    });
}

void Screen(Call& c) {
    long long x, y, z;
    // screen has two arguments: z stays 0 and goes unused.
    if (!Sizes(c, x, y, z)) return;
    SetOptions(c.s, [&](WindowOptions& o) {
        o.screenWidth = int(x);
        o.availHeight = int(y);
    });
}

// A change that the machine makes, ARGS in its own words.
void ToMachine(Call& c, const std::vector<std::string>& args) {
    std::string error;
    // setup may be empty, and calling an empty std::function throws. The message names the command
    // that was typed, so import is reported as import although its ARGS begin with "file".
    if (!c.s.runner.setup)
        return c.s.Bad(std::string(c.command.name) + " is not available on this machine");
    if (!c.s.runner.setup(args, error)) c.s.Bad(error);
}

// file, mkdir, del, attrib, setreg and delreg go to the machine as they stand.
void SetUp(Call& c) {
    // c.words has the command word at 0 and the arguments from 1, while c.a starts with the first
    // argument; args[2] is thus the text of `file PATH TEXT`.
    std::vector<std::string> args = c.words;
    args[0] = c.command.name;
    if (args[0] == "file") args[2] = FromMarkers(args[2]);
    ToMachine(c, args);
}

// The machine's clock: read, or set to a date.
void Clock(Call& c) {
    if (c.a.empty()) return c.s.Answer(DateText(c.s.platform.Now()));
    double date;
    if (!ParseDate(c.a[0], date)) return c.s.Bad("expected: " + std::string(c.command.usage));
    if (!c.s.platform.SetClock(date)) c.s.Bad("this machine's clock cannot be set");
}

// touch PATH DATE [TIME] [which]: the words after the path make the date.
void Touch(Call& c) {
    const auto& a = c.a;
    std::string which = Lower(a.back());
    bool named = which == "created" || which == "modified" || which == "accessed";
    std::string text;
    // The last word is left out of the date when it names one of the three times. "touch P
    // 2001-05-12 10:30 created" has four arguments, and words 1 and 2 make "2001-05-12 10:30".
    // With no date words the text is empty and ParseDate refuses it.
    for (size_t i = 1; i + (named ? 1 : 0) < a.size(); ++i) text += (i > 1 ? " " : "") + a[i];
    double date;
    if (!ParseDate(text, date)) return c.s.Bad("expected: " + std::string(c.command.usage));
    char ole[32];
    // Nine decimals of a day are under a tenth of a millisecond, so the second survives the trip
    // through text.
    std::snprintf(ole, sizeof ole, "%.9f", date);
    // SetUp builds its arguments from c.words, so the rewritten words must be in place before the
    // call.
    c.words = {"touch", a[0], ole, named ? which : "modified"};
    SetUp(c);
}

// switch N: the Explorer window of that number (as `windows` lists them) comes in front.
void Switch(Call& c) {
    long long n;
    if (!ParseInt(c.a[0], n) || n < 1 || n > static_cast<long long>(c.s.windows.size()))
        return c.s.Bad("expected: switch N, N from 1 to " + std::to_string(c.s.windows.size()));
    // The typed number counts from 1, the index from 0.
    c.s.current = size_t(n - 1);
}

// drive C TOTAL FREE: drive C:'s size and free space in bytes.
void DriveSpace(Call& c) {
    long long total, free;
    if (!EqualNoCase(c.a[0], "C") && !EqualNoCase(c.a[0], "C:"))
        return c.s.Bad("only drive C has a size to set");
    // A total of 0 is refused, but free may be 0 (a full drive) or equal to total (an empty one).
    if (!ParseInt(c.a[1], total) || !ParseInt(c.a[2], free) || total <= 0 || free < 0 ||
        free > total)
        return c.s.Bad("expected: " + std::string(c.command.usage) + ", free no more than total");
    SetUp(c);
}

// property PATH HEADER VALUE: a details column that the item holds for this run.
void Property(Call& c) {
    FileEntry e;
    // Stat serves only to check that the item exists; what it fills in is not used.
    if (!c.s.platform.Stat(c.a[0], e)) return c.s.Bad("no file " + c.a[0]);
    c.s.platform.SetItemProperty(c.a[0], c.a[1], FromMarkers(c.a[2]));
}

// import: a host file, relative to the command file's folder, written into the machine.
void Import(Call& c) {
    std::ifstream f(c.s.base + "/" + c.a[0], std::ios::binary);
    if (!f) return c.s.Bad("cannot read " + c.a[0]);
    std::stringstream data;
    data << f.rdbuf();
    // This goes past SetUp, so the host file's bytes do not pass through FromMarkers and text that
    // looks like a marker stays as it is.
    ToMachine(c, {"file", c.a[1], data.str()});
}

} // namespace

const std::vector<Command>& DriveCommands() {
    // The two numbers are the fewest and most arguments, -1 for no upper limit. The functions
    // index c.a without checking its size, so lowering a minimum means looking at the function
    // too. The table is built at the first call, and the reference stays valid after it.
    static const std::vector<Command> table = {
        {"open", 1, 1, true, Needs::Nothing, Open, "open PATH"},
        {"select", 0, -1, false, Needs::Window, Select, "select [NAME...]"},
        {"click", 1, 1, false, Needs::Window, Pointer, "click ID"},
        {"dblclick", 1, 1, false, Needs::Window, Pointer, "dblclick ID"},
        {"rclick", 1, 1, false, Needs::Window, Pointer, "rclick ID"},
        {"hover", 1, 1, false, Needs::Window, Pointer, "hover ID"},
        {"leave", 1, 1, false, Needs::Window, Pointer, "leave ID"},
        {"type", 2, 2, true, Needs::Window, Type, "type ID TEXT"},
        {"blur", 1, 1, false, Needs::Window, Pointer, "blur ID"},
        {"focus", 1, 1, false, Needs::Window, Pointer, "focus ID"},
        {"fire", 2, 2, false, Needs::Window, FireEvent, "fire ID EVENT"},
        {"wait", 1, 1, false, Needs::Window, Wait, "wait MS"},
        {"answer", 1, -1, false, Needs::Nothing, AnswerBoxes, "answer BUTTON..."},
        {"input", 1, 1, true, Needs::Nothing, Input, "input TEXT"},
        {"back", 0, 0, false, Needs::Window, Back, "back"},
        {"refresh", 0, 0, false, Needs::Window, Refresh, "refresh"},
        {"close", 0, 0, false, Needs::Window, Close, "close"},
        {"resize", 2, 2, false, Needs::Window, Resize, "resize WIDTH HEIGHT"},
        {"frame", 3, 3, false, Needs::Nothing, Frame, "frame WIDTH TOP BOTTOM"},
        {"screen", 2, 2, false, Needs::Nothing, Screen, "screen WIDTH AVAILHEIGHT"},
        {"file", 2, 2, true, Needs::Nothing, SetUp, "file PATH TEXT"},
        {"import", 2, 2, true, Needs::Nothing, Import, "import HOSTFILE PATH"},
        {"mkdir", 1, 1, true, Needs::Nothing, SetUp, "mkdir PATH"},
        {"del", 1, 1, true, Needs::Nothing, SetUp, "del PATH"},
        {"attrib", 2, 2, false, Needs::Nothing, SetUp, "attrib PATH +R|-R|+S|-S|+H|-H"},
        {"setreg", 2, 3, false, Needs::Nothing, SetUp, "setreg PATH DATA [REG_DWORD]"},
        {"delreg", 1, 1, false, Needs::Nothing, SetUp, "delreg PATH"},
        {"clock", 0, 1, true, Needs::Nothing, Clock, "clock [YYYY-MM-DD HH:MM:SS]"},
        {"touch", 2, 4, false, Needs::Nothing, Touch,
         "touch PATH YYYY-MM-DD [HH:MM:SS] [created|modified|accessed]"},
        {"switch", 1, 1, false, Needs::Window, Switch, "switch N"},
        {"drive", 3, 3, false, Needs::Nothing, DriveSpace, "drive C TOTAL-BYTES FREE-BYTES"},
        {"property", 3, 3, true, Needs::Nothing, Property, "property PATH COLUMN-HEADER VALUE"},
    };
    return table;
}

} // namespace webview
