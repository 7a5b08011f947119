// Procedure calls, builtin dispatch and the objects made from script classes.
#include <algorithm>
#include <new>

#include "convert.h"
#include "errors.h"
#include "interp.h"
#include "vbs/rt/locale.h"

namespace vbs {

namespace {

[[noreturn]] void Fail(int32_t n) {
    throw ScriptError(n);
}

struct DepthGuard {
    Interp& in;
    Frame* saved;
    DepthGuard(Interp& i, Frame* f) : in(i), saved(i.current) {
        if (++in.depth > in.limits.maxDepth && in.limits.maxDepth > 0) {
            --in.depth;
            Fail(kOutOfStack);
        }
        in.current = f;
    }
    ~DepthGuard() {
        --in.depth;
        in.current = saved;
    }
};

} // namespace

Value Interp::CallProc(Proc* p, ClassInstance* me, Args args) {
    if (args.size() != p->params.size()) Fail(kWrongArgs);
    CheckStack();
    // The frame's slots: only as many Values as the procedure has are made.
    constexpr int kInline = 12;
    struct Slots {
        alignas(Value) unsigned char inlineBuf[kInline * sizeof(Value)];
        Value* inlineRefs[kInline];
        std::unique_ptr<Value[]> big;
        std::unique_ptr<Value*[]> bigRefs;
        Value* v;
        Value** refs;
        int n;
        explicit Slots(int count) : n(count) {
            if (n > kInline) {
                big.reset(new Value[n]);
                bigRefs.reset(new Value*[n]);
                v = big.get();
                refs = bigRefs.get();
            } else {
                v = reinterpret_cast<Value*>(inlineBuf);
                refs = inlineRefs;
                for (int i = 0; i < n; ++i) new (&v[i]) Value();
            }
            for (int i = 0; i < n; ++i) refs[i] = &v[i];
        }
        ~Slots() {
            if (n <= kInline)
                for (int i = n; i-- > 0;) v[i].~Value();
        }
    } frame(p->nslots);
    Value* slots = frame.v;
    Value** refs = frame.refs;
    for (size_t i = 0; i < p->params.size(); ++i) {
        int slot = p->paramBase + int(i);
        if (p->params[i].byVal)
            slots[slot] = args[i];
        else
            refs[slot] = &args[i];
    }
    Frame f;
    f.proc = p;
    f.ref = refs;
    f.me = me;
    f.explicitVars = p->piece && p->piece->optionExplicit;
    DepthGuard guard(*this, &f);
    ExecBlock(f, p->body);
    if (p->retSlot >= 0) return std::move(slots[p->retSlot]);
    return Value();
}

Value Interp::CallBuiltin(const Builtin& b, Args args) {
    if (int(args.size()) < b.minArgs || (b.maxArgs >= 0 && int(args.size()) > b.maxArgs))
        Fail(kWrongArgs);
    return b.fn(*this, args);
}

const Builtin* Interp::FindBuiltin(const std::string& key) const {
    auto it = builtins_.find(key);
    return it == builtins_.end() ? nullptr : it->second;
}

thread_local char* StackMark::base_ = nullptr;
thread_local int StackMark::depth_ = 0;
thread_local Interp* StackMark::active_ = nullptr;

// Without an engine (the host's own work while a call is under way) no budget applies.
StackMark::StackMark(char* here, Interp* in)
    : previous_(active_), ceiling_(in ? in->limits.maxHeld : 0, !in) {
    if (depth_++ == 0) base_ = here;
    active_ = in;
}

void ChargeCall(size_t bytes) {
    if (Interp* in = StackMark::Active()) in->Charge(bytes);
}

void Interp::CheckStack() {
    char here;
    // Script recursion and deeply nested expressions both use the native stack.
    if (stackBase && stackBase - &here > 3 * 1024 * 1024) Fail(kOutOfStack);
}

void Interp::CheckSize(size_t bytes) const {
    if (limits.maxMemory && bytes > limits.maxMemory) Fail(kOutOfMemory);
    Held::Check(bytes); // before a value that big is made
}

void Interp::Charge(size_t bytes) {
    allocated += bytes;
    if (limits.maxAllocated && allocated > limits.maxAllocated) Fail(kOutOfMemory);
    if (bytes >= 4096 && PastDeadline()) throw Abort(); // long work in few statements
}

void Interp::ChargeString(const Value& s) {
    if (limits.maxMemory && s.byteLength() > limits.maxMemory) Fail(kOutOfMemory);
    Charge(s.TakeUncharged());
}

std::string UpperName(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return r;
}

Global* Interp::Find(const std::string& key) {
    auto it = globals_.find(key);
    return it == globals_.end() ? nullptr : it->second.get();
}

Global& Interp::Define(const std::string& name) {
    std::string key = UpperName(name);
    auto it = globals_.find(key);
    if (it != globals_.end()) return *it->second;
    auto g = std::make_unique<Global>();
    g->name = name;
    Global& ref = *g;
    globals_.emplace(key, std::move(g));
    ++globalGen;
    return ref;
}

void Interp::Load(std::unique_ptr<Piece> piece) {
    for (auto& c : piece->classes) {
        Global& g = Define(c->name);
        g.kind = Global::Class;
        g.cls = c.get();
    }
    for (auto& p : piece->procs) {
        Global& g = Define(p->name);
        g.kind = Global::Procedure;
        g.proc = p.get();
        g.v = Value();
    }
    for (auto& s : piece->top->body)
        if (s->kind == StmtKind::Dim)
            for (auto& d : s->items) Define(d.name);
    pieces.push_back(std::move(piece));
}

void Interp::RunTop(Piece& piece, Frame* outer, ClassInstance* me) {
    Proc* top = piece.top.get();
    std::vector<Value> slots(top->nslots);
    std::vector<Value*> refs(top->nslots);
    for (int i = 0; i < top->nslots; ++i) refs[i] = &slots[i];
    Frame f;
    f.proc = top;
    f.ref = refs.data();
    f.explicitVars = piece.optionExplicit;
    f.outer = outer;
    f.me = me;
    Frame* saved = current;
    current = &f;
    struct Back {
        Interp& in;
        Frame* saved;
        ~Back() { in.current = saved; }
    } back{*this, saved};
    ExecBlock(f, top->body);
}

// --- ClassInstance ---

ClassInstance::ClassInstance(Interp& i, ClassDef* c)
    : held(sizeof(ClassInstance) + 96 + c->fields.size() * sizeof(Value)), in(&i), cls(c),
      engineAlive(i.alive) {
    i.instances.insert(this);
    fields.resize(c->fields.size());
    for (size_t k = 0; k < c->fields.size(); ++k) {
        const ClassField& f = c->fields[k];
        if (!f.isArray) continue;
        auto arr = std::make_shared<Array>(f.bounds);
        arr->fixed = !f.bounds.empty();
        fields[k] = Value::FromArray(arr);
    }
}

ClassInstance::~ClassInstance() {
    if (cls->term && !engineAlive.expired()) {
        try {
            in->CallProc(cls->term, this, Args());
        } catch (...) {
            // An error in Class_Terminate has nowhere to go.
        }
    }
    if (!engineAlive.expired()) in->instances.erase(this);
    ReleaseLater(fields);
}

Value Interp::External(const std::function<Value()>& fn) {
    if (current || depth) return fn();
    const rt::Locale* savedLocale = SwapCurLocale(locale);
    char here;
    StackMark mark(&here, this);
    char* savedBase = stackBase;
    stackBase = StackMark::Base();
    steps = 0;
    allocated = 0;
    struct Back {
        Interp& in;
        const rt::Locale* l;
        char* base;
        ~Back() {
            SwapCurLocale(l);
            in.stackBase = base;
            in.DropTransient();
        }
    } back{*this, savedLocale, savedBase};
    Raised r{0, "", "", 0, 0, nullptr};
    try {
        return fn();
    } catch (const Raised& e) {
        r = e;
    } catch (const Abort& a) {
        r = Raised{kOutOfStack, RuntimeErrorText(kOutOfStack), kRuntimeSource, a.line, a.col,
                   a.piece};
    }
    if (report) report(r);
    throw ScriptError(r.number, r.description, r.source);
}

std::shared_ptr<ClassInstance> Interp::NewInstance(ClassDef* cls) {
    auto inst = std::make_shared<ClassInstance>(*this, cls);
    if (cls->init) CallProc(cls->init, inst.get(), Args());
    return inst;
}

namespace {

Value* FieldElement(Value& field, Args args) {
    if (!field.isArray()) Fail(kTypeMismatch);
    Array* arr = field.mutableArray();
    std::vector<int32_t> subs;
    for (size_t i = 0; i < args.size(); ++i) subs.push_back(ToLng(Deref(args[i])));
    long long at = arr->index(subs);
    if (at < 0) Fail(kSubscript);
    return &arr->at(size_t(at));
}

} // namespace

Value ClassInstance::GetMember(const std::string& nameIn, Args args, bool inside) {
    const std::string& name = nameIn.empty() ? cls->defaultName : nameIn;
    if (name.empty()) Fail(kNoSuchMember);
    int fi = cls->FieldIndex(name);
    if (fi >= 0) {
        if (!inside && !cls->fields[fi].isPublic) Fail(kNoSuchMember);
        if (args.empty()) return fields[fi];
        if (fields[fi].isObject() && fields[fi].objectPtr())
            return fields[fi].objectPtr()->Get("", args);
        return *FieldElement(fields[fi], args);
    }
    if (Proc* m = cls->Method(name)) {
        if (!inside && !m->isPublic) Fail(kNoSuchMember);
        return in->CallProc(m, this, args);
    }
    if (const ClassProp* p = cls->Prop(name)) {
        if (!p->get || (!inside && !p->get->isPublic)) Fail(kNoSuchMember);
        return in->CallProc(p->get, this, args);
    }
    throw ScriptError(kNoSuchMember, RuntimeErrorText(kNoSuchMember) + ": '" + name + "'");
}

void ClassInstance::PutMember(const std::string& nameIn, Args args, const Value& v, bool isSet,
                              bool inside) {
    const std::string& name = nameIn.empty() ? cls->defaultName : nameIn;
    if (name.empty()) Fail(kNoSuchMember);
    int fi = cls->FieldIndex(name);
    if (fi >= 0) {
        if (!inside && !cls->fields[fi].isPublic) Fail(kNoSuchMember);
        if (args.empty())
            fields[fi] = v;
        else
            *FieldElement(fields[fi], args) = v;
        return;
    }
    if (const ClassProp* p = cls->Prop(name)) {
        Proc* target = isSet ? p->set : p->let;
        if (!target || (!inside && !target->isPublic)) Fail(kNoSuchMember);
        std::vector<Value*> all(args.size() + 1);
        for (size_t i = 0; i < args.size(); ++i) all[i] = &args[i];
        Value last = v;
        all.back() = &last;
        in->CallProc(target, this, Args(all.data(), all.size()));
        return;
    }
    if (cls->Method(name)) Fail(kIllegalAssignment);
    throw ScriptError(kNoSuchMember, RuntimeErrorText(kNoSuchMember) + ": '" + name + "'");
}

// Calls from outside the class: by the engine for obj.member, or by the host directly.
Value ClassInstance::Get(std::string_view name, Args args) {
    if (engineAlive.expired()) Fail(kObjectRequired);
    return in->External([&] { return GetMember(std::string(name), args, false); });
}
void ClassInstance::Call(std::string_view name, Args args) {
    Get(name, args);
}
void ClassInstance::Let(std::string_view name, Args args, const Value& v) {
    if (engineAlive.expired()) Fail(kObjectRequired);
    in->External([&] {
        PutMember(std::string(name), args, v, false, false);
        return Value();
    });
}
void ClassInstance::Set(std::string_view name, Args args, const Value& v) {
    if (engineAlive.expired()) Fail(kObjectRequired);
    in->External([&] {
        PutMember(std::string(name), args, v, true, false);
        return Value();
    });
}

} // namespace vbs
