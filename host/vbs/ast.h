// The syntax tree that the parser builds and the interpreter walks. Names are resolved once a
// procedure is parsed: locals to slots, class members to indexes; the rest at run time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vbs/held.h"
#include "vbs/value.h"

namespace vbs {

struct Expr;
struct Stmt;
struct Proc;
struct ClassDef;
struct Global;
struct Piece;
struct Builtin;
using ExprP = std::unique_ptr<Expr>;
using StmtP = std::unique_ptr<Stmt>;
using Block = std::vector<StmtP>;

enum class ExprKind : uint8_t {
    Const,  // constant
    Name,   // a plain name, maybe with (args): variable, array element, call
    Member, // obj.name, maybe with (args)
    Index,  // (args) applied to the result of another expression: f(1)(2)
    Me,
    New,   // New ClassName
    Unary, // op: '-', '+', 'N' (Not)
    Binary,
    Paren,   // (expr): passed by value
    Missing, // an omitted argument
    WithObj, // the object of the innermost With
};

enum class Op : uint8_t {
    None,
    Add,
    Sub,
    Mul,
    Div,
    IntDiv,
    Mod,
    Pow,
    Cat,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Is,
    And,
    Or,
    Xor,
    Eqv,
    Imp,
    Neg,
    Plus,
    Not,
};

// What an Unresolved name turned out to be when it was first run.
enum class Binding : uint8_t {
    Unknown,  // not looked up yet (or the globals changed since)
    Global,   // Expr::global
    Builtin,  // Expr::builtin
    Constant, // a named constant (vbCrLf)
    Unbound,  // none of these: an implicit variable, or a member of a global item
};

// Where a Name lives, as far as the parser can tell.
enum class Scope : uint8_t {
    Unresolved, // global, builtin, named item, or an implicit local: decided at run time
    Local,      // slot of the procedure's frame
    Field,      // field of the class (Me) by index
    ClassProc,  // method or property of the class (Me)
};

struct Expr {
    ExprKind kind;
    Op op = Op::None;
    int line = 0, col = 0;
    Value constant;          // Const
    bool literal = false;    // Const from a literal in the text (comparison rules differ)
    std::string name;        // Name, Member, New
    ExprP obj;               // Member base, Unary operand, Binary left, Index base, Paren
    ExprP rhs;               // Binary right
    std::vector<ExprP> args; // Name/Member/Index arguments
    bool hasArgs = false;    // written with (...) (maybe empty)
    int depth = 1;           // height of the tree below (bounded by the parser)

    Scope scope = Scope::Unresolved;
    int slot = -1;   // Local slot, Field index, implicit-local slot when Unresolved
    std::string key; // Name: the upper-case name, for the global table

    // Run-time resolution of an Unresolved name, valid while no global is added.
    mutable Binding binding = Binding::Unknown;
    mutable uint32_t gen = 0;
    mutable Global* global = nullptr;
    mutable const Builtin* builtin = nullptr;

    // Each node counts as held (vbs::Held) while it lives: compiling a huge text stops at
    // the budget instead of growing past it.
    Expr(ExprKind k, int l, int c) : kind(k), line(l), col(c) { Held::Take(sizeof(Expr)); }
    ~Expr() { Held::Give(sizeof(Expr)); }
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;
};

enum class StmtKind : uint8_t {
    Assign, // target = value
    SetRef, // Set target = value
    Call,   // target is the call expression
    If,
    Select,
    For,
    ForEach,
    Do,
    While,
    With,
    Dim, // also Public/Private at script level
    ReDim,
    Const,
    Erase,
    Exit,
    OnError,
    Stop,
    Nop,
};

enum class ExitKind : uint8_t { Do, For, Sub, Function, Property };

struct IfArm {
    ExprP cond; // null for Else
    Block body;
};

struct CaseArm {
    std::vector<ExprP> values; // empty for Case Else
    bool isElse = false;
    Block body;
};

struct DimItem {
    std::string name;
    int line = 0, col = 0;
    Scope scope = Scope::Unresolved;
    int slot = -1;
    bool isArray = false;      // with (...)
    std::vector<ExprP> bounds; // empty with isArray: a dynamic array
    ExprP value;               // Const
    ExprP target;              // ReDim: the name being resized (a Name expression)
};

struct Stmt {
    StmtKind kind;
    int line = 0, col = 0;
    ExprP target, value;
    ExprP from, to, step;       // For
    std::vector<IfArm> arms;    // If
    std::vector<CaseArm> cases; // Select
    Block body;
    std::vector<DimItem> items; // Dim, ReDim, Const, Erase
    bool preserve = false;      // ReDim Preserve
    bool resumeNext = false;    // On Error Resume Next (else On Error GoTo 0)
    bool until = false;         // Do Until, Loop Until: the loop ends when the condition holds
    bool condAtEnd = false;     // Do ... Loop cond
    ExitKind exit = ExitKind::Sub;
    int slot = -1; // With: the slot that holds the object (-1 at script level)

    Stmt(StmtKind k, int l, int c) : kind(k), line(l), col(c) { Held::Take(sizeof(Stmt)); }
    ~Stmt() { Held::Give(sizeof(Stmt)); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
};

enum class ProcKind : uint8_t { Sub, Function, PropGet, PropLet, PropSet };

struct Param {
    std::string name;
    bool byVal = false;
    bool isArray = false; // name()
};

struct Proc {
    std::string name;
    ProcKind kind = ProcKind::Sub;
    std::vector<Param> params;
    Block body;
    int nslots = 0;    // temporaries, then params, the return value and locals
    int paramBase = 0; // slot of the first parameter (the number of temporaries)
    int retSlot = -1;  // Function and Property Get
    std::vector<std::string> slotNames;
    int declaredEnd = 0; // slots from here on are undeclared names, locals only if no global
    bool isPublic = true;
    bool isDefault = false;
    ClassDef* cls = nullptr;
    Piece* piece = nullptr;
    int line = 0;

    Proc() { Held::Take(sizeof(Proc)); }
    ~Proc() { Held::Give(sizeof(Proc)); }
    Proc(const Proc&) = delete;
    Proc& operator=(const Proc&) = delete;
};

struct ClassField {
    std::string name;
    bool isPublic = true;
    bool isArray = false;
    std::vector<int32_t> bounds; // fixed array
};

struct ClassProp {
    std::string name;
    Proc* get = nullptr;
    Proc* let = nullptr;
    Proc* set = nullptr;
};

struct ClassDef {
    std::string name;
    std::vector<ClassField> fields;
    std::vector<std::unique_ptr<Proc>> procs;
    std::vector<Proc*> methods; // Subs and Functions
    std::vector<ClassProp> props;
    Proc* init = nullptr;
    Proc* term = nullptr;
    std::string defaultName; // "" when none
    int FieldIndex(const std::string& n) const;
    Proc* Method(const std::string& n) const;
    const ClassProp* Prop(const std::string& n) const;
};

// One piece of code given to the engine: its text (for error lines) and what it defined.
struct Piece {
    std::string sourceName;
    int firstLine = 1;
    std::vector<std::string> lines;
    Held linesHeld; // what the lines take
    bool optionExplicit = false;
    std::unique_ptr<Proc> top; // the top-level statements, run once
    std::vector<std::unique_ptr<Proc>> procs;
    std::vector<std::unique_ptr<ClassDef>> classes;
};

} // namespace vbs
