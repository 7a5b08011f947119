// Builtins that reach the host or the engine itself: MsgBox, InputBox, CreateObject,
// GetObject, Eval, Execute, ExecuteGlobal, GetRef, ScriptEngine...; and the named constants.
#include <unordered_map>

#include "lib.h"
#include "text/codepage.h"
#include "vbs/rt/locale.h"

namespace vbs {

using namespace lib;

namespace {

Host& HostOf(Interp& in) {
    return in.host ? *in.host : in.defaultHost;
}

Value MsgBoxF(Interp& in, Args a) {
    std::string text = Str(a, 0);
    int32_t buttons = Has(a, 1) ? Lng(a, 1) : 0;
    std::string title = Has(a, 2) ? Str(a, 2) : std::string("VBScript");
    return Value::Integer(int16_t(HostOf(in).MsgBox(text, buttons, title)));
}

Value InputBoxF(Interp& in, Args a) {
    std::string prompt = Str(a, 0);
    std::string title = Has(a, 1) ? Str(a, 1) : std::string("VBScript");
    std::string dflt = Has(a, 2) ? Str(a, 2) : std::string();
    return Value(HostOf(in).InputBox(prompt, title, dflt));
}

Value CreateObjectF(Interp& in, Args a) {
    std::string progId = Str(a, 0);
    std::shared_ptr<Object> o = HostOf(in).CreateObject(progId);
    if (!o)
        throw ScriptError(kCantCreateObject,
                          RuntimeErrorText(kCantCreateObject) + ": '" + progId + "'");
    return Value(o);
}

Value GetObjectF(Interp& in, Args a) {
    std::string path = Has(a, 0) ? Str(a, 0) : std::string();
    std::string progId = Has(a, 1) ? Str(a, 1) : std::string();
    std::shared_ptr<Object> o = HostOf(in).GetObject(path, progId);
    if (!o) Fail(kCantCreateObject);
    return Value(o);
}

// The text given to Eval and Execute, as UTF-8 so that every character of it is kept.
std::string ScriptText(Args a) {
    return text::Utf16ToUtf8(ToWide(Arg(a, 0)));
}

Value EvalF(Interp& in, Args a) {
    return in.EvalText(in.current, ScriptText(a), true);
}

Value ExecuteF(Interp& in, Args a) {
    in.ExecText(in.current, ScriptText(a), true);
    return Value();
}

Value ExecuteGlobalF(Interp& in, Args a) {
    in.ExecText(nullptr, ScriptText(a), true);
    return Value();
}

// What GetRef gives: an object whose default member calls the procedure.
class ProcRef : public Object {
  public:
    ProcRef(Interp& in, Proc* p) : in_(&in), p_(p), alive_(in.alive) {}
    std::string TypeName() const override { return "Object"; }
    Value Get(std::string_view name, Args args) override {
        if (!name.empty()) throw ScriptError(kNoSuchMember);
        if (alive_.expired()) throw ScriptError(kObjectRequired);
        return in_->External([&] { return in_->CallProc(p_, nullptr, args); });
    }

  private:
    Interp* in_;
    Proc* p_;
    std::weak_ptr<bool> alive_;
};

Value GetRefF(Interp& in, Args a) {
    std::string name = Str(a, 0);
    Global* g = in.Find(UpperName(name));
    if (!g || g->kind != Global::Procedure) Fail(kIllegalCall);
    return Value(std::shared_ptr<Object>(std::make_shared<ProcRef>(in, g->proc)));
}

Value ScriptEngineF(Interp&, Args) {
    return Value("VBScript");
}
Value MajorF(Interp&, Args) {
    return Value::Long(5);
}
Value MinorF(Interp&, Args) {
    return Value::Long(5);
}
Value BuildF(Interp&, Args) {
    return Value::Long(4522);
}

Value RGBF(Interp&, Args a) {
    int32_t c[3];
    for (size_t i = 0; i < 3; ++i) {
        c[i] = Lng(a, i);
        if (c[i] < 0) Fail(kIllegalCall);
        if (c[i] > 255) c[i] = 255;
    }
    return Value::Long(c[0] + c[1] * 256 + c[2] * 65536);
}

// The locale identifiers the engine knows: English (United States) and (Australia).
Value GetLocaleF(Interp& in, Args) {
    const rt::Locale* l = in.locale;
    return Value::Long(l && l->name == "en-AU" ? 3081 : 1033);
}

Value SetLocaleF(Interp& in, Args a) {
    Value old = GetLocaleF(in, a);
    if (!Has(a, 0)) return old;
    Value v = Arg(a, 0);
    const rt::Locale* l = nullptr;
    if (v.isString()) {
        l = rt::Locale::ByName(v.str());
    } else {
        int32_t id = ToLng(v);
        if (id == 0 || id == 1033)
            l = &rt::Locale::EnglishUS();
        else if (id == 3081)
            l = &rt::Locale::EnglishAU();
    }
    if (!l) Fail(kIllegalCall);
    in.locale = l;
    SwapCurLocale(l);
    return old;
}

} // namespace

const Builtin kMiscBuiltins[] = {
    {"MsgBox", MsgBoxF, 1, 5},
    {"InputBox", InputBoxF, 1, 7},
    {"CreateObject", CreateObjectF, 1, 2},
    {"GetObject", GetObjectF, 0, 2},
    {"Eval", EvalF, 1, 1},
    {"Execute", ExecuteF, 1, 1},
    {"ExecuteGlobal", ExecuteGlobalF, 1, 1},
    {"GetRef", GetRefF, 1, 1},
    {"ScriptEngine", ScriptEngineF, 0, 0},
    {"ScriptEngineMajorVersion", MajorF, 0, 0},
    {"ScriptEngineMinorVersion", MinorF, 0, 0},
    {"ScriptEngineBuildVersion", BuildF, 0, 0},
    {"RGB", RGBF, 3, 3},
    {"GetLocale", GetLocaleF, 0, 0},
    {"SetLocale", SetLocaleF, 0, 1},
    {nullptr, nullptr, 0, 0},
};

bool FindConstant(const std::string& key, Value& out) {
    static const std::unordered_map<std::string, Value> table = [] {
        std::unordered_map<std::string, Value> t;
        auto i = [&](const char* n, int32_t v) {
            t[UpperName(n)] =
                v >= -32768 && v <= 32767 ? Value::Integer(int16_t(v)) : Value::Long(v);
        };
        auto l = [&](const char* n, int32_t v) { t[UpperName(n)] = Value::Long(v); };
        auto s = [&](const char* n, std::string v) { t[UpperName(n)] = Value(std::move(v)); };
        s("vbCrLf", "\r\n");
        s("vbNewLine", "\r\n");
        s("vbCr", "\r");
        s("vbLf", "\n");
        s("vbTab", "\t");
        s("vbNullChar", std::string(1, '\0'));
        s("vbNullString", "");
        s("vbFormFeed", "\f");
        s("vbVerticalTab", "\v");
        s("vbBack", "\b");
        l("vbObjectError", -2147221504);
        const char* buttons[] = {"vbOKOnly",      "vbOKCancel", "vbAbortRetryIgnore",
                                 "vbYesNoCancel", "vbYesNo",    "vbRetryCancel"};
        for (int k = 0; k < 6; ++k) i(buttons[k], k);
        i("vbCritical", 16);
        i("vbQuestion", 32);
        i("vbExclamation", 48);
        i("vbInformation", 64);
        i("vbDefaultButton1", 0);
        i("vbDefaultButton2", 256);
        i("vbDefaultButton3", 512);
        i("vbDefaultButton4", 768);
        i("vbApplicationModal", 0);
        i("vbSystemModal", 4096);
        const char* answers[] = {"vbOK",     "vbCancel", "vbAbort", "vbRetry",
                                 "vbIgnore", "vbYes",    "vbNo"};
        for (int k = 0; k < 7; ++k) i(answers[k], k + 1);
        i("vbUseDefault", -2);
        i("vbTrue", -1);
        i("vbFalse", 0);
        i("vbBinaryCompare", 0);
        i("vbTextCompare", 1);
        i("vbDatabaseCompare", 2);
        const char* days[] = {"vbSunday",   "vbMonday", "vbTuesday", "vbWednesday",
                              "vbThursday", "vbFriday", "vbSaturday"};
        for (int k = 0; k < 7; ++k) i(days[k], k + 1);
        i("vbUseSystemDayOfWeek", 0);
        i("vbUseSystem", 0);
        i("vbFirstJan1", 1);
        i("vbFirstFourDays", 2);
        i("vbFirstFullWeek", 3);
        i("vbGeneralDate", 0);
        i("vbLongDate", 1);
        i("vbShortDate", 2);
        i("vbLongTime", 3);
        i("vbShortTime", 4);
        const char* types[] = {"vbEmpty",  "vbNull",     "vbInteger", "vbLong",       "vbSingle",
                               "vbDouble", "vbCurrency", "vbDate",    "vbString",     "vbObject",
                               "vbError",  "vbBoolean",  "vbVariant", "vbDataObject", "vbDecimal"};
        for (int k = 0; k < 15; ++k) i(types[k], k);
        i("vbByte", 17);
        i("vbArray", 8192);
        l("vbBlack", 0);
        l("vbRed", 0xFF);
        l("vbGreen", 0xFF00);
        l("vbYellow", 0xFFFF);
        l("vbBlue", 0xFF0000);
        l("vbMagenta", 0xFF00FF);
        l("vbCyan", 0xFFFF00);
        l("vbWhite", 0xFFFFFF);
        return t;
    }();
    auto it = table.find(key);
    if (it == table.end()) return false;
    out = it->second;
    return true;
}

} // namespace vbs
