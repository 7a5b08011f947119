// The parser: tokens to a Piece (procedures, classes and top-level statements), names resolved.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ast.h"

namespace vbs {

struct CompileError {
    int number;
    int line, col; // line relative to the text, 1-based
};

// A program text: throws CompileError. The text is code page 1252, or UTF-8 with utf8 (the
// text that a script gives to Execute and Eval, which may hold any character).
// insideClass: the text runs within a class's procedure (Execute there), so Me is allowed.
std::unique_ptr<Piece> ParseProgram(std::string_view text, bool insideClass = false,
                                    bool utf8 = false);
// An expression alone (Eval): throws CompileError.
ExprP ParseExpression(std::string_view text, bool utf8 = false);

} // namespace vbs
