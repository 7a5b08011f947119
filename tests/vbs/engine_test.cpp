// The engine's host interface: named items, pieces of code, calls from the host, Eval and
// Execute, the error callback, host objects' errors and the budgets.
#include <gtest/gtest.h>

#include <map>

#include "vbs/engine.h"
#include "vbs/held.h"
#include "vbs/rt/locale.h"

namespace {

using vbs::Args;
using vbs::Value;

struct RecordingHost : vbs::Host {
    std::vector<vbs::ErrorInfo> errors;
    std::vector<std::string> boxes;
    std::map<std::string, std::shared_ptr<vbs::Object>> progIds;
    void OnScriptError(const vbs::ErrorInfo& e) override { errors.push_back(e); }
    int MsgBox(const std::string& text, int buttons, const std::string& title) override {
        boxes.push_back(title + "|" + std::to_string(buttons) + "|" + text);
        return 7; // vbNo
    }
    std::shared_ptr<vbs::Object> CreateObject(const std::string& id) override {
        auto it = progIds.find(id);
        return it == progIds.end() ? nullptr : it->second;
    }
};

// A host object with a property, a method taking an argument by reference, a default
// member, a collection and a failing method.
class Thing : public vbs::Object {
  public:
    std::string TypeName() const override { return "Thing"; }
    Value Get(std::string_view name, Args args) override {
        if (vbs::SameName(name, "Size")) return Value(size);
        if (vbs::SameName(name, "Double")) { // Double(x): doubles x in place
            args[0] = Value(args[0].toLong() * 2);
            return Value();
        }
        if (vbs::SameName(name, "RegRead"))
            throw vbs::ScriptError(-2147024894, "Unable to open registry key", "WshShell.RegRead");
        if (name.empty()) return Value(std::string("thing#") + std::to_string(args.size()));
        throw vbs::ScriptError(438);
    }
    void Let(std::string_view name, Args, const Value& v) override {
        if (!vbs::SameName(name, "Size")) throw vbs::ScriptError(438);
        size = v.toLong();
    }
    bool Enumerate(std::vector<Value>& items) override {
        items = {Value("a"), Value("b")};
        return true;
    }
    bool HasMember(std::string_view name) const override { return vbs::SameName(name, "Size"); }
    int32_t size = 3;
};

struct EngineTest : ::testing::Test {
    RecordingHost host;
    vbs::Engine engine{&host};
    std::shared_ptr<Thing> thing = std::make_shared<Thing>();

    std::string Global(const char* name) {
        Value v;
        EXPECT_TRUE(engine.GetGlobal(name, v)) << name;
        return v.toString();
    }
};

TEST_F(EngineTest, PiecesShareOneGlobalScope) {
    ASSERT_TRUE(
        engine.AddCode("Dim counter : counter = 1\nSub Inc : counter = counter + 1 : End Sub"));
    ASSERT_TRUE(engine.AddCode("Inc : Inc\nFunction Twice(n) : Twice = n * 2 : End Function"));
    EXPECT_EQ(Global("counter"), "3");
    Value r;
    ASSERT_TRUE(engine.CallProcedure("twice", {Value(21)}, &r));
    EXPECT_EQ(r.toLong(), 42);
    EXPECT_TRUE(engine.HasProcedure("INC"));
    EXPECT_FALSE(engine.HasProcedure("Missing"));
    EXPECT_FALSE(engine.CallProcedure("Missing", {}));
    ASSERT_TRUE(engine.Eval("counter * 10 + Twice(1)", r));
    EXPECT_EQ(r.toLong(), 32);
    ASSERT_TRUE(engine.Execute("Inc"));
    EXPECT_EQ(Global("counter"), "4");
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(EngineTest, NamedItemsAndHostObjects) {
    engine.AddNamedItem("thing", thing);
    ASSERT_TRUE(engine.AddCode("a = thing.Size : thing.size = 9 : n = 5 : thing.Double n\n"
                               "d = thing : e = thing(1, 2) : t = TypeName(thing)\n"
                               "For Each x In thing : s = s & x : Next"));
    EXPECT_EQ(Global("a"), "3");
    EXPECT_EQ(thing->size, 9);
    EXPECT_EQ(Global("n"), "10"); // passed by reference
    EXPECT_EQ(Global("d"), "thing#0");
    EXPECT_EQ(Global("e"), "thing#2");
    EXPECT_EQ(Global("t"), "Thing");
    EXPECT_EQ(Global("s"), "ab");
}

TEST_F(EngineTest, GlobalMembersOfANamedItem) {
    engine.AddNamedItem("window", thing, true);
    ASSERT_TRUE(engine.AddCode("a = Size : Size = 12"));
    EXPECT_EQ(Global("a"), "3");
    EXPECT_EQ(thing->size, 12);
}

TEST_F(EngineTest, HostErrorsKeepTheirNumber) {
    engine.AddNamedItem("sh", thing);
    ASSERT_TRUE(engine.AddCode("On Error Resume Next\nv = sh.RegRead(\"x\")\n"
                               "n = Err.Number : d = Err.Description : s = Err.Source"));
    EXPECT_EQ(Global("n"), "-2147024894");
    EXPECT_EQ(Global("d"), "Unable to open registry key");
    EXPECT_EQ(Global("s"), "WshShell.RegRead");
    EXPECT_FALSE(engine.AddCode("sh.RegRead \"x\""));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].number, -2147024894);
    EXPECT_EQ(host.errors[0].source, "WshShell.RegRead");
}

TEST_F(EngineTest, UnhandledErrorReportsPlaceAndLine) {
    EXPECT_FALSE(engine.AddCode("x = 1\nSub S\n    y = 1 / 0\nEnd Sub\nS", "page.htt", 20));
    ASSERT_EQ(host.errors.size(), 1u);
    const vbs::ErrorInfo& e = host.errors[0];
    EXPECT_EQ(e.number, 11);
    EXPECT_EQ(e.description, "Division by zero");
    EXPECT_EQ(e.source, "Microsoft VBScript runtime error");
    EXPECT_EQ(e.sourceName, "page.htt");
    EXPECT_EQ(e.line, 22);
    EXPECT_EQ(e.column, 5);
    EXPECT_EQ(e.lineText, "    y = 1 / 0");
    EXPECT_FALSE(e.compile);
    EXPECT_EQ(engine.LastError().number, 11);
    // The script context stays usable.
    EXPECT_TRUE(engine.AddCode("z = 2"));
}

TEST_F(EngineTest, CompileErrorsRunNothing) {
    struct Case {
        const char* code;
        int number, line, col;
    } cases[] = {
        {"x = 1\nx = 1 2", 1025, 2, 7},
        {"Sub S(a, b)\nEnd Sub\nS(1, 2)", 1044, 3, 8},
        {"Select Case 1\nCase Is > 0\nEnd Select", 1023, 2, 6},
        {"Select Case 1\nCase 1 To 5\nEnd Select", 1025, 2, 8},
        {"If x Then\nx = 1", 1014, 2, 6},
        {"x = \"open", 1033, 1, 5},
        {"Do\nx = 1", 1019, 2, 6},
        {"Exit For", 1039, 1, 6},
        {"x = 1 +", 1023, 1, 8},
        {"Dim a(n)", 1026, 1, 7},
    };
    for (const Case& c : cases) {
        host.errors.clear();
        EXPECT_FALSE(engine.AddCode(std::string("ran = 1\n") + c.code)) << c.code;
        ASSERT_EQ(host.errors.size(), 1u) << c.code;
        EXPECT_TRUE(host.errors[0].compile);
        EXPECT_EQ(host.errors[0].number, c.number) << c.code;
        EXPECT_EQ(host.errors[0].line, c.line + 1) << c.code;
        EXPECT_EQ(host.errors[0].column, c.col) << c.code;
        EXPECT_EQ(host.errors[0].source, "Microsoft VBScript compilation error");
        Value v;
        EXPECT_FALSE(engine.GetGlobal("ran", v)) << c.code;
    }
}

TEST_F(EngineTest, ExecutedTextReportsItsOwnErrors) {
    EXPECT_FALSE(engine.Execute("x = 1\nx = = 1", "timer"));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(host.errors[0].compile);
    EXPECT_EQ(host.errors[0].number, 1023);
    EXPECT_EQ(host.errors[0].line, 2);
    EXPECT_EQ(host.errors[0].column, 5);
    EXPECT_EQ(host.errors[0].lineText, "x = = 1");
    EXPECT_EQ(host.errors[0].sourceName, "timer");
    EXPECT_FALSE(engine.Execute("y = 1 / 0", "timer"));
    EXPECT_EQ(host.errors[1].number, 11);
    EXPECT_FALSE(host.errors[1].compile);
    EXPECT_EQ(host.errors[1].lineText, "y = 1 / 0");
}

TEST_F(EngineTest, MsgBoxAndCreateObjectGoThroughTheHost) {
    host.progIds["Test.Thing"] = thing;
    ASSERT_TRUE(
        engine.AddCode("r = MsgBox(\"Hi\", 36, \"Title\")\n"
                       "Set o = CreateObject(\"Test.Thing\") : s = o.Size\n"
                       "On Error Resume Next\nSet p = CreateObject(\"No.Such\") : n = Err.Number"));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], "Title|36|Hi");
    EXPECT_EQ(Global("r"), "7");
    EXPECT_EQ(Global("s"), "3");
    EXPECT_EQ(Global("n"), "429");
}

TEST_F(EngineTest, GetRefGivesTheHostACallableObject) {
    ASSERT_TRUE(engine.AddCode(
        "Dim loaded\nSub OnLoad : loaded = loaded + 1 : End Sub\nSet h = GetRef(\"OnLoad\")"));
    Value h;
    ASSERT_TRUE(engine.GetGlobal("h", h));
    ASSERT_TRUE(h.isObject());
    h.object()->Call("", vbs::Args());
    h.object()->Call("", vbs::Args());
    EXPECT_EQ(Global("loaded"), "2");
}

TEST_F(EngineTest, ScriptObjectsCalledByTheHostReportTheirErrors) {
    ASSERT_TRUE(
        engine.AddCode("Sub Bad : x = 1 / 0 : End Sub\nSet h = GetRef(\"Bad\")\n"
                       "Class C\nFunction Twice(n) : Twice = n * 2 : End Function\nEnd Class\n"
                       "Set obj = New C"));
    Value h, c;
    ASSERT_TRUE(engine.GetGlobal("h", h));
    ASSERT_TRUE(engine.GetGlobal("obj", c));
    try {
        h.object()->Call("", vbs::Args());
        ADD_FAILURE() << "no error";
    } catch (const vbs::ScriptError& e) {
        EXPECT_EQ(e.number, 11);
    }
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].line, 1);
    Value n(21);
    Value* args[] = {&n};
    EXPECT_EQ(c.object()->Get("twice", vbs::Args(args, 1)).toLong(), 42);
    EXPECT_EQ(c.object()->TypeName(), "C");
}

TEST_F(EngineTest, BudgetsEndRunawayScripts) {
    vbs::Limits limits;
    limits.maxSteps = 100000;
    limits.maxDepth = 200;
    limits.maxMemory = 1 << 20;
    engine.SetLimits(limits);
    // An endless loop ends even under On Error Resume Next.
    EXPECT_FALSE(engine.AddCode("On Error Resume Next\nDo : x = x + 1 : Loop"));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors.back().number, 28);
    // Each call into the engine has its own steps budget.
    ASSERT_TRUE(engine.AddCode("Function R(n) : R = R(n + 1) : End Function"));
    EXPECT_FALSE(engine.Execute("R 1"));
    EXPECT_EQ(host.errors.back().number, 28);
    EXPECT_EQ(host.errors.back().description, "Out of stack space");
    EXPECT_FALSE(engine.Execute("s = Space(2000000)"));
    EXPECT_EQ(host.errors.back().number, 7);
    EXPECT_FALSE(engine.Execute("s = \"x\" : Do : s = s & s : Loop"));
    EXPECT_EQ(host.errors.back().number, 7);
    EXPECT_FALSE(engine.Execute("ReDim a(100000000)"));
    EXPECT_EQ(host.errors.back().number, 7);
}

TEST_F(EngineTest, TheHeldBudgetCountsWhatIsKeptAtOnce) {
    engine.Execute("x = vbCrLf"); // the named constants stay for good once made
    size_t base = vbs::Held::Total();
    // A fresh engine with 8 MB to hold runs the code; what it counted is given back after.
    auto run = [&](const char* code) {
        host.errors.clear();
        bool ok;
        {
            vbs::Engine e(&host);
            vbs::Limits limits;
            limits.maxHeld = base + (8 << 20);
            e.SetLimits(limits);
            ok = e.Execute(code);
        }
        EXPECT_EQ(vbs::Held::Total(), base) << code;
        return ok;
    };
    // Each makes far more than the budget, but drops it as it goes.
    const char* drops[] = {
        "For i = 1 To 100 : s = Space(500000) & i : t = s & s : Next",
        "For i = 1 To 100 : ReDim a(100000) : a(i) = i : Next",
        "For i = 1 To 100 : a = Split(Space(20000)) : Next",
        "For i = 1 To 5000 : Execute \"k = k + \" & i : Next",
        "Set r = New RegExp : r.Global = True : r.Pattern = \".\"\n"
        "For i = 1 To 100 : Set m = r.Execute(Space(5000)) : Next",
        "Class C : Public x : End Class\nFor i = 1 To 100000 : Set o = New C : o.x = i : Next",
        "On Error Resume Next : For i = 1 To 100 : t = Space(5000000) : Next : t = Err.Number",
    };
    for (const char* code : drops) EXPECT_TRUE(run(code)) << code;
    // Each keeps more than the budget: error 7 before the host holds it.
    const char* keeps[] = {
        "s = Space(5000000)",
        "Do : s = s & Space(100000) : Loop",
        "Do : n = n + 1 : ReDim Preserve a(n * 1000) : Loop",
        "a = Split(String(1000000, \",\"), \",\")",
        "ExecuteGlobal Replace(Space(200000), \" \", \"x=1:\")",
        "Set r = New RegExp : r.Global = True : r.Pattern = \".\"\n"
        "Set m = r.Execute(Space(1000000))",
        "Class D : Public nx : End Class\n"
        "Set p = Nothing : Do : Set o = New D : Set o.nx = p : Set p = o : Loop",
    };
    for (const char* code : keeps) {
        EXPECT_FALSE(run(code)) << code;
        ASSERT_EQ(host.errors.size(), 1u) << code;
        EXPECT_EQ(host.errors[0].number, 7) << code;
    }
    // An object counts as a whole, not as the reference to it alone.
    vbs::Engine e(&host);
    vbs::Limits limits;
    limits.maxHeld = base + (8 << 20);
    e.SetLimits(limits);
    EXPECT_FALSE(e.Execute("Do : n = n + 1 : ReDim Preserve k(n) : Set k(n) = New RegExp : Loop"));
    Value n;
    ASSERT_TRUE(e.GetGlobal("n", n));
    EXPECT_LT(n.toLong(), (8 << 20) / int32_t(vbs::Object::kFootprint));
}

TEST_F(EngineTest, CodeTextCountsAgainstTheCallAsWhatItCompilesInto) {
    vbs::Limits limits;
    limits.maxAllocated = 4 << 20;
    engine.SetLimits(limits);
    // 400,000 characters of code fit the budget as text, not compiled.
    EXPECT_FALSE(engine.Execute("ExecuteGlobal Replace(Space(100000), \" \", \"x=1:\")"));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].number, 7);
    EXPECT_TRUE(engine.Execute("ExecuteGlobal Replace(Space(1000), \" \", \"x=1:\")"));
}

TEST_F(EngineTest, RegionalSettingsFollowTheEngine) {
    engine.SetLocale(vbs::rt::Locale::EnglishAU());
    ASSERT_TRUE(engine.AddCode(
        "s = CStr(DateSerial(2003, 1, 31)) : ok = CDate(\"31/1/2003\") = DateSerial(2003, 1, 31)"));
    EXPECT_EQ(Global("s"), "31/01/2003");
    EXPECT_EQ(Global("ok"), "True");
}

TEST_F(EngineTest, ClassTerminateRunsWhenTheEngineGoes) {
    auto other = std::make_unique<vbs::Engine>(&host);
    other->AddNamedItem("thing", thing);
    ASSERT_TRUE(
        other->AddCode("Class C\nSub Class_Terminate : thing.Size = 77 : End Sub\nEnd Class\n"
                       "Set keep = New C"));
    EXPECT_EQ(thing->size, 3);
    other.reset();
    EXPECT_EQ(thing->size, 77);
}

} // namespace

namespace {

// Hosts read and give code page 1252; the 16-bit accessors give the code units themselves.
TEST_F(EngineTest, StringsMeetTheHostInCodePage1252) {
    engine.AddNamedItem("thing", thing);
    ASSERT_TRUE(
        engine.AddCode("a = \"caf\xE9 \x80\" & ChrW(945) : n = Len(a) : e = AscW(Chr(128))\n"
                       "b = ChrB(65) & ChrB(0) & ChrB(66)"));
    Value a;
    ASSERT_TRUE(engine.GetGlobal("a", a));
    EXPECT_EQ(a.str(), "caf\xE9 \x80?");
    EXPECT_EQ(a.toString(), "caf\xE9 \x80?");
    EXPECT_EQ(a.wide(), u"caf\u00E9 \u20AC\u03B1");
    EXPECT_EQ(Global("n"), "7");
    EXPECT_EQ(Global("e"), "8364");
    EXPECT_EQ(Value(std::string("\x9F")).text(), u"\u0178");
    EXPECT_EQ(Value::Wide(u"\u03C0").byteLength(), 2u);
    Value b;
    ASSERT_TRUE(engine.GetGlobal("b", b));
    EXPECT_EQ(b.byteLength(), 3u);
    EXPECT_EQ(b.bytes(), std::string("A\0B", 3));
    EXPECT_EQ(b.str(), "A"); // the half character at the end is no character
    EXPECT_EQ(Value::Bytes(std::string("A\0B", 3)).text(), u"A");
}

} // namespace
