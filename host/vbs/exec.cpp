// Statement execution and the resume-on-error rule: under On Error Resume Next a failing
// statement is skipped and its error left in Err; otherwise the error ends the procedure and
// is taken at the caller's statement.
#include <new>

#include "convert.h"
#include "errors.h"
#include "interp.h"
#include "ops.h"

namespace vbs {

namespace {

[[noreturn]] void Fail(int32_t n) {
    throw ScriptError(n);
}

int32_t ScriptNumber(int32_t n) {
    // Errors of the script runtime's own facility show as their plain number.
    if ((uint32_t(n) & 0xFFFF0000u) == 0x800A0000u) return int32_t(uint32_t(n) & 0xFFFF);
    return n;
}

Raised ToRaised(const ScriptError& e, const Stmt& s, const Frame& f) {
    int32_t n = ScriptNumber(e.number);
    std::string d = e.description;
    if (d.empty() || (n != e.number && d == RuntimeErrorText(e.number))) {
        std::string t = RuntimeErrorText(n);
        if (!t.empty()) d = t;
    }
    return Raised{n,      d,     e.source.empty() ? kRuntimeSource : e.source,
                  s.line, s.col, f.proc ? f.proc->piece : nullptr};
}

} // namespace

Flow Interp::ExecBlock(Frame& f, const Block& b) {
    for (const StmtP& sp : b) {
        const Stmt& s = *sp;
        try {
            Step();
            if (stopped) return Flow::ExitProc;
            Flow fl = Exec(f, s);
            if (fl != Flow::Normal) return fl;
        } catch (const ScriptError& e) {
            Raised r = ToRaised(e, s, f);
            if (!f.resumeNext) throw r;
            SetErr(r.number, r.description, r.source);
        } catch (const Raised& r) {
            if (!f.resumeNext) throw;
            SetErr(r.number, r.description, r.source);
        } catch (const std::bad_alloc&) {
            Raised r = ToRaised(ScriptError(kOutOfMemory), s, f);
            if (!f.resumeNext) throw r;
            SetErr(r.number, r.description, r.source);
        } catch (Abort& a) {
            if (!a.line) a = Abort{s.line, s.col, f.proc ? f.proc->piece : nullptr};
            throw;
        }
    }
    return Flow::Normal;
}

namespace {

// A condition that fails under On Error Resume Next counts as true: execution resumes with
// the statement after the line, which is the first of the block.
bool CondOrResume(Interp& in, Frame& f, const Expr* e, const Stmt& s) {
    try {
        return in.EvalCond(f, e);
    } catch (const ScriptError& err) {
        if (!f.resumeNext) throw;
        Raised r = ToRaised(err, s, f);
        in.SetErr(r.number, r.description, r.source);
    } catch (const Raised& r) {
        if (!f.resumeNext) throw;
        in.SetErr(r.number, r.description, r.source);
    }
    return true;
}

} // namespace

namespace {

// One function a statement kind, in the order of StmtKind.

Flow ExecAssign(Interp& in, Frame& f, const Stmt& s) {
    in.Assign(f, s.target.get(), in.Eval(f, s.value.get()), false);
    return Flow::Normal;
}

Flow ExecSet(Interp& in, Frame& f, const Stmt& s) {
    in.Assign(f, s.target.get(), in.Eval(f, s.value.get()), true);
    return Flow::Normal;
}

Flow ExecCall(Interp& in, Frame& f, const Stmt& s) {
    const Expr* t = s.target.get();
    if (t->kind == ExprKind::Member && t->obj->kind != ExprKind::Me) {
        Value base = in.Eval(f, t->obj.get());
        if (!base.isObject() || !base.objectPtr()) ObjectRequired(t->obj.get());
        ArgPack pk;
        in.BuildArgs(f, t->args, pk, true);
        base.objectPtr()->Call(t->name, pk.args());
        return Flow::Normal;
    }
    if (t->kind == ExprKind::Name && t->scope != Scope::ClassProc) {
        // A statement that names a variable calls nothing.
        Value* p = t->scope == Scope::Unresolved && !f.outer ? nullptr : in.VarRef(f, t, false);
        if (t->scope == Scope::Unresolved) {
            in.Lookup(t);
            if (t->binding == Binding::Global && t->global->kind == Global::Procedure)
                p = nullptr;
            else if (t->binding == Binding::Global && t->global->kind == Global::Var)
                p = &t->global->v;
            else if (t->binding == Binding::Unbound && !in.GlobalMemberOwner(t->name))
                FailName(f.explicitVars ? kVariableUndefined : kTypeMismatch, t->name);
        }
        if (p && !(p->isObject() && p->objectPtr()) && !(p->isArray() && t->hasArgs))
            FailName(kTypeMismatch, t->name);
    }
    in.Eval(f, t);
    return Flow::Normal;
}

Flow ExecIf(Interp& in, Frame& f, const Stmt& s) {
    for (const IfArm& arm : s.arms)
        if (!arm.cond || CondOrResume(in, f, arm.cond.get(), s)) return in.ExecBlock(f, arm.body);
    return Flow::Normal;
}

Flow ExecSelect(Interp& in, Frame& f, const Stmt& s) {
    Value subject = in.EvalValue(f, s.value.get());
    for (const CaseArm& c : s.cases) {
        bool hit = c.isElse;
        for (size_t i = 0; !hit && i < c.values.size(); ++i) {
            Value r = Compare(Op::Eq, subject, in.EvalValue(f, c.values[i].get()));
            hit = r.type() == Type::Boolean && r.boolean();
        }
        if (hit) return in.ExecBlock(f, c.body);
    }
    return Flow::Normal;
}

Flow ExecFor(Interp& in, Frame& f, const Stmt& s) {
    Value from = in.EvalValue(f, s.from.get());
    Value to = in.EvalValue(f, s.to.get());
    Value step = s.step ? in.EvalValue(f, s.step.get()) : Value::Integer(1);
    double limit = ToDbl(to), inc = ToDbl(step);
    if (from.isNull() || to.isNull() || step.isNull()) Fail(kInvalidUseOfNull);
    in.Assign(f, s.target.get(), from, false);
    Value* var = in.VarRef(f, s.target.get(), true);
    while (true) {
        double cur = ToDbl(*var);
        if (inc >= 0 ? cur > limit : cur < limit) break;
        Flow fl = in.ExecBlock(f, s.body);
        if (fl == Flow::ExitFor) break;
        if (fl != Flow::Normal) return fl;
        in.Step();
        *var = Arith(Op::Add, *var, step);
    }
    return Flow::Normal;
}

Flow ExecForEach(Interp& in, Frame& f, const Stmt& s) {
    Value coll = in.Eval(f, s.value.get());
    std::vector<Value> items;
    if (coll.isArray()) {
        items = coll.array()->items();
    } else if (coll.isObject() && coll.objectPtr()) {
        std::shared_ptr<Object> o = coll.object();
        if (!o->Enumerate(items)) Fail(kNotCollection);
    } else {
        Fail(coll.isObject() ? kObjectRequired : kNotCollection);
    }
    for (Value& item : items) {
        in.Assign(f, s.target.get(), item, item.isObject());
        Flow fl = in.ExecBlock(f, s.body);
        if (fl == Flow::ExitFor) break;
        if (fl != Flow::Normal) return fl;
        in.Step();
    }
    return Flow::Normal;
}

// Do ... Loop in its four forms, and While ... Wend (which Exit Do does not leave).
Flow ExecLoop(Interp& in, Frame& f, const Stmt& s) {
    while (true) {
        if (s.value && !s.condAtEnd && in.EvalCond(f, s.value.get()) == s.until) break;
        Flow fl = in.ExecBlock(f, s.body);
        if (fl == Flow::ExitDo && s.kind == StmtKind::Do) break;
        if (fl != Flow::Normal) return fl;
        in.Step();
        if (in.stopped) return Flow::ExitProc;
        if (s.value && s.condAtEnd && in.EvalCond(f, s.value.get()) == s.until) break;
    }
    return Flow::Normal;
}

Flow ExecWith(Interp& in, Frame& f, const Stmt& s) {
    Value obj = in.Eval(f, s.value.get());
    if (!obj.isObject()) Fail(kObjectRequired);
    Value saved = std::move(*f.ref[s.slot]);
    *f.ref[s.slot] = std::move(obj);
    struct Restore {
        Value* p;
        Value v;
        ~Restore() { *p = std::move(v); }
    } restore{f.ref[s.slot], std::move(saved)};
    return in.ExecBlock(f, s.body);
}

Flow ExecDim(Interp& in, Frame& f, const Stmt& s) {
    for (const DimItem& d : s.items) {
        if (!d.isArray) {
            if (d.slot < 0 && !in.Find(UpperName(d.name))) in.Define(d.name);
            continue;
        }
        Value* p = d.slot >= 0 ? f.ref[d.slot] : &in.Define(d.name).v;
        if (p->isArray()) continue;
        std::vector<int32_t> bounds;
        for (auto& b : d.bounds) bounds.push_back(ToLng(b->constant));
        size_t total = 1;
        for (int32_t u : bounds) total *= size_t(std::max<int64_t>(int64_t(u) + 1, 0));
        in.CheckSize(total * sizeof(Value));
        in.Charge(total * sizeof(Value));
        auto arr = std::make_shared<Array>(bounds);
        arr->fixed = !bounds.empty();
        *p = Value::FromArray(arr);
    }
    return Flow::Normal;
}

Flow ExecReDim(Interp& in, Frame& f, const Stmt& s) {
    for (const DimItem& d : s.items) {
        std::vector<int32_t> bounds;
        size_t total = 1;
        for (auto& b : d.bounds) {
            int32_t u = ToLng(in.EvalValue(f, b.get()));
            if (u < -1) Fail(kSubscript);
            bounds.push_back(u);
            total *= size_t(int64_t(u) + 1);
            if (total > (size_t(1) << 31)) Fail(kOutOfMemory);
        }
        in.CheckSize(total * sizeof(Value));
        in.Charge(total * sizeof(Value));
        Value* p = in.VarRef(f, d.target.get(), true);
        if (!p) Fail(kIllegalAssignment);
        if (!p->isArray()) {
            *p = Value::FromArray(std::make_shared<Array>(bounds));
            continue;
        }
        if (p->array()->fixed || p->array()->locked) Fail(kArrayLocked);
        Array* arr = p->mutableArray();
        if (s.preserve && arr->dims() > 0) {
            if (arr->dims() != bounds.size()) Fail(kSubscript);
            for (size_t i = 0; i + 1 < bounds.size(); ++i)
                if (arr->ubound(i) != bounds[i]) Fail(kSubscript);
        }
        arr->redim(bounds, s.preserve);
    }
    return Flow::Normal;
}

Flow ExecConst(Interp& in, Frame& f, const Stmt& s) {
    for (const DimItem& d : s.items) {
        Value v = in.EvalValue(f, d.value.get());
        if (d.slot >= 0) {
            *f.ref[d.slot] = v;
        } else {
            Global& g = in.Define(d.name);
            g.v = v;
            g.kind = Global::Const;
        }
    }
    return Flow::Normal;
}

Flow ExecErase(Interp& in, Frame& f, const Stmt& s) {
    Value* p = in.VarRef(f, s.items[0].target.get(), false);
    if (!p || !p->isArray()) Fail(kTypeMismatch);
    if (p->array()->locked) Fail(kArrayLocked);
    Array* arr = p->mutableArray();
    if (arr->fixed) {
        for (Value& v : arr->items()) v = Value();
    } else {
        *p = Value::FromArray(std::make_shared<Array>());
    }
    return Flow::Normal;
}

Flow ExecExit(Interp&, Frame&, const Stmt& s) {
    switch (s.exit) {
    case ExitKind::Do:
        return Flow::ExitDo;
    case ExitKind::For:
        return Flow::ExitFor;
    default:
        return Flow::ExitProc;
    }
}

Flow ExecOnError(Interp& in, Frame& f, const Stmt& s) {
    f.resumeNext = s.resumeNext;
    in.ClearErr();
    return Flow::Normal;
}

} // namespace

Flow Interp::Exec(Frame& f, const Stmt& s) {
    switch (s.kind) {
    case StmtKind::Assign:
        return ExecAssign(*this, f, s);
    case StmtKind::SetRef:
        return ExecSet(*this, f, s);
    case StmtKind::Call:
        return ExecCall(*this, f, s);
    case StmtKind::If:
        return ExecIf(*this, f, s);
    case StmtKind::Select:
        return ExecSelect(*this, f, s);
    case StmtKind::For:
        return ExecFor(*this, f, s);
    case StmtKind::ForEach:
        return ExecForEach(*this, f, s);
    case StmtKind::Do:
    case StmtKind::While:
        return ExecLoop(*this, f, s);
    case StmtKind::With:
        return ExecWith(*this, f, s);
    case StmtKind::Dim:
        return ExecDim(*this, f, s);
    case StmtKind::ReDim:
        return ExecReDim(*this, f, s);
    case StmtKind::Const:
        return ExecConst(*this, f, s);
    case StmtKind::Erase:
        return ExecErase(*this, f, s);
    case StmtKind::Exit:
        return ExecExit(*this, f, s);
    case StmtKind::OnError:
        return ExecOnError(*this, f, s);
    case StmtKind::Stop:
    case StmtKind::Nop:
        return Flow::Normal;
    }
    return Flow::Normal;
}

} // namespace vbs
