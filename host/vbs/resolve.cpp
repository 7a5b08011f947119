// Name resolution: gives every local name of a procedure its frame slot.
#include "resolve.h"

#include "interp.h"
#include "parser.h"
#include "vbs/object.h"

namespace vbs {

int ClassDef::FieldIndex(const std::string& n) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (SameName(fields[i].name, n)) return int(i);
    return -1;
}

Proc* ClassDef::Method(const std::string& n) const {
    for (Proc* p : methods)
        if (SameName(p->name, n)) return p;
    return nullptr;
}

const ClassProp* ClassDef::Prop(const std::string& n) const {
    for (const ClassProp& p : props)
        if (SameName(p.name, n)) return &p;
    return nullptr;
}

namespace {

class Resolver {
  public:
    Resolver(Proc& p) : p_(p), top_(p.piece && p.piece->top.get() == &p) {}

    void Run() {
        p_.slotNames.resize(p_.paramBase);
        declaredEnd_ = p_.slotNames.size();
        for (auto& prm : p_.params) Add(prm.name, 0, 0, false);
        if (p_.kind == ProcKind::Function || p_.kind == ProcKind::PropGet) {
            p_.retSlot = int(p_.slotNames.size());
            p_.slotNames.push_back(p_.name);
            declaredEnd_ = p_.slotNames.size();
        }
        if (!top_) Declare(p_.body);
        Walk(p_.body);
        p_.nslots = int(p_.slotNames.size());
        p_.declaredEnd = int(declaredEnd_);
    }

  private:
    int Find(const std::string& n) const {
        for (size_t i = p_.paramBase; i < declaredEnd_; ++i)
            if (SameName(p_.slotNames[i], n)) return int(i);
        return -1;
    }

    void Add(const std::string& n, int line, int col, bool check) {
        if (Find(n) >= 0) {
            if (check) throw CompileError{1041, line, col};
            return;
        }
        p_.slotNames.push_back(n);
        declaredEnd_ = p_.slotNames.size();
    }

    // Dim and Const anywhere in the body declare locals of the whole procedure.
    void Declare(Block& b) {
        for (auto& s : b) {
            if (s->kind == StmtKind::Dim || s->kind == StmtKind::Const)
                for (auto& d : s->items) {
                    bool param = false;
                    for (auto& prm : p_.params) param |= SameName(prm.name, d.name);
                    if (param || (p_.retSlot >= 0 && SameName(p_.name, d.name)))
                        throw CompileError{1041, d.line, d.col};
                    Add(d.name, d.line, d.col, true);
                }
            for (auto& a : s->arms) Declare(a.body);
            for (auto& c : s->cases) Declare(c.body);
            Declare(s->body);
        }
    }

    void Name(Expr& e) {
        e.key = UpperName(e.name);
        int slot = top_ ? -1 : Find(e.name);
        // The function's own name with arguments is a call of it, not its return value.
        if (slot >= 0 && slot == p_.retSlot && e.hasArgs) slot = -1;
        if (slot >= 0) {
            e.scope = Scope::Local;
            e.slot = slot;
            return;
        }
        if (ClassDef* c = p_.cls) {
            int f = c->FieldIndex(e.name);
            if (f >= 0) {
                e.scope = Scope::Field;
                e.slot = f;
                return;
            }
            if (c->Method(e.name) || c->Prop(e.name)) {
                e.scope = Scope::ClassProc;
                return;
            }
        }
        e.scope = Scope::Unresolved;
        if (!top_) {
            // An undeclared name that is no global at run time becomes a local of the call.
            for (size_t i = declaredEnd_; i < p_.slotNames.size(); ++i)
                if (SameName(p_.slotNames[i], e.name)) {
                    e.slot = int(i);
                    return;
                }
            p_.slotNames.push_back(e.name);
            e.slot = int(p_.slotNames.size()) - 1;
        }
    }

    void Walk(Expr* e) {
        if (!e) return;
        if (e->kind == ExprKind::Name) Name(*e);
        Walk(e->obj.get());
        Walk(e->rhs.get());
        for (auto& a : e->args) Walk(a.get());
    }

    void Walk(Block& b) {
        for (auto& s : b) {
            Walk(s->target.get());
            Walk(s->value.get());
            Walk(s->from.get());
            Walk(s->to.get());
            Walk(s->step.get());
            for (auto& a : s->arms) {
                Walk(a.cond.get());
                Walk(a.body);
            }
            for (auto& c : s->cases) {
                for (auto& v : c.values) Walk(v.get());
                Walk(c.body);
            }
            for (auto& d : s->items) {
                Walk(d.target.get());
                Walk(d.value.get());
                for (auto& x : d.bounds) Walk(x.get());
                if (!top_ && (s->kind == StmtKind::Dim || s->kind == StmtKind::Const)) {
                    d.scope = Scope::Local;
                    d.slot = Find(d.name);
                }
            }
            Walk(s->body);
        }
    }

    Proc& p_;
    bool top_;
    size_t declaredEnd_ = 0;
};

} // namespace

void ResolveProc(Proc& proc, Piece&) {
    Resolver(proc).Run();
}

} // namespace vbs
