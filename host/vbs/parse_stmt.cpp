// The parser, first half: a recursive descent over the token list that builds the tree of
// ast.h for programs, procedures, classes and statements.
#include "parser_impl.h"
#include "resolve.h"

namespace vbs::parse {

std::unique_ptr<Piece> Parser::Program() {
    auto piece = std::make_unique<Piece>();
    piece_ = piece.get();
    piece->top = std::make_unique<Proc>();
    piece->top->name = "";
    piece->top->piece = piece_;
    proc_ = piece->top.get();
    SkipNewlines();
    if (Is(Kw::Option)) {
        Next();
        Expect(Kw::Explicit, eSyntax);
        piece->optionExplicit = true;
        EndOfStatement();
    }
    while (!At(Tok::End)) {
        SkipNewlines();
        if (At(Tok::End)) break;
        TopLevel(piece->top->body);
    }
    ResolveProc(*piece->top, *piece);
    for (auto& p : piece->procs) ResolveProc(*p, *piece);
    for (auto& c : piece->classes)
        for (auto& p : c->procs) ResolveProc(*p, *piece);
    return piece;
}

void Parser::TopLevel(Block& out) {
    bool isPublic = true, isPrivate = false, isDefault = false;
    const Token start = Cur();
    if (Is(Kw::Public) || Is(Kw::Private)) {
        isPrivate = Is(Kw::Private);
        isPublic = !isPrivate;
        Next();
        if (Is(Kw::Default)) {
            isDefault = true;
            Next();
        }
        if (Is(Kw::Sub) || Is(Kw::Function) || Is(Kw::Property)) {
            if (isDefault) FailAt(eDefaultPlace, start);
            Procedure(nullptr, isPublic, false);
            return;
        }
        if (isDefault) Fail(eDefaultPlace);
        if (Is(Kw::Const)) {
            out.push_back(ConstStmt());
            return;
        }
        out.push_back(DimList(start, false));
        return;
    }
    if (Is(Kw::Sub) || Is(Kw::Function) || Is(Kw::Property)) {
        Procedure(nullptr, true, false);
        return;
    }
    if (Is(Kw::Class)) {
        ClassDecl();
        return;
    }
    Statement(out, false);
}

void Parser::Procedure(ClassDef* cls, bool isPublic, bool isDefault) {
    auto proc = std::make_unique<Proc>();
    proc->line = Cur().line;
    proc->isPublic = isPublic;
    proc->isDefault = isDefault;
    proc->cls = cls;
    proc->piece = piece_;
    Kw endKw;
    if (Is(Kw::Sub)) {
        proc->kind = ProcKind::Sub;
        endKw = Kw::Sub;
    } else if (Is(Kw::Function)) {
        proc->kind = ProcKind::Function;
        endKw = Kw::Function;
    } else {
        endKw = Kw::Property;
        Next();
        if (Is(Kw::Get))
            proc->kind = ProcKind::PropGet;
        else if (Is(Kw::Let))
            proc->kind = ProcKind::PropLet;
        else if (Is(Kw::Set))
            proc->kind = ProcKind::PropSet;
        else
            Fail(eExpectedPropKind);
        if (!cls) Fail(1048);
    }
    Next();
    if (isDefault && proc->kind != ProcKind::PropGet && proc->kind != ProcKind::Function &&
        proc->kind != ProcKind::Sub)
        Fail(eDefaultGet);
    proc->name = DeclName();
    if (IsOp("(")) {
        Next();
        while (!IsOp(")")) {
            Param prm;
            if (Is(Kw::ByVal)) {
                prm.byVal = true;
                Next();
            } else if (Is(Kw::ByRef)) {
                Next();
            }
            prm.name = DeclName();
            if (IsOp("(")) {
                Next();
                ExpectOp(")", eExpectedRParen);
                prm.isArray = true;
            }
            for (auto& q : proc->params)
                if (SameName(q.name, prm.name)) Fail(eRedefined);
            proc->params.push_back(prm);
            if (IsOp(",")) {
                Next();
                continue;
            }
            if (!IsOp(")")) Fail(eExpectedRParen);
        }
        Next();
    }
    if ((proc->kind == ProcKind::PropLet || proc->kind == ProcKind::PropSet) &&
        proc->params.empty())
        Fail(1054);
    EndOfStatement();
    Proc* saved = proc_;
    proc_ = proc.get();
    Block body;
    while (true) {
        SkipNewlines();
        if (At(Tok::End))
            Fail(endKw == Kw::Sub        ? eExpectedSub
                 : endKw == Kw::Function ? eExpectedFunction
                                         : eExpectedProperty);
        if (Is(Kw::End) && Peek().kind == Tok::Ident &&
            (Peek().kw == Kw::Sub || Peek().kw == Kw::Function || Peek().kw == Kw::Property)) {
            Next();
            if (!Is(endKw))
                Fail(endKw == Kw::Sub        ? eExpectedSub
                     : endKw == Kw::Function ? eExpectedFunction
                                             : eExpectedProperty);
            Next();
            EndOfStatement();
            break;
        }
        Statement(body, false);
    }
    proc_ = saved;
    proc->body = std::move(body);
    if (cls) {
        Proc* raw = proc.get();
        if (isDefault) {
            if (!cls->defaultName.empty()) Fail(eMultipleDefault);
            cls->defaultName = raw->name;
        }
        if (raw->kind == ProcKind::Sub || raw->kind == ProcKind::Function) {
            if (cls->Method(raw->name) || cls->Prop(raw->name) || cls->FieldIndex(raw->name) >= 0)
                FailAt(eRedefined, Cur());
            if (SameName(raw->name, "Class_Initialize")) cls->init = raw;
            if (SameName(raw->name, "Class_Terminate")) cls->term = raw;
            if ((raw == cls->init || raw == cls->term) && !raw->params.empty()) Fail(1053);
            cls->methods.push_back(raw);
        } else {
            ClassProp* prop = nullptr;
            for (auto& pp : cls->props)
                if (SameName(pp.name, raw->name)) prop = &pp;
            if (!prop) {
                if (cls->Method(raw->name) || cls->FieldIndex(raw->name) >= 0) Fail(eRedefined);
                cls->props.push_back(ClassProp{raw->name});
                prop = &cls->props.back();
            }
            Proc*& slot = raw->kind == ProcKind::PropGet   ? prop->get
                          : raw->kind == ProcKind::PropLet ? prop->let
                                                           : prop->set;
            if (slot) Fail(eRedefined);
            slot = raw;
        }
        cls->procs.push_back(std::move(proc));
    } else {
        for (auto& q : piece_->procs)
            if (SameName(q->name, proc->name)) Fail(eRedefined);
        piece_->procs.push_back(std::move(proc));
    }
}

void Parser::ClassDecl() {
    Next();
    auto cls = std::make_unique<ClassDef>();
    cls->name = DeclName();
    EndOfStatement();
    while (true) {
        SkipNewlines();
        if (At(Tok::End)) Fail(eExpectedClass);
        if (Is(Kw::End)) {
            Next();
            Expect(Kw::Class, eExpectedClass);
            EndOfStatement();
            break;
        }
        bool isPublic = true, isDefault = false, hadScope = false;
        if (Is(Kw::Public) || Is(Kw::Private)) {
            isPublic = Is(Kw::Public);
            hadScope = true;
            Next();
            if (Is(Kw::Default)) {
                if (!isPublic) Fail(eDefaultPublic);
                isDefault = true;
                Next();
            }
        } else if (Is(Kw::Default)) {
            Fail(eDefaultPublic);
        }
        if (Is(Kw::Sub) || Is(Kw::Function) || Is(Kw::Property)) {
            Procedure(cls.get(), isPublic, isDefault);
            continue;
        }
        if (isDefault) Fail(eDefaultPlace);
        if (Is(Kw::Dim)) {
            if (hadScope) Fail(eExpectedIdent);
            Next();
        } else if (!hadScope) {
            Fail(eExpectedStmt);
        }
        // Fields: name, name(bounds), ...
        while (true) {
            ClassField f;
            f.isPublic = isPublic;
            f.name = DeclName();
            if (cls->FieldIndex(f.name) >= 0 || cls->Method(f.name) || cls->Prop(f.name))
                Fail(eRedefined);
            if (IsOp("(")) {
                Next();
                f.isArray = true;
                while (!IsOp(")")) {
                    f.bounds.push_back(IntConstant());
                    if (IsOp(","))
                        Next();
                    else if (!IsOp(")"))
                        Fail(eExpectedRParen);
                }
                Next();
            }
            cls->fields.push_back(std::move(f));
            if (!IsOp(",")) break;
            Next();
        }
        EndOfStatement();
    }
    for (auto& c : piece_->classes)
        if (SameName(c->name, cls->name)) Fail(eRedefined);
    piece_->classes.push_back(std::move(cls));
}

int32_t Parser::IntConstant() {
    bool neg = false;
    if (IsOp("-")) {
        neg = true;
        Next();
    }
    if (!At(Tok::Int) || Cur().intType == Type::Double) Fail(eExpectedInt);
    double v = Cur().num;
    Next();
    return int32_t(neg ? -v : v);
}

void Parser::Statement(Block& out, bool inlineIf) {
    Nest nest(*this);
    const Token& s = Cur();
    int line = s.line, col = s.col;
    if (s.kind == Tok::Ident) {
        switch (s.kw) {
        case Kw::Dim:
            out.push_back(DimList(s, true));
            break;
        case Kw::ReDim:
            out.push_back(ReDimStmt());
            break;
        case Kw::Const:
            out.push_back(ConstStmt());
            break;
        case Kw::Erase:
            out.push_back(EraseStmt());
            break;
        case Kw::If:
            out.push_back(IfStmt());
            break;
        case Kw::Select:
            out.push_back(SelectStmt());
            break;
        case Kw::For:
            out.push_back(ForStmt());
            break;
        case Kw::Do:
            out.push_back(DoStmt());
            break;
        case Kw::While:
            out.push_back(WhileStmt());
            break;
        case Kw::With:
            out.push_back(WithStmt());
            break;
        case Kw::Exit:
            out.push_back(ExitStmt());
            break;
        case Kw::On:
            out.push_back(OnErrorStmt());
            break;
        case Kw::Set:
        case Kw::Let: {
            StmtKind kind = s.kw == Kw::Set ? StmtKind::SetRef : StmtKind::Assign;
            Next();
            auto st = std::make_unique<Stmt>(kind, line, col);
            st->target = Chain(true);
            CheckTarget(*st->target);
            ExpectOp("=", eExpectedEq);
            st->value = Expression();
            out.push_back(std::move(st));
            break;
        }
        case Kw::Call: {
            Next();
            auto st = std::make_unique<Stmt>(StmtKind::Call, line, col);
            st->target = Chain(false);
            if (st->target->kind != ExprKind::Name && st->target->kind != ExprKind::Member &&
                st->target->kind != ExprKind::Index)
                Fail(eExpectedIdent);
            out.push_back(std::move(st));
            break;
        }
        case Kw::Stop: {
            Next();
            out.push_back(std::make_unique<Stmt>(StmtKind::Stop, line, col));
            break;
        }
        case Kw::Option:
            Fail(eExpectedStmt);
        case Kw::Sub:
        case Kw::Function:
        case Kw::Property:
            if (s.kw == Kw::Property &&
                !(Peek().kind == Tok::Ident &&
                  (Peek().kw == Kw::Get || Peek().kw == Kw::Let || Peek().kw == Kw::Set)))
                goto plain;
            Fail(eSyntax);
        case Kw::Class:
        case Kw::Public:
        case Kw::Private:
            Fail(eSyntax);
        case Kw::Next:
            Fail(eUnexpectedNext);
        case Kw::Loop:
            Fail(eLoopWithoutDo);
        case Kw::Me:
            goto plain;
        default:
            if (!SoftKeyword(s.kw)) Fail(eExpectedStmt);
        plain:
            out.push_back(SimpleStatement());
            break;
        }
    } else if (s.kind == Tok::Op && s.text == "." && !withSlots_.empty()) {
        out.push_back(SimpleStatement());
    } else {
        Fail(eExpectedStmt);
    }
    if (inlineIf)
        EndOfInline();
    else
        EndOfStatement();
}

void Parser::CheckTarget(const Expr& e) {
    if (e.kind != ExprKind::Name && e.kind != ExprKind::Member && e.kind != ExprKind::Index)
        FailAt(eExpectedIdent, Cur());
}

StmtP Parser::SimpleStatement() {
    int line = Cur().line, col = Cur().col;
    ExprP target = Chain(true);
    if (IsOp("=")) {
        CheckTarget(*target);
        Next();
        auto st = std::make_unique<Stmt>(StmtKind::Assign, line, col);
        st->target = std::move(target);
        st->value = Expression();
        return st;
    }
    if (target->kind != ExprKind::Name && target->kind != ExprKind::Member &&
        target->kind != ExprKind::Index)
        Fail(eExpectedStmt);
    auto st = std::make_unique<Stmt>(StmtKind::Call, line, col);
    if (AtEos() || Is(Kw::Else)) {
        // name(x) as a statement: one argument in parentheses, passed by value.
        if (target->hasArgs && target->kind != ExprKind::Index) {
            if (target->args.size() > 1) FailAt(eParensSub, Cur());
            if (target->args.size() == 1) {
                auto& a = target->args[0];
                if (a->kind == ExprKind::Missing) FailAt(eParensSub, Cur());
                auto paren = std::make_unique<Expr>(ExprKind::Paren, a->line, a->col);
                paren->obj = std::move(a);
                a = std::move(paren);
            }
        }
        st->target = std::move(target);
        return st;
    }
    if (target->hasArgs) Fail(eExpectedEos);
    // name arg, arg, ...
    target->hasArgs = false;
    while (true) {
        if (IsOp(",")) {
            target->args.push_back(
                std::make_unique<Expr>(ExprKind::Missing, Cur().line, Cur().col));
            Next();
            continue;
        }
        target->args.push_back(Expression());
        Deepen(*target, *target->args.back());
        if (IsOp(",")) {
            Next();
            if (AtEos() || Is(Kw::Else))
                target->args.push_back(
                    std::make_unique<Expr>(ExprKind::Missing, Cur().line, Cur().col));
            else
                continue;
        }
        break;
    }
    st->target = std::move(target);
    return st;
}

StmtP Parser::DimList(const Token& start, bool local) {
    (void)local;
    auto st = std::make_unique<Stmt>(StmtKind::Dim, start.line, start.col);
    if (Is(Kw::Dim)) Next();
    while (true) {
        DimItem d;
        d.line = Cur().line;
        d.col = Cur().col;
        d.name = DeclName();
        if (IsOp("(")) {
            Next();
            d.isArray = true;
            while (!IsOp(")")) {
                int l = Cur().line, c = Cur().col;
                auto e = std::make_unique<Expr>(ExprKind::Const, l, c);
                e->constant = Value(IntConstant());
                d.bounds.push_back(std::move(e));
                if (IsOp(","))
                    Next();
                else if (!IsOp(")"))
                    Fail(eExpectedRParen);
            }
            Next();
        }
        st->items.push_back(std::move(d));
        if (!IsOp(",")) break;
        Next();
    }
    return st;
}

StmtP Parser::ReDimStmt() {
    auto st = std::make_unique<Stmt>(StmtKind::ReDim, Cur().line, Cur().col);
    Next();
    if (Is(Kw::Preserve)) {
        st->preserve = true;
        Next();
    }
    while (true) {
        DimItem d;
        d.line = Cur().line;
        d.col = Cur().col;
        d.name = DeclName();
        d.target = std::make_unique<Expr>(ExprKind::Name, d.line, d.col);
        d.target->name = d.name;
        ExpectOp("(", eExpectedLParen);
        while (true) {
            d.bounds.push_back(Expression());
            if (IsOp(",")) {
                Next();
                continue;
            }
            break;
        }
        ExpectOp(")", eExpectedRParen);
        st->items.push_back(std::move(d));
        if (!IsOp(",")) break;
        Next();
    }
    return st;
}

StmtP Parser::ConstStmt() {
    auto st = std::make_unique<Stmt>(StmtKind::Const, Cur().line, Cur().col);
    Next();
    while (true) {
        DimItem d;
        d.line = Cur().line;
        d.col = Cur().col;
        d.name = DeclName();
        ExpectOp("=", eExpectedEq);
        d.value = ConstValue();
        st->items.push_back(std::move(d));
        if (!IsOp(",")) break;
        Next();
    }
    return st;
}

StmtP Parser::EraseStmt() {
    auto st = std::make_unique<Stmt>(StmtKind::Erase, Cur().line, Cur().col);
    Next();
    DimItem d;
    d.line = Cur().line;
    d.col = Cur().col;
    d.name = DeclName();
    d.target = std::make_unique<Expr>(ExprKind::Name, d.line, d.col);
    d.target->name = d.name;
    st->items.push_back(std::move(d));
    return st;
}

StmtP Parser::ExitStmt() {
    auto st = std::make_unique<Stmt>(StmtKind::Exit, Cur().line, Cur().col);
    Next();
    if (Is(Kw::Do)) {
        if (doDepth_ == 0) Fail(eInvalidExit);
        st->exit = ExitKind::Do;
    } else if (Is(Kw::For)) {
        if (forDepth_ == 0) Fail(eInvalidExit);
        st->exit = ExitKind::For;
    } else if (Is(Kw::Sub)) {
        if (proc_->kind != ProcKind::Sub || proc_ == piece_->top.get()) Fail(eInvalidExit);
        st->exit = ExitKind::Sub;
    } else if (Is(Kw::Function)) {
        if (proc_->kind != ProcKind::Function) Fail(eInvalidExit);
        st->exit = ExitKind::Function;
    } else if (Is(Kw::Property)) {
        if (proc_->kind != ProcKind::PropGet && proc_->kind != ProcKind::PropLet &&
            proc_->kind != ProcKind::PropSet)
            Fail(eInvalidExit);
        st->exit = ExitKind::Property;
    } else {
        Fail(eSyntax);
    }
    Next();
    return st;
}

StmtP Parser::OnErrorStmt() {
    auto st = std::make_unique<Stmt>(StmtKind::OnError, Cur().line, Cur().col);
    Next();
    Expect(Kw::Error, eSyntax);
    if (Is(Kw::Resume)) {
        Next();
        Expect(Kw::Next, eSyntax);
        st->resumeNext = true;
    } else if (Is(Kw::GoTo)) {
        Next();
        if (!At(Tok::Int) || Cur().num != 0) Fail(eSyntax);
        Next();
    } else {
        Fail(eSyntax);
    }
    return st;
}

Block Parser::BlockUntil(std::initializer_list<Kw> stops) {
    Block b;
    while (true) {
        SkipNewlines();
        if (At(Tok::End)) return b;
        if (Cur().kind == Tok::Ident) {
            Kw k = Cur().kw;
            for (Kw s : stops)
                if (k == s) return b;
        }
        Statement(b, false);
    }
}

void Parser::ExpectEnd(Kw what, int err) {
    if (!Is(Kw::End)) Fail(err);
    Next();
    if (!Is(what)) Fail(err);
    Next();
}

StmtP Parser::IfStmt() {
    auto st = std::make_unique<Stmt>(StmtKind::If, Cur().line, Cur().col);
    Next();
    IfArm first;
    first.cond = Expression();
    Expect(Kw::Then, eExpectedThen);
    if (!At(Tok::Newline) || Cur().text == ":") {
        if (At(Tok::Newline)) Fail(eExpectedStmt);
        // One line: If c Then s1: s2 Else s3: s4
        InlineStatements(first.body);
        st->arms.push_back(std::move(first));
        if (Is(Kw::Else)) {
            Next();
            IfArm other;
            InlineStatements(other.body);
            st->arms.push_back(std::move(other));
        }
        if (Is(Kw::End) && Peek().kind == Tok::Ident && Peek().kw == Kw::If) {
            Next();
            Next();
        }
        return st;
    }
    Next();
    first.body = BlockUntil({Kw::ElseIf, Kw::Else, Kw::End});
    st->arms.push_back(std::move(first));
    while (Is(Kw::ElseIf)) {
        Next();
        IfArm arm;
        arm.cond = Expression();
        Expect(Kw::Then, eExpectedThen);
        if (!AtEos()) {
            // ElseIf c Then statement on the same line
            InlineStatements(arm.body);
            if (!AtEos()) Fail(eExpectedEos);
            Block more = BlockUntil({Kw::ElseIf, Kw::Else, Kw::End});
            for (auto& m : more) arm.body.push_back(std::move(m));
        } else {
            EndOfStatement();
            arm.body = BlockUntil({Kw::ElseIf, Kw::Else, Kw::End});
        }
        st->arms.push_back(std::move(arm));
    }
    if (Is(Kw::Else)) {
        Next();
        IfArm arm;
        if (!AtEos()) InlineStatements(arm.body);
        Block more = BlockUntil({Kw::End});
        for (auto& m : more) arm.body.push_back(std::move(m));
        st->arms.push_back(std::move(arm));
    }
    if (At(Tok::End)) Fail(eExpectedEnd);
    ExpectEnd(Kw::If, eExpectedIf);
    return st;
}

void Parser::InlineStatements(Block& out) {
    while (true) {
        if (AtEos() || Is(Kw::Else)) {
            if (At(Tok::Newline) && Cur().text == ":") {
                Next();
                continue;
            }
            return;
        }
        if (Is(Kw::End) && Peek().kind == Tok::Ident && Peek().kw == Kw::If) return;
        Statement(out, true);
    }
}

StmtP Parser::SelectStmt() {
    auto st = std::make_unique<Stmt>(StmtKind::Select, Cur().line, Cur().col);
    Next();
    Expect(Kw::Case, eExpectedCase);
    st->value = Expression();
    EndOfStatement();
    SkipNewlines();
    bool sawElse = false;
    while (Is(Kw::Case)) {
        if (sawElse) Fail(eExpectedEnd);
        Next();
        CaseArm arm;
        if (Is(Kw::Else)) {
            Next();
            arm.isElse = true;
            sawElse = true;
        } else {
            while (true) {
                arm.values.push_back(Expression());
                if (!IsOp(",")) break;
                Next();
            }
        }
        if (At(Tok::Newline))
            Next();
        else if (!At(Tok::End))
            Fail(eExpectedEos);
        arm.body = BlockUntil({Kw::Case, Kw::End});
        st->cases.push_back(std::move(arm));
    }
    if (!Is(Kw::End)) Fail(eExpectedEnd);
    ExpectEnd(Kw::Select, eExpectedSelect);
    return st;
}

StmtP Parser::ForStmt() {
    int line = Cur().line, col = Cur().col;
    Next();
    if (Is(Kw::Each)) {
        Next();
        auto st = std::make_unique<Stmt>(StmtKind::ForEach, line, col);
        st->target = LoopVar();
        Expect(Kw::In, eExpectedIn);
        st->value = Expression();
        EndOfStatement();
        ++forDepth_;
        st->body = BlockUntil({Kw::Next});
        --forDepth_;
        NextWord();
        return st;
    }
    auto st = std::make_unique<Stmt>(StmtKind::For, line, col);
    st->target = LoopVar();
    ExpectOp("=", eExpectedEq);
    st->from = Expression();
    Expect(Kw::To, eExpectedTo);
    st->to = Expression();
    if (Is(Kw::Step)) {
        Next();
        st->step = Expression();
    }
    EndOfStatement();
    ++forDepth_;
    st->body = BlockUntil({Kw::Next});
    --forDepth_;
    NextWord();
    return st;
}

ExprP Parser::LoopVar() {
    if (!At(Tok::Ident) || !SoftKeyword(Cur().kw)) Fail(eExpectedIdent);
    auto e = std::make_unique<Expr>(ExprKind::Name, Cur().line, Cur().col);
    e->name = Cur().text;
    Next();
    return e;
}

void Parser::NextWord() {
    if (!Is(Kw::Next)) Fail(eExpectedNext);
    Next();
    if (At(Tok::Ident) && SoftKeyword(Cur().kw)) Next();
}

StmtP Parser::DoStmt() {
    auto st = std::make_unique<Stmt>(StmtKind::Do, Cur().line, Cur().col);
    Next();
    if (Is(Kw::While) || Is(Kw::Until)) {
        st->until = Is(Kw::Until);
        Next();
        st->value = Expression();
    }
    EndOfStatement();
    ++doDepth_;
    st->body = BlockUntil({Kw::Loop});
    --doDepth_;
    if (!Is(Kw::Loop)) Fail(eExpectedLoop);
    Next();
    if (Is(Kw::While) || Is(Kw::Until)) {
        if (st->value) Fail(eExpectedEos);
        st->until = Is(Kw::Until);
        st->condAtEnd = true;
        Next();
        st->value = Expression();
    }
    return st;
}

StmtP Parser::WhileStmt() {
    auto st = std::make_unique<Stmt>(StmtKind::While, Cur().line, Cur().col);
    Next();
    st->value = Expression();
    EndOfStatement();
    st->body = BlockUntil({Kw::Wend});
    if (!Is(Kw::Wend)) Fail(eExpectedWend);
    Next();
    return st;
}

StmtP Parser::WithStmt() {
    auto st = std::make_unique<Stmt>(StmtKind::With, Cur().line, Cur().col);
    Next();
    st->value = Expression();
    EndOfStatement();
    st->slot = NewTemp();
    withSlots_.push_back(st->slot);
    st->body = BlockUntil({Kw::End});
    withSlots_.pop_back();
    if (!Is(Kw::End)) Fail(eExpectedEnd);
    ExpectEnd(Kw::With, eExpectedWith);
    return st;
}

int Parser::NewTemp() {
    proc_->slotNames.push_back("");
    return proc_->paramBase++;
}

} // namespace vbs::parse

namespace vbs {

namespace {
// The tokens count as held until the parse is done with them.
std::vector<Token> Tokens(std::string_view text, bool utf8, Held& held) {
    std::vector<Token> toks;
    try {
        toks = Lex(text, &held);
    } catch (const LexError& e) {
        throw CompileError{e.number, e.line, e.col};
    }
    for (Token& t : toks) t.utf8 = utf8 && t.kind == Tok::Str;
    return toks;
}
} // namespace

std::unique_ptr<Piece> ParseProgram(std::string_view text, bool insideClass, bool utf8) {
    Held tokens;
    return parse::Parser(Tokens(text, utf8, tokens), insideClass).Program();
}

ExprP ParseExpression(std::string_view text, bool utf8) {
    Held tokens;
    return parse::Parser(Tokens(text, utf8, tokens)).ExpressionOnly();
}

} // namespace vbs
