// vbs::Engine, one script context (one page, one .vbs file), and vbs::Host, what the engine
// asks of the program that runs it.
//
// Usage:
//     vbs::Engine e(&host);
//     e.AddNamedItem("window", windowObject, true);
//     e.AddCode(scriptBlock1, "page.htt", 10);   // each piece runs its top-level code at once
//     e.AddCode(scriptBlock2, "page.htt", 90);   // ... and shares the global scope
//     e.CallProcedure("window_onload", {});
//     e.Execute("DoTimer 3");                      // a timer given as code text
// Errors that the script does not handle go to Host::OnScriptError; the call then returns false.
// Script objects handed to the host (GetRef's result, objects of script classes) may be called
// through vbs::Object at any time: an unhandled error then goes to Host::OnScriptError and
// reaches the caller as a vbs::ScriptError.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vbs/object.h"
#include "vbs/value.h"

namespace vbs {

namespace rt {
struct Locale;
}

// An error that nothing in the script handled.
struct ErrorInfo {
    int32_t number = 0;
    std::string description;
    std::string source;     // "Microsoft VBScript runtime error", a host object's source, ...
    std::string sourceName; // the name given to AddCode
    int line = 0;           // 1-based, counted from AddCode's firstLine
    int column = 0;         // 1-based
    std::string lineText;   // the text of that source line
    bool compile = false;   // a compilation error (the piece did not run at all)
};

class Host {
  public:
    virtual ~Host();
    virtual void OnScriptError(const ErrorInfo& error);
    // MsgBox: buttons as the script gives them (vbOKOnly 0 ... plus icons); returns the button
    // pressed (vbOK 1, vbCancel 2, vbAbort 3, vbRetry 4, vbIgnore 5, vbYes 6, vbNo 7).
    // The default presses the first button. title is "VBScript" when the script gives none.
    virtual int MsgBox(const std::string& text, int buttons, const std::string& title);
    // InputBox: the text entered, "" when cancelled. The default returns defaultText.
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText);
    // CreateObject(progId): nullptr gives error 429 "ActiveX component can't create object".
    virtual std::shared_ptr<Object> CreateObject(const std::string& progId);
    // GetObject(path, progId): nullptr gives error 429.
    virtual std::shared_ptr<Object> GetObject(const std::string& path, const std::string& progId);
    // The local date and time for Now, Date, Time and Timer, as an OLE date to the
    // millisecond. The default reads the system's clock.
    virtual double Now();
};

// Budgets that end a runaway script. 0 means no limit. Exceeding maxSteps ends the script with
// error 28 "Out of stack space" that On Error Resume Next cannot catch (a loop never ends
// otherwise); the others raise their error as an ordinary runtime error.
struct Limits {
    uint64_t maxSteps = 0; // statements run per call into the engine
    int maxDepth = 2000;   // nested procedure calls: error 28 "Out of stack space"
    size_t maxMemory = 0;  // bytes of one string or array: error 7 "Out of memory"
    // Bytes of strings and arrays stored per call into the engine (counted as they are
    // assigned, never given back), and of what compiling code text keeps: error 7. Bounds
    // what one call of a runaway script can make.
    size_t maxAllocated = 0;
    // Bytes that the scripts of the process hold at once (vbs::Held: counted as they are kept,
    // given back as they are freed): error 7 before a value, array, object or compiled code
    // that would pass it is made. Bounds what a long-running script keeps.
    size_t maxHeld = 0;
    // A moment past which no statement runs (error 28, as for maxSteps); the host may move it
    // between calls, so that a budget of time spans every call that one of its tasks leads to.
    const std::chrono::steady_clock::time_point* deadline = nullptr;
};

// Host objects call this for what they keep on a script's behalf (texts shown, attributes,
// markup, records): it counts against Limits::maxAllocated of the call under way on this
// thread, raising error 7 past it. Outside any call it does nothing.
void ChargeCall(size_t bytes);

class Engine {
  public:
    explicit Engine(Host* host = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void SetHost(Host* host);
    // Regional settings for number and date formatting and parsing. The engine keeps a
    // reference: the locale must outlive it. Default English (United States).
    void SetLocale(const rt::Locale& locale);
    const rt::Locale& GetLocale() const;
    // Budgets; see Limits.
    void SetLimits(const Limits& limits);

    // An object visible to the script by name. With globalMembers, names the script does not
    // know otherwise are looked up among the object's members (Object::HasMember).
    void AddNamedItem(const std::string& name, std::shared_ptr<Object> object,
                      bool globalMembers = false);

    // Compiles a piece of code into the global scope and runs its top-level statements.
    // Procedures and globals of all pieces are shared. firstLine numbers the piece's lines.
    // The code is code page 1252, or UTF-8 with utf8 (a page's script).
    bool AddCode(std::string_view code, const std::string& sourceName = "", int firstLine = 1,
                 bool utf8 = false);

    bool HasProcedure(std::string_view name) const;
    // Calls a Sub or Function of the global scope. result receives a Function's value.
    bool CallProcedure(std::string_view name, const std::vector<Value>& args,
                       Value* result = nullptr);
    // Evaluates an expression in the global scope.
    bool Eval(std::string_view expression, Value& result);
    // Runs statements in the global scope (timers, event handler attributes).
    bool Execute(std::string_view code, const std::string& sourceName = "", bool utf8 = false);

    // A global variable's value; false when there is none.
    bool GetGlobal(std::string_view name, Value& value) const;
    // The last error given to Host::OnScriptError.
    const ErrorInfo& LastError() const;

    // WScript.Quit and the like: stop the script now (the current call returns true).
    void Stop();
    bool Stopped() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

} // namespace vbs
