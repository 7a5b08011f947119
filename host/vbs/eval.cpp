// Expression evaluation: names, members, calls, indexing and assignment targets.
#include <cstring>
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

} // namespace

// "Object required", naming the variable when the object came from one.
void ObjectRequired(const Expr* base) {
    if (base->kind == ExprKind::Name) FailName(kObjectRequired, base->name);
    Fail(kObjectRequired);
}

// --- arguments ---

void Interp::BuildArgs(Frame& f, const std::vector<ExprP>& es, ArgPack& pk, bool byRef) {
    pk.Resize(es.size());
    for (size_t i = 0; i < es.size(); ++i) {
        const Expr* a = es[i].get();
        pk.ptr[i] = &pk.tmp[i];
        if (a->kind == ExprKind::Missing) {
            pk.tmp[i] = Value::Missing();
            continue;
        }
        if (byRef && a->kind == ExprKind::Name) {
            if (!a->hasArgs) {
                if (Value* p = VarRef(f, a, false)) {
                    pk.ptr[i] = p;
                    continue;
                }
            } else if (Value* p = VarRef(f, a, false); p && p->isArray()) {
                // An array element by reference: the pack keeps the array alive.
                Array* arr = p->mutableArray();
                size_t at = ElementIndex(f, *arr, a->args);
                pk.tmp[i] = *p;
                pk.ptr[i] = &arr->at(at);
                continue;
            }
        }
        pk.tmp[i] = Eval(f, a);
    }
}

size_t Interp::ElementIndex(Frame& f, const Array& arr, const std::vector<ExprP>& subs) {
    if (subs.size() != arr.dims() || subs.empty()) Fail(kSubscript);
    int32_t one[4];
    std::vector<int32_t> many;
    int32_t* s = one;
    if (subs.size() > 4) {
        many.resize(subs.size());
        s = many.data();
    }
    for (size_t i = 0; i < subs.size(); ++i) {
        if (subs[i]->kind == ExprKind::Missing) Fail(kSubscript);
        s[i] = ToLng(EvalValue(f, subs[i].get()));
    }
    // The first subscript varies fastest.
    long long flat = 0;
    for (size_t i = subs.size(); i-- > 0;) {
        if (s[i] < 0 || s[i] > arr.ubound(i)) Fail(kSubscript);
        flat = flat * (static_cast<long long>(arr.ubound(i)) + 1) + s[i];
    }
    return size_t(flat);
}

// --- names ---

void Interp::Lookup(const Expr* e) {
    if (e->binding != Binding::Unknown && e->gen == globalGen) return;
    e->gen = globalGen;
    e->global = Find(e->key);
    if (e->global) {
        e->binding = Binding::Global;
        return;
    }
    e->builtin = FindBuiltin(e->key);
    if (e->builtin) {
        e->binding = Binding::Builtin;
        return;
    }
    Value c;
    e->binding = FindConstant(e->key, c) ? Binding::Constant : Binding::Unbound;
}

Value* Interp::OuterLocal(Frame& f, const Expr* e) {
    for (Frame* o = f.outer; o; o = o->outer) {
        Proc* p = o->proc;
        for (size_t i = p->paramBase; i < p->slotNames.size(); ++i) {
            if (!SameName(p->slotNames[i], e->name)) continue;
            // A name the procedure uses without declaring it is its local only when it names
            // no global, as it is for the procedure itself.
            if (int(i) >= p->declaredEnd && IsGlobalName(e)) return nullptr;
            return o->ref[i];
        }
    }
    // Then the fields of the class whose procedure ran Execute.
    if (f.me) {
        int fi = f.me->cls->FieldIndex(e->name);
        if (fi >= 0) return &f.me->fields[size_t(fi)];
    }
    return nullptr;
}

bool Interp::IsGlobalName(const Expr* e) {
    Lookup(e);
    return e->binding != Binding::Unbound || GlobalMemberOwner(e->name);
}

Object* Interp::GlobalMemberOwner(const std::string& name) {
    for (auto& item : globalMemberItems)
        if (item.second->HasMember(name)) return item.second.get();
    return nullptr;
}

Value* Interp::VarRef(Frame& f, const Expr* e, bool create) {
    switch (e->scope) {
    case Scope::Local:
        return f.ref[e->slot];
    case Scope::Field:
        return &f.me->fields[e->slot];
    case Scope::ClassProc:
        return nullptr;
    case Scope::Unresolved:
        break;
    }
    if (f.outer)
        if (Value* p = OuterLocal(f, e)) return p;
    Lookup(e);
    if (e->binding == Binding::Global) {
        Global* g = e->global;
        if (g->kind == Global::Var) return &g->v;
        if (g->kind == Global::Const && create) Fail(kIllegalAssignment);
        return nullptr;
    }
    if (e->binding == Binding::Constant && create) Fail(kIllegalAssignment);
    if (e->binding != Binding::Unbound) return nullptr;
    if (GlobalMemberOwner(e->name)) return nullptr;
    if (e->slot >= 0) {
        if (f.explicitVars && create) FailName(kVariableUndefined, e->name);
        return f.ref[e->slot];
    }
    if (!create) return nullptr;
    if (f.explicitVars) FailName(kVariableUndefined, e->name);
    Global& g = Define(e->name);
    e->binding = Binding::Global;
    e->global = &g;
    e->gen = globalGen;
    return &g.v;
}

Value Interp::Index(Frame& f, const Value& base, const Expr* e) {
    if (base.isArray()) {
        const Array& arr = *base.array();
        return arr.at(ElementIndex(f, arr, e->args));
    }
    if (base.isObject()) {
        Object* o = base.objectPtr();
        if (!o) Fail(kObjectNotSet);
        ArgPack pk;
        BuildArgs(f, e->args, pk, true);
        std::shared_ptr<Object> hold = base.object();
        return o->Get("", pk.args());
    }
    if (e->args.empty()) return base;
    FailName(kTypeMismatch, e->name);
}

Value Interp::EvalName(Frame& f, const Expr* e) {
    Value* p = nullptr;
    switch (e->scope) {
    case Scope::Local:
        p = f.ref[e->slot];
        break;
    case Scope::Field:
        p = &f.me->fields[e->slot];
        break;
    case Scope::ClassProc: {
        ArgPack pk;
        BuildArgs(f, e->args, pk, true);
        std::shared_ptr<Object> hold = f.me->weak_from_this().lock();
        return f.me->GetMember(e->name, pk.args(), true);
    }
    case Scope::Unresolved: {
        if (f.outer) p = OuterLocal(f, e);
        if (p) break;
        Lookup(e);
        switch (e->binding) {
        case Binding::Global: {
            Global* g = e->global;
            if (g->kind == Global::Procedure) {
                ArgPack pk;
                BuildArgs(f, e->args, pk, true);
                return CallProc(g->proc, nullptr, pk.args());
            }
            if (g->kind == Global::Class) FailName(kTypeMismatch, e->name);
            p = &g->v;
            break;
        }
        case Binding::Builtin: {
            ArgPack pk;
            BuildArgs(f, e->args, pk, false);
            return CallBuiltin(*e->builtin, pk.args());
        }
        case Binding::Constant: {
            Value c;
            FindConstant(e->key, c);
            if (e->hasArgs) return Index(f, c, e);
            return c;
        }
        default:
            if (Object* o = GlobalMemberOwner(e->name)) {
                ArgPack pk;
                BuildArgs(f, e->args, pk, true);
                std::shared_ptr<Object> hold = o->weak_from_this().lock();
                return o->Get(e->name, pk.args());
            }
            if (e->slot >= 0) {
                if (f.explicitVars) FailName(kVariableUndefined, e->name);
                p = f.ref[e->slot];
                break;
            }
            if (f.explicitVars) FailName(kVariableUndefined, e->name);
            if (e->hasArgs) FailName(kTypeMismatch, e->name);
            return Value();
        }
        break;
    }
    }
    if (!e->hasArgs) return *p;
    return Index(f, *p, e);
}

Value Interp::EvalMember(Frame& f, const Expr* e) {
    ArgPack pk;
    if (e->obj->kind == ExprKind::Me) {
        BuildArgs(f, e->args, pk, true);
        std::shared_ptr<Object> hold = f.me->weak_from_this().lock();
        return f.me->GetMember(e->name, pk.args(), true);
    }
    Value base = Eval(f, e->obj.get());
    if (!base.isObject() || !base.objectPtr()) ObjectRequired(e->obj.get());
    BuildArgs(f, e->args, pk, true);
    Object* o = base.objectPtr();
    if (e->args.empty()) return o->Get(e->name, pk.args());
    try {
        return o->Get(e->name, pk.args());
    } catch (const ScriptError& err) {
        // A property without parameters: the arguments index its value (m.SubMatches(0)).
        if (err.number != kWrongArgs) throw;
    }
    Value whole = o->Get(e->name, Args());
    if (whole.isObject() && whole.objectPtr()) return whole.objectPtr()->Get("", pk.args());
    if (whole.isArray()) return Index(f, whole, e);
    Fail(kWrongArgs);
}

// --- expressions ---

Value Interp::Eval(Frame& f, const Expr* e) {
    switch (e->kind) {
    case ExprKind::Const:
        return e->constant;
    case ExprKind::Name:
        if (e->scope == Scope::Local && !e->hasArgs) return *f.ref[e->slot];
        return EvalName(f, e);
    case ExprKind::Member:
        return EvalMember(f, e);
    case ExprKind::Index: {
        Value base = Eval(f, e->obj.get());
        return Index(f, base, e);
    }
    case ExprKind::Paren:
        return Eval(f, e->obj.get());
    case ExprKind::Me:
        if (!f.me) Fail(kObjectRequired);
        return Value(f.me->weak_from_this().lock());
    case ExprKind::New: {
        Global* g = Find(UpperName(e->name));
        if ((!g || g->kind != Global::Class) && SameName(e->name, "RegExp"))
            return Value(NewRegExp(*this));
        if (!g || g->kind != Global::Class) FailName(kClassNotDefined, e->name);
        return Value(std::static_pointer_cast<Object>(NewInstance(g->cls)));
    }
    case ExprKind::Missing:
        return Value::Missing();
    case ExprKind::WithObj:
        return *f.ref[e->slot];
    case ExprKind::Unary: {
        CheckStack();
        Value v = EvalValue(f, e->obj.get());
        if (e->op == Op::Neg) return Negate(v);
        if (e->op == Op::Not) return NotOp(v);
        if (v.isString()) return v;
        if (v.isArray()) Fail(kTypeMismatch);
        return v;
    }
    case ExprKind::Binary: {
        CheckStack();
        if (e->op == Op::Is) {
            Value a = Eval(f, e->obj.get()), b = Eval(f, e->rhs.get());
            if (!a.isObject() || !b.isObject()) Fail(kObjectRequired);
            return Value::Bool(a.objectPtr() == b.objectPtr());
        }
        Value a = EvalValue(f, e->obj.get());
        Value b = EvalValue(f, e->rhs.get());
        switch (e->op) {
        case Op::Cat:
            return Concat(a, b);
        case Op::Eq:
        case Op::Ne:
        case Op::Lt:
        case Op::Gt:
        case Op::Le:
        case Op::Ge:
            return Compare(e->op, a, b);
        case Op::And:
        case Op::Or:
        case Op::Xor:
        case Op::Eqv:
        case Op::Imp:
            return Logic(e->op, a, b);
        default:
            break;
        }
        if (a.type() == Type::Array || b.type() == Type::Array) Fail(kTypeMismatch);
        return Arith(e->op, a, b);
    }
    }
    return Value();
}

Value Interp::EvalValue(Frame& f, const Expr* e) {
    Value v = Eval(f, e);
    if (v.isObject()) return Deref(v);
    if (v.isMissing()) Fail(kArgNotOptional);
    return v;
}

bool Interp::EvalCond(Frame& f, const Expr* e) {
    Value v = EvalValue(f, e);
    if (v.isNull()) return false;
    return ToBoolean(v);
}

// --- assignment ---

void Interp::Assign(Frame& f, const Expr* t, const Value& in, bool isSet) {
    // The common case first: a number or the like into a local variable.
    if (!isSet && t->kind == ExprKind::Name && t->scope == Scope::Local && !t->hasArgs &&
        !in.isObject() && !in.isString()) {
        Value* p = f.ref[t->slot];
        if (!p->isArray() || !p->array()->locked) {
            *p = in;
            return;
        }
    }
    Value v;
    if (isSet) {
        if (!in.isObject()) Fail(kObjectRequired);
        v = in;
    } else {
        v = in.isObject() ? Deref(in) : in;
    }
    if (v.isString()) ChargeString(v);
    ArgPack pk;
    switch (t->kind) {
    case ExprKind::Name: {
        if (t->scope == Scope::ClassProc) {
            BuildArgs(f, t->args, pk, true);
            std::shared_ptr<Object> hold = f.me->weak_from_this().lock();
            f.me->PutMember(t->name, pk.args(), v, isSet, true);
            return;
        }
        if (t->scope == Scope::Unresolved && !f.outer) {
            Lookup(t);
            if (t->binding == Binding::Global && t->global->kind == Global::Procedure)
                Fail(kIllegalAssignment);
            if (t->binding == Binding::Unbound)
                if (Object* o = GlobalMemberOwner(t->name)) {
                    BuildArgs(f, t->args, pk, true);
                    std::shared_ptr<Object> hold = o->weak_from_this().lock();
                    if (isSet)
                        o->Set(t->name, pk.args(), v);
                    else
                        o->Let(t->name, pk.args(), v);
                    return;
                }
        }
        Value* p = VarRef(f, t, true);
        if (!p) Fail(kIllegalAssignment);
        if (!t->hasArgs) {
            if (p->isArray() && p->array()->locked) Fail(kArrayLocked);
            *p = std::move(v);
            return;
        }
        if (p->isArray()) {
            Array* arr = p->mutableArray();
            size_t at = ElementIndex(f, *arr, t->args);
            arr->at(at) = std::move(v);
            return;
        }
        if (p->isObject() && p->objectPtr()) {
            std::shared_ptr<Object> o = p->object();
            BuildArgs(f, t->args, pk, true);
            if (isSet)
                o->Set("", pk.args(), v);
            else
                o->Let("", pk.args(), v);
            return;
        }
        FailName(kTypeMismatch, t->name);
    }
    case ExprKind::Member: {
        if (t->obj->kind == ExprKind::Me) {
            BuildArgs(f, t->args, pk, true);
            std::shared_ptr<Object> hold = f.me->weak_from_this().lock();
            f.me->PutMember(t->name, pk.args(), v, isSet, true);
            return;
        }
        Value base = Eval(f, t->obj.get());
        if (!base.isObject() || !base.objectPtr()) ObjectRequired(t->obj.get());
        BuildArgs(f, t->args, pk, true);
        if (isSet)
            base.objectPtr()->Set(t->name, pk.args(), v);
        else
            base.objectPtr()->Let(t->name, pk.args(), v);
        return;
    }
    case ExprKind::Index: {
        Value base = Eval(f, t->obj.get());
        if (!base.isObject() || !base.objectPtr()) Fail(kTypeMismatch);
        BuildArgs(f, t->args, pk, true);
        if (isSet)
            base.objectPtr()->Set("", pk.args(), v);
        else
            base.objectPtr()->Let("", pk.args(), v);
        return;
    }
    default:
        Fail(kIllegalAssignment);
    }
}

} // namespace vbs
