// The parser, second half: expressions by precedence, and the call and member chains.
#include "parser_impl.h"

#include "text/codepage.h"

namespace vbs::parse {

ExprP Parser::ExpressionOnly() {
    SkipNewlines();
    ExprP e = Expression();
    SkipNewlines();
    if (!At(Tok::End)) Fail(eExpectedEos);
    return e;
}

ExprP Parser::ConstValue() {
    int line = Cur().line, col = Cur().col;
    if (IsOp("(")) {
        Next();
        Nest nest(*this);
        ExprP e = ConstValue();
        ExpectOp(")", eExpectedRParen);
        return e;
    }
    if (IsOp("-") || IsOp("+")) {
        bool neg = IsOp("-");
        Next();
        Nest nest(*this);
        ExprP inner = ConstValue();
        auto e = std::make_unique<Expr>(ExprKind::Unary, line, col);
        e->op = neg ? Op::Neg : Op::Plus;
        e->obj = std::move(inner);
        return e;
    }
    if (At(Tok::Int) || At(Tok::Float) || At(Tok::Str) || At(Tok::DateLit) || Is(Kw::True) ||
        Is(Kw::False) || Is(Kw::Empty) || Is(Kw::Null) || Is(Kw::Nothing))
        return Primary();
    if (At(Tok::Ident) && SoftKeyword(Cur().kw)) {
        auto e = std::make_unique<Expr>(ExprKind::Name, line, col);
        e->name = Cur().text;
        Next();
        return e;
    }
    Fail(eExpectedLiteral);
}

ExprP Parser::Bin(Op op, ExprP l, ExprP r, const Token& at) {
    auto e = std::make_unique<Expr>(ExprKind::Binary, at.line, at.col);
    e->op = op;
    Deepen(*e, *l);
    Deepen(*e, *r);
    e->obj = std::move(l);
    e->rhs = std::move(r);
    return e;
}

ExprP Parser::Expression() {
    Nest nest(*this);
    return ImpExpr();
}

ExprP Parser::ImpExpr() {
    ExprP l = EqvExpr();
    while (Is(Kw::Imp)) {
        Token at = Cur();
        Next();
        l = Bin(Op::Imp, std::move(l), EqvExpr(), at);
    }
    return l;
}

ExprP Parser::EqvExpr() {
    ExprP l = XorExpr();
    while (Is(Kw::Eqv)) {
        Token at = Cur();
        Next();
        l = Bin(Op::Eqv, std::move(l), XorExpr(), at);
    }
    return l;
}

ExprP Parser::XorExpr() {
    ExprP l = OrExpr();
    while (Is(Kw::Xor)) {
        Token at = Cur();
        Next();
        l = Bin(Op::Xor, std::move(l), OrExpr(), at);
    }
    return l;
}

ExprP Parser::OrExpr() {
    ExprP l = AndExpr();
    while (Is(Kw::Or)) {
        Token at = Cur();
        Next();
        l = Bin(Op::Or, std::move(l), AndExpr(), at);
    }
    return l;
}

ExprP Parser::AndExpr() {
    ExprP l = NotExpr();
    while (Is(Kw::And)) {
        Token at = Cur();
        Next();
        l = Bin(Op::And, std::move(l), NotExpr(), at);
    }
    return l;
}

ExprP Parser::NotExpr() {
    if (Is(Kw::Not)) {
        auto e = std::make_unique<Expr>(ExprKind::Unary, Cur().line, Cur().col);
        Next();
        e->op = Op::Not;
        Nest nest(*this);
        e->obj = NotExpr();
        Deepen(*e, *e->obj);
        return e;
    }
    return CompareExpr();
}

ExprP Parser::CompareExpr() {
    ExprP l = ConcatExpr();
    while (true) {
        Op op = Op::None;
        if (Cur().kind == Tok::Op) {
            const std::string& t = Cur().text;
            if (t == "=")
                op = Op::Eq;
            else if (t == "<>")
                op = Op::Ne;
            else if (t == "<")
                op = Op::Lt;
            else if (t == ">")
                op = Op::Gt;
            else if (t == "<=")
                op = Op::Le;
            else if (t == ">=")
                op = Op::Ge;
        } else if (Is(Kw::Is)) {
            op = Op::Is;
        }
        if (op == Op::None) return l;
        Token at = Cur();
        Next();
        // "=<" and "=>" are accepted as "<=" and ">=".
        if (op == Op::Eq && IsOp("<")) {
            op = Op::Le;
            Next();
        } else if (op == Op::Eq && IsOp(">")) {
            op = Op::Ge;
            Next();
        }
        l = Bin(op, std::move(l), ConcatExpr(), at);
    }
}

ExprP Parser::ConcatExpr() {
    ExprP l = AddExpr();
    while (IsOp("&")) {
        Token at = Cur();
        Next();
        l = Bin(Op::Cat, std::move(l), AddExpr(), at);
    }
    return l;
}

ExprP Parser::AddExpr() {
    ExprP l = ModExpr();
    while (IsOp("+") || IsOp("-")) {
        Token at = Cur();
        Op op = IsOp("+") ? Op::Add : Op::Sub;
        Next();
        l = Bin(op, std::move(l), ModExpr(), at);
    }
    return l;
}

ExprP Parser::ModExpr() {
    ExprP l = IntDivExpr();
    while (Is(Kw::Mod)) {
        Token at = Cur();
        Next();
        l = Bin(Op::Mod, std::move(l), IntDivExpr(), at);
    }
    return l;
}

ExprP Parser::IntDivExpr() {
    ExprP l = MulExpr();
    while (IsOp("\\")) {
        Token at = Cur();
        Next();
        l = Bin(Op::IntDiv, std::move(l), MulExpr(), at);
    }
    return l;
}

ExprP Parser::MulExpr() {
    ExprP l = UnaryExpr();
    while (IsOp("*") || IsOp("/")) {
        Token at = Cur();
        Op op = IsOp("*") ? Op::Mul : Op::Div;
        Next();
        l = Bin(op, std::move(l), UnaryExpr(), at);
    }
    return l;
}

ExprP Parser::UnaryExpr() {
    if (IsOp("-") || IsOp("+")) {
        auto e = std::make_unique<Expr>(ExprKind::Unary, Cur().line, Cur().col);
        e->op = IsOp("-") ? Op::Neg : Op::Plus;
        Next();
        Nest nest(*this);
        e->obj = UnaryExpr();
        Deepen(*e, *e->obj);
        return e;
    }
    if (Is(Kw::Not)) return NotExpr();
    return PowExpr();
}

ExprP Parser::PowExpr() {
    ExprP l = Chain(false);
    while (IsOp("^")) {
        Token at = Cur();
        Next();
        l = Bin(Op::Pow, std::move(l), PowOperand(), at);
    }
    return l;
}

ExprP Parser::PowOperand() {
    if (IsOp("-") || IsOp("+")) {
        auto e = std::make_unique<Expr>(ExprKind::Unary, Cur().line, Cur().col);
        e->op = IsOp("-") ? Op::Neg : Op::Plus;
        Next();
        Nest nest(*this);
        e->obj = PowOperand();
        Deepen(*e, *e->obj);
        return e;
    }
    return Chain(false);
}

size_t Parser::MatchingParen() const {
    int depth = 0;
    for (size_t i = p_; i < t_.size(); ++i) {
        const Token& t = t_[i];
        if (t.kind == Tok::Newline || t.kind == Tok::End) return 0;
        if (t.kind != Tok::Op) continue;
        if (t.text == "(")
            ++depth;
        else if (t.text == ")" && --depth == 0)
            return i;
    }
    return 0;
}

bool Parser::GroupBelongsToName() const {
    size_t close = MatchingParen();
    if (!close) return true;
    const Token& after = t_[std::min(close + 1, t_.size() - 1)];
    if (after.kind == Tok::Newline || after.kind == Tok::End) return true;
    if (after.kind == Tok::Ident && after.kw == Kw::Else) return true;
    if (after.kind == Tok::Op && (after.text == "=" || after.text == "(")) return true;
    // name (x).y: the member of the call's result when an assignment follows (f(1).y = 2), else
    // an argument that starts with a parenthesised object (WScript.Echo (New Cfg).Size).
    if (after.kind == Tok::Op && after.text == ".")
        return !t_[p_].afterBlank || AssignmentFollows(close + 1);
    return false;
}

bool Parser::AssignmentFollows(size_t from) const {
    int depth = 0;
    for (size_t i = from; i < t_.size(); ++i) {
        const Token& t = t_[i];
        if (t.kind == Tok::Newline || t.kind == Tok::End) return false;
        if (t.kind == Tok::Ident && t.kw == Kw::Else) return false;
        if (t.kind != Tok::Op) continue;
        if (t.text == "(")
            ++depth;
        else if (t.text == ")")
            --depth;
        else if (depth == 0 && t.text == "=")
            return true;
    }
    return false;
}

void Parser::ArgList(Expr& e) {
    Next(); // "("
    e.hasArgs = true;
    if (IsOp(")")) {
        Next();
        return;
    }
    while (true) {
        if (IsOp(",")) {
            e.args.push_back(std::make_unique<Expr>(ExprKind::Missing, Cur().line, Cur().col));
            Next();
            if (IsOp(")")) {
                e.args.push_back(std::make_unique<Expr>(ExprKind::Missing, Cur().line, Cur().col));
                break;
            }
            continue;
        }
        e.args.push_back(Expression());
        Deepen(e, *e.args.back());
        if (IsOp(",")) {
            Next();
            if (IsOp(")")) {
                e.args.push_back(std::make_unique<Expr>(ExprKind::Missing, Cur().line, Cur().col));
                break;
            }
            continue;
        }
        break;
    }
    ExpectOp(")", eExpectedRParen);
}

ExprP Parser::Chain(bool statement) {
    ExprP e = Primary();
    bool first = true;
    while (true) {
        if (IsOp("(") && (e->kind == ExprKind::Name || e->kind == ExprKind::Member ||
                          e->kind == ExprKind::Index)) {
            if (statement && first && !GroupBelongsToName()) return e;
            if (e->hasArgs) {
                auto idx = std::make_unique<Expr>(ExprKind::Index, Cur().line, Cur().col);
                Deepen(*idx, *e);
                idx->obj = std::move(e);
                e = std::move(idx);
            }
            ArgList(*e);
            continue;
        }
        if (IsOp(".") && !Cur().afterBlank &&
            (e->kind == ExprKind::Name || e->kind == ExprKind::Member ||
             e->kind == ExprKind::Index || e->kind == ExprKind::Me ||
             e->kind == ExprKind::WithObj || e->kind == ExprKind::Paren)) {
            Next();
            auto m = std::make_unique<Expr>(ExprKind::Member, Cur().line, Cur().col);
            m->name = MemberName();
            Deepen(*m, *e);
            m->obj = std::move(e);
            e = std::move(m);
            first = false;
            // obj.m (x) as a statement: the same question as for a bare name.
            if (statement && IsOp("(") && !GroupBelongsToName()) return e;
            continue;
        }
        return e;
    }
}

ExprP Parser::Primary() {
    const Token& t = Cur();
    auto e = std::make_unique<Expr>(ExprKind::Const, t.line, t.col);
    switch (t.kind) {
    case Tok::Int:
        e->literal = true;
        if (t.intType == Type::Integer)
            e->constant = Value::Integer(int16_t(t.num));
        else if (t.intType == Type::Long)
            e->constant = Value::Long(int32_t(t.num));
        else
            e->constant = Value::Double(t.num);
        Next();
        return e;
    case Tok::Float:
        e->literal = true;
        e->constant = Value::Double(t.num);
        Next();
        return e;
    case Tok::Str:
        e->literal = true;
        e->constant = t.utf8 ? Value(text::Utf8ToUtf16(t.text)) : Value(t.text);
        Next();
        return e;
    case Tok::DateLit:
        e->literal = true;
        e->constant = Value::Date(t.num);
        Next();
        return e;
    case Tok::Op:
        if (t.text == "(") {
            Next();
            auto p = std::make_unique<Expr>(ExprKind::Paren, t.line, t.col);
            p->obj = Expression();
            Deepen(*p, *p->obj);
            ExpectOp(")", eExpectedRParen);
            return p;
        }
        if (t.text == "." && !withSlots_.empty()) {
            Next();
            auto w = std::make_unique<Expr>(ExprKind::WithObj, t.line, t.col);
            w->slot = withSlots_.back();
            auto m = std::make_unique<Expr>(ExprKind::Member, Cur().line, Cur().col);
            m->name = MemberName();
            m->obj = std::move(w);
            return m;
        }
        Fail(eExpectedExpr);
    case Tok::Ident:
        switch (t.kw) {
        case Kw::True:
            e->literal = true;
            e->constant = Value::Bool(true);
            Next();
            return e;
        case Kw::False:
            e->literal = true;
            e->constant = Value::Bool(false);
            Next();
            return e;
        case Kw::Empty:
            e->constant = Value();
            Next();
            return e;
        case Kw::Null:
            e->constant = Value::Null();
            Next();
            return e;
        case Kw::Nothing:
            e->constant = Value::Nothing();
            Next();
            return e;
        case Kw::Me: {
            if (proc_ && !proc_->cls && !insideClass_)
                Fail(1037); // Eval text may run inside a class
            Next();
            return std::make_unique<Expr>(ExprKind::Me, t.line, t.col);
        }
        case Kw::New: {
            Next();
            auto n = std::make_unique<Expr>(ExprKind::New, t.line, t.col);
            n->name = DeclName();
            return n;
        }
        default:
            if (!SoftKeyword(t.kw)) Fail(eExpectedExpr);
            {
                auto n = std::make_unique<Expr>(ExprKind::Name, t.line, t.col);
                n->name = t.text;
                Next();
                return n;
            }
        }
    default:
        Fail(eExpectedExpr);
    }
}

} // namespace vbs::parse
