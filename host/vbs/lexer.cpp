// The lexer: source text to tokens.
#include "lexer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "vbs/object.h"
#include "vbs/rt/dates.h"
#include "vbs/rt/locale.h"

namespace vbs {

namespace {

struct KwName {
    const char* name;
    Kw kw;
};

const KwName kKeywords[] = {
    {"and", Kw::And},
    {"as", Kw::As},
    {"byref", Kw::ByRef},
    {"byval", Kw::ByVal},
    {"call", Kw::Call},
    {"case", Kw::Case},
    {"class", Kw::Class},
    {"const", Kw::Const},
    {"default", Kw::Default},
    {"dim", Kw::Dim},
    {"do", Kw::Do},
    {"each", Kw::Each},
    {"else", Kw::Else},
    {"elseif", Kw::ElseIf},
    {"empty", Kw::Empty},
    {"end", Kw::End},
    {"eqv", Kw::Eqv},
    {"erase", Kw::Erase},
    {"error", Kw::Error},
    {"exit", Kw::Exit},
    {"explicit", Kw::Explicit},
    {"false", Kw::False},
    {"for", Kw::For},
    {"function", Kw::Function},
    {"get", Kw::Get},
    {"goto", Kw::GoTo},
    {"if", Kw::If},
    {"imp", Kw::Imp},
    {"in", Kw::In},
    {"is", Kw::Is},
    {"let", Kw::Let},
    {"loop", Kw::Loop},
    {"me", Kw::Me},
    {"mod", Kw::Mod},
    {"new", Kw::New},
    {"next", Kw::Next},
    {"not", Kw::Not},
    {"nothing", Kw::Nothing},
    {"null", Kw::Null},
    {"on", Kw::On},
    {"option", Kw::Option},
    {"or", Kw::Or},
    {"preserve", Kw::Preserve},
    {"private", Kw::Private},
    {"property", Kw::Property},
    {"public", Kw::Public},
    {"redim", Kw::ReDim},
    {"resume", Kw::Resume},
    {"select", Kw::Select},
    {"set", Kw::Set},
    {"step", Kw::Step},
    {"stop", Kw::Stop},
    {"sub", Kw::Sub},
    {"then", Kw::Then},
    {"to", Kw::To},
    {"true", Kw::True},
    {"until", Kw::Until},
    {"wend", Kw::Wend},
    {"while", Kw::While},
    {"with", Kw::With},
    {"xor", Kw::Xor},
};

bool IsIdStart(unsigned char c) {
    return std::isalpha(c);
}
bool IsIdChar(unsigned char c) {
    return std::isalnum(c) || c == '_';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

class Lexer {
  public:
    Lexer(std::string_view s, Held* held) : s_(s), held_(held) {}

    std::vector<Token> Run() {
        std::vector<Token> out;
        while (true) {
            bool blank = SkipBlanks();
            Token t;
            t.line = line_;
            t.col = int(p_ - lineStart_) + 1;
            if (p_ >= s_.size()) {
                t.kind = Tok::End;
                Push(out, std::move(t));
                return out;
            }
            char c = s_[p_];
            if (c == '\'' || (IsRem() && !AfterDot(out))) {
                while (p_ < s_.size() && s_[p_] != '\n' && s_[p_] != '\r') ++p_;
                continue;
            }
            if (c == '\n' || c == '\r' || c == ':') {
                if (c == '\r' && p_ + 1 < s_.size() && s_[p_ + 1] == '\n') ++p_;
                ++p_;
                if (c != ':')
                    NewLine();
                else
                    t.text = ":";
                t.kind = Tok::Newline;
                Push(out, std::move(t));
                continue;
            }
            if (c == '_' && LineContinues()) continue;
            if (IsIdStart((unsigned char)c)) {
                size_t b = p_;
                while (p_ < s_.size() && IsIdChar((unsigned char)s_[p_])) ++p_;
                t.kind = Tok::Ident;
                t.text = std::string(s_.substr(b, p_ - b));
                if (t.text.size() > 255) throw LexError{1030, t.line, t.col};
                t.kw = KeywordOf(t.text);
            } else if (c == '[') {
                size_t b = ++p_;
                while (p_ < s_.size() && s_[p_] != ']' && s_[p_] != '\n' && s_[p_] != '\r') ++p_;
                if (p_ >= s_.size() || s_[p_] != ']') throw LexError{1007, t.line, t.col};
                t.kind = Tok::Ident;
                t.text = std::string(s_.substr(b, p_ - b));
                ++p_;
            } else if (std::isdigit((unsigned char)c) ||
                       (c == '.' && p_ + 1 < s_.size() &&
                        std::isdigit((unsigned char)s_[p_ + 1]))) {
                Number(t);
            } else if (c == '&' && p_ + 1 < s_.size() &&
                       (s_[p_ + 1] == 'h' || s_[p_ + 1] == 'H' || s_[p_ + 1] == 'o' ||
                        s_[p_ + 1] == 'O')) {
                Radix(t);
            } else if (c == '"') {
                String(t);
            } else if (c == '#') {
                DateLiteral(t);
            } else {
                Operator(t);
                if (t.text == "." || t.text == "(")
                    t.afterBlank = blank || out.empty() || out.back().kind == Tok::Newline;
            }
            Push(out, std::move(t));
        }
    }

  private:
    // What the tokens take is counted as they are made (the list's room before it grows).
    void Push(std::vector<Token>& out, Token&& t) {
        if (held_) {
            if (out.size() == out.capacity()) {
                size_t room = std::max<size_t>(64, out.capacity() * 2);
                held_->Add((room - out.capacity()) * sizeof(Token));
                out.reserve(room);
            }
            if (t.text.capacity() > 15) held_->Add(t.text.capacity() + 1);
        }
        out.push_back(std::move(t));
    }

    // True when blanks were skipped.
    bool SkipBlanks() {
        size_t b = p_;
        while (p_ < s_.size() && IsBlank(s_[p_])) ++p_;
        return p_ != b;
    }

    void NewLine() {
        ++line_;
        lineStart_ = p_;
    }

    bool IsRem() const {
        if (p_ + 3 > s_.size()) return false;
        if (!SameName(s_.substr(p_, 3), "rem")) return false;
        return p_ + 3 == s_.size() || !IsIdChar((unsigned char)s_[p_ + 3]);
    }

    static bool AfterDot(const std::vector<Token>& out) {
        return !out.empty() && out.back().kind == Tok::Op && out.back().text == ".";
    }

    // "_" then blanks then a line end joins the next line to this one.
    bool LineContinues() {
        size_t q = p_ + 1;
        while (q < s_.size() && IsBlank(s_[q])) ++q;
        if (q < s_.size() && s_[q] != '\n' && s_[q] != '\r') return false;
        if (q < s_.size() && s_[q] == '\r') ++q;
        if (q < s_.size() && s_[q] == '\n') ++q;
        p_ = q;
        NewLine();
        return true;
    }

    void Number(Token& t) {
        size_t b = p_;
        bool isFloat = false;
        while (p_ < s_.size() && std::isdigit((unsigned char)s_[p_])) ++p_;
        if (p_ < s_.size() && s_[p_] == '.') {
            isFloat = true;
            ++p_;
            while (p_ < s_.size() && std::isdigit((unsigned char)s_[p_])) ++p_;
        }
        if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
            size_t q = p_ + 1;
            if (q < s_.size() && (s_[q] == '+' || s_[q] == '-')) ++q;
            if (q < s_.size() && std::isdigit((unsigned char)s_[q])) {
                isFloat = true;
                p_ = q;
                while (p_ < s_.size() && std::isdigit((unsigned char)s_[p_])) ++p_;
            } else {
                throw LexError{1031, t.line, t.col};
            }
        }
        if (p_ < s_.size() && IsIdChar((unsigned char)s_[p_]))
            throw LexError{1025, t.line, int(p_ - lineStart_) + 1};
        std::string text(s_.substr(b, p_ - b));
        t.num = std::strtod(text.c_str(), nullptr);
        if (!std::isfinite(t.num)) throw LexError{1031, t.line, t.col};
        if (isFloat) {
            t.kind = Tok::Float;
            return;
        }
        t.kind = Tok::Int;
        t.intType = t.num <= 32767          ? Type::Integer
                    : t.num <= 2147483647.0 ? Type::Long
                                            : Type::Double;
    }

    void Radix(Token& t) {
        bool hex = s_[p_ + 1] == 'h' || s_[p_ + 1] == 'H';
        p_ += 2;
        size_t b = p_;
        uint64_t v = 0;
        while (p_ < s_.size()) {
            int c = (unsigned char)s_[p_], d;
            if (std::isdigit(c))
                d = c - '0';
            else if (hex && std::isxdigit(c))
                d = std::tolower(c) - 'a' + 10;
            else
                break;
            if (!hex && d > 7) break;
            v = v * (hex ? 16 : 8) + d;
            if (v > 0xFFFFFFFFull) throw LexError{1031, t.line, t.col};
            ++p_;
        }
        if (p_ == b) throw LexError{1031, t.line, t.col};
        bool forceLong = p_ < s_.size() && s_[p_] == '&';
        if (forceLong) ++p_;
        t.kind = Tok::Int;
        // Up to 16 bits the literal is an Integer, with the top bit as its sign; up to 32 a Long.
        if (!forceLong && v <= 0xFFFF) {
            t.num = double(int16_t(uint16_t(v)));
            t.intType = Type::Integer;
        } else {
            t.num = double(int32_t(uint32_t(v)));
            t.intType = Type::Long;
        }
    }

    void String(Token& t) {
        ++p_;
        std::string out;
        while (true) {
            if (p_ >= s_.size() || s_[p_] == '\n' || s_[p_] == '\r')
                throw LexError{1033, t.line, t.col};
            if (s_[p_] == '"') {
                if (p_ + 1 < s_.size() && s_[p_ + 1] == '"') {
                    out += '"';
                    p_ += 2;
                    continue;
                }
                ++p_;
                break;
            }
            out += s_[p_++];
        }
        t.kind = Tok::Str;
        t.text = std::move(out);
    }

    void DateLiteral(Token& t) {
        size_t b = ++p_;
        while (p_ < s_.size() && s_[p_] != '#' && s_[p_] != '\n' && s_[p_] != '\r') ++p_;
        if (p_ >= s_.size() || s_[p_] != '#') throw LexError{1032, t.line, t.col};
        std::string_view body = s_.substr(b, p_ - b);
        ++p_;
        double d;
        // Date literals are read the same way whatever the regional settings.
        if (!rt::ParseDate(body, rt::Locale::EnglishUS(), d)) throw LexError{1002, t.line, t.col};
        t.kind = Tok::DateLit;
        t.num = d;
    }

    void Operator(Token& t) {
        char c = s_[p_];
        t.kind = Tok::Op;
        if (c == '<' && p_ + 1 < s_.size() && (s_[p_ + 1] == '>' || s_[p_ + 1] == '=')) {
            t.text = std::string(s_.substr(p_, 2));
            p_ += 2;
            return;
        }
        if (c == '>' && p_ + 1 < s_.size() && s_[p_ + 1] == '=') {
            t.text = ">=";
            p_ += 2;
            return;
        }
        if (std::strchr("+-*/\\^&=<>(),.", c) && c) {
            t.text = std::string(1, c);
            ++p_;
            return;
        }
        throw LexError{1032, t.line, t.col};
    }

    std::string_view s_;
    Held* held_;
    size_t p_ = 0;
    size_t lineStart_ = 0;
    int line_ = 1;
};

} // namespace

Kw KeywordOf(std::string_view s) {
    if (s.size() < 2 || s.size() > 8) return Kw::None;
    for (const KwName& k : kKeywords)
        if (SameName(s, k.name)) return k.kw;
    return Kw::None;
}

std::vector<Token> Lex(std::string_view src, Held* held) {
    return Lexer(src, held).Run();
}

} // namespace vbs
