// The interpreter's life cycle, the Err object and code text run from inside a script.
#include "interp.h"

#include "text/codepage.h"
#include "text/lines.h"

#include "convert.h"
#include "errors.h"
#include "parser.h"

#include <algorithm>
#include <functional>

namespace vbs {

// The script's Err object; its default member is Number.
class ErrObject : public Object {
  public:
    std::string TypeName() const override { return "ErrObject"; }

    Value Get(std::string_view name, Args args) override {
        if (name.empty() || SameName(name, "Number")) return Value::Long(number);
        if (SameName(name, "Description")) return Value(description);
        if (SameName(name, "Source")) return Value(source);
        if (SameName(name, "HelpFile")) return Value(helpFile);
        if (SameName(name, "HelpContext")) return Value::Long(helpContext);
        if (SameName(name, "Clear")) {
            Clear();
            return Value();
        }
        if (SameName(name, "Raise")) {
            Raise(args);
            return Value();
        }
        throw ScriptError(kNoSuchMember);
    }

    void Let(std::string_view name, Args, const Value& v) override {
        if (name.empty() || SameName(name, "Number"))
            number = ToLng(v);
        else if (SameName(name, "Description"))
            description = ToStr(v);
        else if (SameName(name, "Source"))
            source = ToStr(v);
        else if (SameName(name, "HelpFile"))
            helpFile = ToStr(v);
        else if (SameName(name, "HelpContext"))
            helpContext = ToLng(v);
        else
            throw ScriptError(kNoSuchMember);
    }

    void Clear() {
        number = 0;
        helpContext = 0;
        description.clear();
        source.clear();
        helpFile.clear();
    }

    // Err.Raise number, [source], [description], [helpfile], [helpcontext]
    [[noreturn]] void Raise(Args args) {
        if (args.empty() || args.size() > 5) throw ScriptError(kWrongArgs);
        auto given = [&](size_t i) { return i < args.size() && !args[i].isMissing(); };
        int32_t n = ToLng(Deref(args[0]));
        if (n == 0) throw ScriptError(kIllegalCall);
        // Arguments left out keep what Err still holds; a cleared Err gives the defaults.
        int32_t plain = (uint32_t(n) & 0xFFFF0000u) == 0x800A0000u ? (n & 0xFFFF) : n;
        std::string src = given(1) ? ToStr(args[1]) : source;
        std::string desc = given(2) ? ToStr(args[2]) : description;
        if (desc.empty() && !given(2)) {
            desc = RuntimeErrorText(plain);
            if (desc.empty()) desc = "Unknown runtime error";
        }
        if (given(3)) helpFile = ToStr(args[3]);
        if (given(4)) helpContext = ToLng(args[4]);
        ScriptError e(n, desc, src.empty() ? kRuntimeSource : src);
        e.description = desc;
        throw e;
    }

    int32_t number = 0;
    std::string description, source, helpFile;
    int32_t helpContext = 0;
};

std::vector<std::string> SplitLines(std::string_view text, bool utf8) {
    std::vector<std::string> lines;
    text::Lines reader(text);
    for (std::string_view line; reader.Next(line);)
        lines.push_back(utf8 ? text::FromUtf8(line) : std::string(line));
    // A break at the end starts one more, empty, line: errors at the end of a text are on it.
    if (text.empty() || text.back() == '\n' || text.back() == '\r') lines.emplace_back();
    return lines;
}

void SetLines(Piece& piece, std::string_view text, bool utf8) {
    text::Lines reader(text);
    for (std::string_view line; reader.Next(line);) {
        // error reports show the lines in code page 1252, as every text for the host
        piece.lines.push_back(utf8 ? text::FromUtf8(line) : std::string(line));
        piece.linesHeld.Add(sizeof(std::string) + piece.lines.back().capacity());
    }
    if (text.empty() || text.back() == '\n' || text.back() == '\r') piece.lines.emplace_back();
}

Interp::Interp(Engine* o) : owner(o), alive(std::make_shared<bool>(true)) {
    err_ = std::make_shared<ErrObject>();
    for (const Builtin* table : {kConvBuiltins, kStringBuiltins, kMathBuiltins, kDateBuiltins,
                                 kArrayBuiltins, kMiscBuiltins})
        for (const Builtin* b = table; b->name; ++b) builtins_[UpperName(b->name)] = b;
    Global& e = Define("Err");
    e.kind = Global::Item;
    e.v = Value(std::static_pointer_cast<Object>(err_));
}

Interp::~Interp() {
    // Class_Terminate of objects still referenced runs while the interpreter is whole.
    // Named items (WScript, window, Err) go last: a Class_Terminate may still use them.
    std::vector<Value> values;
    for (auto& g : globals_)
        if (g.second->kind != Global::Item) values.push_back(std::move(g.second->v));
    try {
        ReleaseLater(values);
        values.clear();
        for (auto& g : globals_) values.push_back(std::move(g.second->v));
        globalMemberItems.clear();
        ReleaseLater(values);
    } catch (...) {
    }
    values.clear();
    alive.reset();
    // Objects that only keep each other alive (Set a.b = a) are freed now; with the engine
    // gone their Class_Terminate no longer runs, as they were unreachable anyway.
    std::vector<std::shared_ptr<Object>> held;
    for (ClassInstance* c : instances)
        if (auto p = c->weak_from_this().lock()) held.push_back(std::move(p));
    instances.clear();
    for (auto& o : held) {
        auto* c = static_cast<ClassInstance*>(o.get());
        std::vector<Value> fields;
        fields.swap(c->fields);
        ReleaseLater(fields);
    }
    held.clear();
}

std::shared_ptr<Object> Interp::ErrRef() {
    return err_;
}

void Interp::SetErr(int32_t number, const std::string& description, const std::string& source) {
    err_->number = number;
    err_->description = description;
    err_->source = source;
}

void Interp::ClearErr() {
    err_->Clear();
}

Held::Ceiling Interp::CallCeiling() const {
    if (!limits.maxAllocated) return Held::Ceiling(0);
    size_t left = limits.maxAllocated > allocated ? limits.maxAllocated - allocated : 0;
    return Held::Ceiling(Held::Total() + std::max<size_t>(left, 1));
}

void Interp::ExecText(Frame* scope, const std::string& text, bool utf8) {
    // What compiling keeps is counted as it is made, within what is left of the call's budget
    // too, and charged to the call once made (it stays until the outermost call ends).
    size_t before = Held::Total();
    std::unique_ptr<Piece> piece;
    {
        Held::Ceiling ceiling = CallCeiling();
        try {
            piece = ParseProgram(text, scope && scope->me, utf8);
        } catch (const CompileError& e) {
            throw Raised{
                e.number, CompileErrorText(e.number), kCompileSource, e.line, e.col, nullptr, true};
        }
        SetLines(*piece, text, utf8);
    }
    size_t after = Held::Total();
    if (after > before) Charge(after - before);
    Piece& p = *piece;
    p.optionExplicit = scope ? scope->explicitVars : false;
    Load(std::move(piece));
    // Inside a procedure the text sees (and assigns) its locals.
    Frame* outer = nullptr;
    if (scope && scope->proc && scope->proc->piece && scope->proc != scope->proc->piece->top.get())
        outer = scope;
    // Text that defined nothing is dropped once it has run (a loop may run Execute many
    // times); an error on its way out still refers to it, so then it goes only when the
    // outermost call ends.
    bool defines = !p.procs.empty() || !p.classes.empty();
    try {
        RunTop(p, outer, scope ? scope->me : nullptr);
    } catch (...) {
        if (!defines) transient.push_back(&p);
        throw;
    }
    if (!defines) DropPiece(&p);
}

void Interp::DropPiece(const Piece* t) {
    for (size_t i = pieces.size(); i-- > 0;)
        if (pieces[i].get() == t) {
            pieces.erase(pieces.begin() + long(i));
            return;
        }
}

void Interp::DropTransient() {
    for (Piece* t : transient) DropPiece(t);
    transient.clear();
}

Value Interp::EvalText(Frame* scope, const std::string& text, bool utf8) {
    ExprP e;
    try {
        Held::Ceiling ceiling = CallCeiling();
        e = ParseExpression(text, utf8);
    } catch (const CompileError& err) {
        throw Raised{
            err.number, CompileErrorText(err.number), kCompileSource, err.line, err.col, nullptr,
            true};
    }
    // Names of the expression resolve at run time, against the scope's locals first.
    auto piece = std::make_unique<Piece>();
    piece->top = std::make_unique<Proc>();
    piece->top->piece = piece.get();
    Proc* top = piece->top.get();
    std::function<void(Expr*)> keys = [&](Expr* x) {
        if (!x) return;
        if (x->kind == ExprKind::Name) x->key = UpperName(x->name);
        keys(x->obj.get());
        keys(x->rhs.get());
        for (auto& a : x->args) keys(a.get());
    };
    keys(e.get());
    Frame f;
    f.proc = top;
    f.explicitVars = scope ? scope->explicitVars : false;
    if (scope && scope->proc && scope->proc->piece && scope->proc != scope->proc->piece->top.get())
        f.outer = scope;
    f.me = scope ? scope->me : nullptr;
    return Eval(f, e.get());
}

} // namespace vbs
