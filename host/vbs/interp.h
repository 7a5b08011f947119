// The interpreter's state and its inner interface: globals, frames, calls, the Err object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ast.h"
#include "vbs/engine.h"
#include "vbs/held.h"
#include "vbs/object.h"

namespace vbs {

class Interp;
class ClassInstance;

// A name of the global scope.
struct Global {
    enum Kind : uint8_t { Var, Const, Procedure, Class, Item };
    std::string name;
    Kind kind = Var;
    Value v;
    Proc* proc = nullptr;
    ClassDef* cls = nullptr;
    bool explicitPiece = false;

    // A name with its entry in the table counts as held (vbs::Held).
    static constexpr size_t kFootprint = 128;
    Global() { Held::Take(sizeof(Global) + kFootprint); }
    ~Global() { Held::Give(sizeof(Global) + kFootprint); }
    Global(const Global&) = delete;
    Global& operator=(const Global&) = delete;
};

// One activation: a procedure call, a piece's top level, or Execute'd text.
struct Frame {
    Proc* proc = nullptr;
    Value** ref = nullptr; // slot -> storage (a ByRef parameter points at the caller's)
    ClassInstance* me = nullptr;
    Frame* outer = nullptr; // Execute/Eval inside a procedure: the procedure's frame
    bool resumeNext = false;
    bool explicitVars = false;
};

// A builtin function: arguments by value, already without default-member objects where the
// function wants values.
using BuiltinFn = Value (*)(Interp&, Args);

struct Builtin {
    const char* name;
    BuiltinFn fn;
    int8_t minArgs, maxArgs; // maxArgs -1: any number
};

// An error on its way out, with the place where it happened.
struct Raised {
    int32_t number;
    std::string description, source;
    int line, col;
    const Piece* piece;
    bool compile = false; // a compilation error of text given to Execute or Eval
};

// The steps budget ran out: ends the whole call into the engine. It carries the statement
// where it happened, filled in by the innermost block that sees it.
struct Abort {
    int line = 0, col = 0;
    const Piece* piece = nullptr;
};

// The native stack mark of the outermost call into any engine on this thread, so that an
// engine called from another's script (a dialog's page opened by a script of its opener)
// shares the outer call's stack allowance instead of starting one of its own.
// It also knows the innermost engine whose call is under way, which host objects charge for
// what they keep on a script's behalf (vbs::ChargeCall), and sets that engine's budget of what
// is held at once (vbs::Held) for the call.
class Interp;
class StackMark {
  public:
    StackMark(char* here, Interp* in);
    ~StackMark() {
        --depth_;
        active_ = previous_;
    }
    StackMark(const StackMark&) = delete;
    StackMark& operator=(const StackMark&) = delete;
    static char* Base() { return base_; }
    static Interp* Active() { return active_; }

  private:
    Interp* previous_;
    Held::Ceiling ceiling_; // the engine's Limits::maxHeld
    static thread_local char* base_;
    static thread_local int depth_;
    static thread_local Interp* active_;
};

enum class Flow : uint8_t { Normal, ExitDo, ExitFor, ExitProc };

// Arguments being passed: each points at the caller's variable (ByRef) or at a temporary here.
// The temporaries are made only as many as there are arguments (statements and calls make
// packs all the time, most of them empty).
struct ArgPack {
    static constexpr size_t kInline = 6;
    ArgPack() = default;
    ArgPack(const ArgPack&) = delete;
    ArgPack& operator=(const ArgPack&) = delete;
    ~ArgPack() {
        Value* t = reinterpret_cast<Value*>(inlineTmp);
        for (size_t i = built; i-- > 0;) t[i].~Value();
    }
    alignas(Value) unsigned char inlineTmp[kInline * sizeof(Value)];
    Value* inlinePtr[kInline];
    std::unique_ptr<Value[]> bigTmp;
    std::unique_ptr<Value*[]> bigPtr;
    Value* tmp = nullptr;
    Value** ptr = inlinePtr;
    size_t n = 0;
    size_t built = 0; // temporaries constructed in inlineTmp
    void Resize(size_t count) {
        n = count;
        if (n > kInline) {
            bigTmp.reset(new Value[n]);
            bigPtr.reset(new Value*[n]);
            tmp = bigTmp.get();
            ptr = bigPtr.get();
            return;
        }
        tmp = reinterpret_cast<Value*>(inlineTmp);
        ptr = inlinePtr;
        for (; built < n; ++built) new (&tmp[built]) Value();
    }
    Args args() const { return Args(ptr, n); }
};

class ErrObject;

class Interp {
  public:
    explicit Interp(Engine* owner);
    ~Interp();

    // --- called by the engine ---
    void Load(std::unique_ptr<Piece> piece); // defines the piece's names
    // Runs a piece's top-level statements; Execute'd text also sees a procedure's frame and
    // the class instance it ran in.
    void RunTop(Piece& piece, Frame* outer = nullptr, ClassInstance* me = nullptr);
    Global* Find(const std::string& name);
    Global& Define(const std::string& name);

    // --- calls ---
    // Calls a script procedure; me for class members. args may be shorter than the params.
    Value CallProc(Proc* p, ClassInstance* me, Args args);
    Value CallBuiltin(const Builtin& b, Args args);
    const Builtin* FindBuiltin(const std::string& name) const;

    // --- evaluation (eval.cpp, exec.cpp) ---
    Value Eval(Frame& f, const Expr* e);
    Value EvalValue(Frame& f, const Expr* e); // with objects' default values
    bool EvalCond(Frame& f, const Expr* e);
    Flow ExecBlock(Frame& f, const Block& b);
    Flow Exec(Frame& f, const Stmt& s);
    void Assign(Frame& f, const Expr* target, const Value& v, bool isSet);
    // Storage of a variable name (nullptr when the name is no variable); create makes a global
    // or an implicit local where the language does.
    Value* VarRef(Frame& f, const Expr* e, bool create);
    void BuildArgs(Frame& f, const std::vector<ExprP>& es, ArgPack& pk, bool byRef);
    size_t ElementIndex(Frame& f, const Array& arr, const std::vector<ExprP>& subs);
    Value Index(Frame& f, const Value& base, const Expr* e);
    Value EvalName(Frame& f, const Expr* e);
    Value EvalMember(Frame& f, const Expr* e);
    void Lookup(const Expr* e);
    bool IsGlobalName(const Expr* e);
    Value* OuterLocal(Frame& f, const Expr* e);
    Object* GlobalMemberOwner(const std::string& name);
    // Runs text in a frame (Execute, ExecuteGlobal, the engine's Execute).
    // The text is code page 1252, or UTF-8 with utf8 (see ParseProgram).
    void ExecText(Frame* scope, const std::string& text, bool utf8 = false);
    Value EvalText(Frame* scope, const std::string& text, bool utf8 = false);
    // The held count may grow within what is left of the call's budget (Limits::maxAllocated).
    Held::Ceiling CallCeiling() const;

    // --- errors ---
    void SetErr(int32_t number, const std::string& description, const std::string& source);
    void ClearErr();
    ErrObject& Err() { return *err_; }
    std::shared_ptr<Object> ErrRef();

    // Counts one statement against the budget; throws Abort when it is spent.
    void Step() {
        ++steps;
        if (limits.maxSteps && steps > limits.maxSteps) throw Abort();
        if (limits.deadline && (steps & 15) == 1 && PastDeadline()) throw Abort();
    }
    bool PastDeadline() const {
        return limits.deadline && std::chrono::steady_clock::now() > *limits.deadline;
    }
    void CheckStack();
    // Before a value of bytes is made: error 7 when one that big passes Limits::maxMemory or
    // would take the held count past Limits::maxHeld.
    void CheckSize(size_t bytes) const;
    // Counts bytes being stored against Limits::maxAllocated.
    void Charge(size_t bytes);
    // A string being stored, made already and counted as held then: error 7 when it is longer
    // than Limits::maxMemory; what of it is not yet charged goes against Limits::maxAllocated.
    void ChargeString(const Value& s);

    std::shared_ptr<ClassInstance> NewInstance(ClassDef* cls);

    // A call into script code that the host makes directly (a GetRef object, a class object)
    // outside any engine call: it gets the engine's settings and budgets, and an error that
    // the script does not handle goes to the host's OnScriptError, then to the caller as a
    // ScriptError. Inside an engine call it simply runs.
    Value External(const std::function<Value()>& fn);
    std::function<void(const Raised&)> report; // set by the engine

    Engine* owner;
    Host* host = nullptr;
    Host defaultHost;
    const rt::Locale* locale = nullptr;
    Limits limits;
    uint64_t steps = 0;
    size_t allocated = 0;
    uint32_t globalGen = 1; // grows with each new global name
    int depth = 0;
    char* stackBase = nullptr;
    bool stopped = false;
    std::shared_ptr<bool> alive;
    std::vector<std::pair<std::string, std::shared_ptr<Object>>> globalMemberItems;
    std::vector<std::unique_ptr<Piece>> pieces;
    std::vector<Piece*> transient; // Execute'd text to drop when the outermost call ends
    void DropTransient();
    void DropPiece(const Piece* piece);
    std::unordered_set<ClassInstance*> instances; // live objects of script classes
    Frame* current = nullptr;                     // innermost frame (for Execute and Eval)
    uint32_t rndSeed = 0x50000;                   // Rnd's state
    float lastRnd = 0;

  private:
    std::unordered_map<std::string, std::unique_ptr<Global>> globals_;
    std::unordered_map<std::string, const Builtin*> builtins_;
    std::shared_ptr<ErrObject> err_;
};

// An object made from a script Class.
class ClassInstance : public Object {
  public:
    ClassInstance(Interp& in, ClassDef* cls);
    ~ClassInstance() override;
    std::string TypeName() const override { return cls->name; }
    Value Get(std::string_view name, Args args) override;
    void Call(std::string_view name, Args args) override;
    void Let(std::string_view name, Args args, const Value& v) override;
    void Set(std::string_view name, Args args, const Value& v) override;

    // Member access from inside the class (private members too).
    Value GetMember(const std::string& name, Args args, bool inside);
    void PutMember(const std::string& name, Args args, const Value& v, bool isSet, bool inside);

    Held held; // the object, its fields and its entry among the engine's instances
    Interp* in;
    ClassDef* cls;
    std::vector<Value> fields;
    std::weak_ptr<bool> engineAlive;
};

// Throws 424 "Object required", with the variable's name when base is one.
[[noreturn]] void ObjectRequired(const Expr* base);

// The lines of a text (CR LF, CR or LF ends a line), in code page 1252 as every text for the
// host: UTF-8 text (utf8) is converted.
std::vector<std::string> SplitLines(std::string_view text, bool utf8 = false);
// A piece's lines for its error reports (UTF-8 text in code page 1252), counted as held.
void SetLines(Piece& piece, std::string_view text, bool utf8);

// Key of a name in the global table.
std::string UpperName(std::string_view s);

// Builtin tables of each family (lib_*.cpp).
extern const Builtin kConvBuiltins[];
extern const Builtin kStringBuiltins[];
extern const Builtin kMathBuiltins[];
extern const Builtin kDateBuiltins[];
extern const Builtin kArrayBuiltins[];
extern const Builtin kMiscBuiltins[];

// The RegExp object of New RegExp (regexp.cpp).
std::shared_ptr<Object> NewRegExp(Interp& in);

// Named constants (vbCrLf, vbOKOnly, ...): false when the name is none.
bool FindConstant(const std::string& upperName, Value& out);

} // namespace vbs
