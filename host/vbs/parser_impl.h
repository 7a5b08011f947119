// The parser's inner class, shared by its two halves: parse_stmt.cpp (programs, procedures,
// classes, statements) and parse_expr.cpp (expressions).
#pragma once

#include <algorithm>

#include "ast.h"
#include "lexer.h"
#include "parser.h"
#include "vbs/object.h"

namespace vbs::parse {

enum : int {
    eSyntax = 1002,
    eExpectedLParen = 1005,
    eExpectedRParen = 1006,
    eExpectedIdent = 1010,
    eExpectedEq = 1011,
    eExpectedIf = 1012,
    eExpectedTo = 1013,
    eExpectedEnd = 1014,
    eExpectedFunction = 1015,
    eExpectedSub = 1016,
    eExpectedThen = 1017,
    eExpectedWend = 1018,
    eExpectedLoop = 1019,
    eExpectedNext = 1020,
    eExpectedCase = 1021,
    eExpectedSelect = 1022,
    eExpectedExpr = 1023,
    eExpectedStmt = 1024,
    eExpectedEos = 1025,
    eExpectedInt = 1026,
    eExpectedWhileUntil = 1027,
    eExpectedWith = 1029,
    eInvalidExit = 1039,
    eRedefined = 1041,
    eParensSub = 1044,
    eExpectedLiteral = 1045,
    eExpectedIn = 1046,
    eExpectedClass = 1047,
    eExpectedPropKind = 1049,
    eExpectedProperty = 1050,
    eMultipleDefault = 1052,
    eUnexpectedNext = 1055,
    eDefaultPlace = 1056,
    eDefaultPublic = 1057,
    eDefaultGet = 1058,
    eLoopWithoutDo = 1038,
};

// Keywords that still name a variable or procedure in VBScript.
inline bool SoftKeyword(Kw k) {
    switch (k) {
    case Kw::None:
    case Kw::Default:
    case Kw::Error:
    case Kw::Explicit:
    case Kw::Get:
    case Kw::Property:
    case Kw::Step:
    case Kw::Preserve:
        return true;
    default:
        return false;
    }
}

// Nesting beyond these is refused (compile error 1001): the parser, the resolver, the
// interpreter and the tree's destruction all recurse over it.
constexpr int kMaxNesting = 200;
constexpr int kMaxDepth = 1000;

class Parser {
  public:
    explicit Parser(std::vector<Token> toks, bool insideClass = false)
        : t_(std::move(toks)), insideClass_(insideClass) {}

    std::unique_ptr<Piece> Program();

    ExprP ExpressionOnly();

  private:
    // --- tokens ---
    const Token& Cur() const { return t_[p_]; }
    const Token& Peek(size_t n = 1) const { return t_[std::min(p_ + n, t_.size() - 1)]; }
    void Next() {
        if (p_ + 1 < t_.size()) ++p_;
    }
    bool At(Tok k) const { return Cur().kind == k; }
    bool Is(Kw k) const { return Cur().kind == Tok::Ident && Cur().kw == k; }
    bool IsOp(const char* op) const { return Cur().kind == Tok::Op && Cur().text == op; }
    bool AtEos() const { return At(Tok::Newline) || At(Tok::End); }

    [[noreturn]] void Fail(int n) { throw CompileError{n, Cur().line, Cur().col}; }

    struct Nest {
        Parser& p;
        explicit Nest(Parser& parser) : p(parser) {
            if (++p.nest_ > kMaxNesting) p.Fail(1001);
        }
        ~Nest() { --p.nest_; }
    };

    void Deepen(Expr& parent, const Expr& child) {
        if (child.depth + 1 > parent.depth) parent.depth = child.depth + 1;
        if (parent.depth > kMaxDepth) Fail(1001);
    }
    [[noreturn]] void FailAt(int n, const Token& t) { throw CompileError{n, t.line, t.col}; }

    void Expect(Kw k, int err) {
        if (!Is(k)) Fail(err);
        Next();
    }
    void ExpectOp(const char* op, int err) {
        if (!IsOp(op)) Fail(err);
        Next();
    }
    void SkipNewlines() {
        while (At(Tok::Newline)) Next();
    }
    void EndOfStatement() {
        if (!AtEos()) Fail(eExpectedEos);
        if (At(Tok::Newline)) Next();
    }
    // The end of a statement inside a one-line If: leaves Else and the line end for the caller.
    void EndOfInline() {
        if (At(Tok::Newline) && Cur().text == ":") {
            Next();
            return;
        }
        if (AtEos() || Is(Kw::Else)) return;
        Fail(eExpectedEos);
    }

    // A name being declared or defined.
    std::string DeclName() {
        if (!At(Tok::Ident) || !SoftKeyword(Cur().kw)) Fail(eExpectedIdent);
        std::string n = Cur().text;
        Next();
        return n;
    }
    // A member name after ".": any word, keywords included.
    std::string MemberName() {
        if (!At(Tok::Ident)) Fail(eExpectedIdent);
        std::string n = Cur().text;
        Next();
        return n;
    }

    // --- top level ---
    void TopLevel(Block& out);

    void Procedure(ClassDef* cls, bool isPublic, bool isDefault);

    void ClassDecl();

    int32_t IntConstant();

    // --- statements ---
    // Parses one statement (a whole block statement included) and its end.
    void Statement(Block& out, bool inlineIf);

    void CheckTarget(const Expr& e);

    // Assignment or procedure call, starting with a name or ".name".
    StmtP SimpleStatement();

    StmtP DimList(const Token& start, bool local);

    StmtP ReDimStmt();

    StmtP ConstStmt();

    // A literal, maybe signed or in parentheses, or another constant's name.
    ExprP ConstValue();

    StmtP EraseStmt();

    StmtP ExitStmt();

    StmtP OnErrorStmt();

    // Statements until one of the block's closing words.
    Block BlockUntil(std::initializer_list<Kw> stops);

    void ExpectEnd(Kw what, int err);

    StmtP IfStmt();

    void InlineStatements(Block& out);

    StmtP SelectStmt();

    StmtP ForStmt();

    ExprP LoopVar();

    void NextWord();

    StmtP DoStmt();

    StmtP WhileStmt();

    StmtP WithStmt();

    // Temporaries come first in a frame; named slots follow them (see ResolveProc).
    int NewTemp();

    // --- expressions ---
    ExprP Bin(Op op, ExprP l, ExprP r, const Token& at);

    ExprP Expression();

    ExprP ImpExpr();
    ExprP EqvExpr();
    ExprP XorExpr();
    ExprP OrExpr();
    ExprP AndExpr();
    ExprP NotExpr();
    ExprP CompareExpr();
    ExprP ConcatExpr();
    ExprP AddExpr();
    ExprP ModExpr();
    ExprP IntDivExpr();
    ExprP MulExpr();
    ExprP UnaryExpr();
    ExprP PowExpr();
    ExprP PowOperand();

    // The index of the ")" that closes the "(" at p_, or 0.
    size_t MatchingParen() const;

    // In a statement, "name (a) + 1, b" starts its arguments at the "(": the group belongs to
    // the name only when the statement ends, or goes on with "=", "(" or "." after it (a "."
    // after "name (" with a blank only when an assignment follows).
    bool GroupBelongsToName() const;
    // True when an "=" outside parentheses comes before the statement ends.
    bool AssignmentFollows(size_t from) const;

    void ArgList(Expr& e);

    // A primary with its ".member" and "(args)" suffixes.
    ExprP Chain(bool statement);

    ExprP Primary();

    std::vector<Token> t_;
    size_t p_ = 0;
    Piece* piece_ = nullptr;
    Proc* proc_ = nullptr;
    std::vector<int> withSlots_;
    int doDepth_ = 0, forDepth_ = 0;
    int nest_ = 0;
    bool insideClass_ = false;
};

} // namespace vbs::parse
