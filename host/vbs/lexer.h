// The lexer: source text to tokens, with the line and column of each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vbs/held.h"
#include "vbs/value.h"

namespace vbs {

enum class Tok : uint8_t {
    End,     // end of text
    Newline, // end of a statement: a line end, or ":" (text ":")
    Ident,   // also every keyword; Token::kw tells which
    Int,     // integer literal: num holds it, isLong/isDouble say its subtype
    Float,   // literal with a fraction or exponent
    Str,
    DateLit,
    Op, // text holds the operator: + - * / \ ^ & = <> < > <= >= ( ) , . and "."-after-blank
};

enum class Kw : uint8_t {
    None,
    And,
    As,
    ByRef,
    ByVal,
    Call,
    Case,
    Class,
    Const,
    Default,
    Dim,
    Do,
    Each,
    Else,
    ElseIf,
    Empty,
    End,
    Eqv,
    Erase,
    Error,
    Exit,
    Explicit,
    False,
    For,
    Function,
    Get,
    GoTo,
    If,
    Imp,
    In,
    Is,
    Let,
    Loop,
    Me,
    Mod,
    New,
    Next,
    Not,
    Nothing,
    Null,
    On,
    Option,
    Or,
    Preserve,
    Private,
    Property,
    Public,
    ReDim,
    Resume,
    Select,
    Set,
    Step,
    Stop,
    Sub,
    Then,
    To,
    True,
    Until,
    Wend,
    While,
    With,
    Xor,
};

struct Token {
    Tok kind = Tok::End;
    Kw kw = Kw::None;
    std::string text;           // identifier spelling, string contents, operator
    double num = 0;             // Int, Float, DateLit (an OLE date)
    Type intType = Type::Empty; // Int: Integer, Long, or Double when too large for a Long
    // "." or "(" preceded by a blank or at a line start: a With member; an argument in parentheses
    bool afterBlank = false;
    bool utf8 = false; // Str: the text is UTF-8 (text given to Execute), not code page 1252
    int line = 0, col = 0;
};

struct LexError {
    int number;
    int line, col;
};

// Tokens of the whole text; throws LexError (1032 invalid character, 1033 unterminated
// string, ...). Keywords that may also name members (after ".") keep kw set; the parser decides.
// With held, what the tokens take is counted there as they are made (error 7 past the budget).
std::vector<Token> Lex(std::string_view src, Held* held = nullptr);

// Keyword of an identifier (case-insensitive); Kw::None when none.
Kw KeywordOf(std::string_view s);

} // namespace vbs
