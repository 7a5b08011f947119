// The regular-expression syntax of the IE 5.5 script engines, checked and rewritten for PCRE2.
// Everything is spelled out explicitly (anchors, dot, every literal as \x{hh}), so PCRE2's own
// extensions (lookbehind, named groups, possessive quantifiers, \A, \z, POSIX classes) cannot
// slip through: "\A" is an identity escape for "A" here, as it was there.
#include "regsyntax.h"

#include "text/codepage.h"
#include "vbs/rt/regexp.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace vbs::rt::re {

namespace {

constexpr int kMaxNesting = 200;
constexpr long kMaxRepeat = 65535;
constexpr int kLastCased = 0x45F; // no code unit above this has another case (text::Lower)

// The other case of a letter (a UTF-16 code unit), or -1.
int partner(int c) {
    char16_t u = char16_t(c), lower = text::Lower(u), upper = text::Upper(u);
    if (lower != u) return lower;
    if (upper != u) return upper;
    return -1;
}

std::string hexUnit(int c) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "\\x{%02x}", c & 0xFFFF);
    return buf;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Translator {
  public:
    Translator(std::string_view p, bool ic, bool ml) : p_(p), ic_(ic), ml_(ml) {}

    Translation run() {
        Translation t;
        groups_ = countGroups();
        disjunction(0);
        if (!err_ && i_ < p_.size()) err_ = kRegexSyntax; // a ')' without its '('
        t.error = err_;
        t.groups = groups_;
        if (!err_) t.pcre = std::move(out_);
        return t;
    }

  private:
    std::string_view p_;
    size_t i_ = 0;
    bool ic_, ml_;
    int groups_ = 0;
    int err_ = 0;
    std::string out_;

    bool more() const { return i_ < p_.size(); }
    char peek(size_t k = 0) const { return i_ + k < p_.size() ? p_[i_ + k] : '\0'; }
    void fail(int e) {
        if (!err_) err_ = e;
    }

    int countGroups() const {
        int n = 0;
        bool inClass = false;
        for (size_t k = 0; k < p_.size(); ++k) {
            char c = p_[k];
            if (c == '\\') {
                ++k;
            } else if (inClass) {
                if (c == ']') inClass = false;
            } else if (c == '[') {
                inClass = true;
            } else if (c == '(' && (k + 1 >= p_.size() || p_[k + 1] != '?')) {
                ++n;
            }
        }
        return n;
    }

    void literal(int c) {
        int q = ic_ ? partner(c) : -1;
        if (q >= 0 && (c >= 0x80 || q >= 0x80))
            out_ += "[" + hexUnit(c) + hexUnit(q) + "]"; // PCRE2's tables fold ASCII only
        else
            out_ += hexUnit(c);
    }

    void disjunction(int depth) {
        if (depth > kMaxNesting) return fail(kRegexSyntax);
        alternative(depth);
        while (!err_ && peek() == '|' && more()) {
            ++i_;
            out_ += '|';
            alternative(depth);
        }
    }

    void alternative(int depth) {
        while (!err_ && more() && peek() != '|' && peek() != ')') term(depth);
    }

    // A quantifier at i_: fills min/max/length without consuming; false when there is none.
    bool quantifierAt(size_t at, long& lo, long& hi, size_t& len) const {
        if (at >= p_.size()) return false;
        char c = p_[at];
        if (c == '*' || c == '+' || c == '?') {
            lo = c == '+' ? 1 : 0;
            hi = c == '?' ? 1 : -1;
            len = 1;
            return true;
        }
        if (c != '{') return false;
        size_t k = at + 1;
        auto number = [&](long& v) {
            size_t s = k;
            v = 0;
            while (k < p_.size() && std::isdigit(static_cast<unsigned char>(p_[k]))) {
                if (v <= kMaxRepeat) v = v * 10 + (p_[k] - '0');
                ++k;
            }
            return k > s;
        };
        if (!number(lo)) return false;
        hi = lo;
        if (k < p_.size() && p_[k] == ',') {
            ++k;
            if (!number(hi)) hi = -1;
        }
        if (k >= p_.size() || p_[k] != '}') return false; // "{" that is no quantifier is literal
        len = k + 1 - at;
        return true;
    }

    void term(int depth) {
        long lo, hi;
        size_t len;
        if (quantifierAt(i_, lo, hi, len)) return fail(kRegexQuantifier);
        char c = peek();
        bool quantifiable = true;
        if (c == '^') {
            ++i_;
            out_ += ml_ ? "(?:\\A|(?<=[\\n\\r]))" : "\\A";
            quantifiable = false;
        } else if (c == '$') {
            ++i_;
            out_ += ml_ ? "(?=[\\n\\r]|\\z)" : "\\z";
            quantifiable = false;
        } else if (c == '\\' && (peek(1) == 'b' || peek(1) == 'B')) {
            out_ += p_.substr(i_, 2);
            i_ += 2;
            quantifiable = false;
        } else if (c == '(') {
            group(depth);
        } else if (c == '[') {
            charClass();
        } else if (c == '.') {
            ++i_;
            out_ += "[^\\n]";
        } else if (c == '\\') {
            atomEscape();
        } else {
            ++i_;
            literal(static_cast<unsigned char>(c));
        }
        if (err_) return;
        if (!quantifierAt(i_, lo, hi, len)) return;
        if (!quantifiable) return fail(kRegexQuantifier);
        if (lo > kMaxRepeat || hi > kMaxRepeat || (hi >= 0 && hi < lo)) return fail(kRegexSyntax);
        out_ += p_.substr(i_, len);
        i_ += len;
        if (peek() == '?' && more()) {
            out_ += '?';
            ++i_;
        }
        if (quantifierAt(i_, lo, hi, len)) fail(kRegexQuantifier); // "a**", "a*+"
    }

    void group(int depth) {
        ++i_; // '('
        if (peek() == '?') {
            char k = peek(1);
            if (k != ':' && k != '=' && k != '!') return fail(kRegexSyntax);
            out_ += "(?";
            out_ += k;
            i_ += 2;
        } else {
            out_ += '(';
        }
        disjunction(depth + 1);
        if (err_) return;
        if (peek() != ')' || !more()) return fail(kRegexParen);
        ++i_;
        out_ += ')';
    }

    // Reads \xhh, \uhhhh, \cX, \0 and octal, control escapes; -1 when the escape is none of those.
    // The backslash has been consumed; i_ is on the escape letter.
    int characterEscape() {
        char c = peek();
        switch (c) {
        case 'f':
            ++i_;
            return '\f';
        case 'n':
            ++i_;
            return '\n';
        case 'r':
            ++i_;
            return '\r';
        case 't':
            ++i_;
            return '\t';
        case 'v':
            ++i_;
            return '\v';
        case 'c':
            if (std::isalpha(static_cast<unsigned char>(peek(1)))) {
                i_ += 2;
                return p_[i_ - 1] & 31;
            }
            return -1;
        case 'x':
            if (hexValue(peek(1)) >= 0 && hexValue(peek(2)) >= 0) {
                int v = hexValue(peek(1)) * 16 + hexValue(peek(2));
                i_ += 3;
                return v;
            }
            return -1;
        case 'u': {
            long v = 0;
            for (int k = 1; k <= 4; ++k) {
                int h = hexValue(peek(k));
                if (h < 0) return -1;
                v = v * 16 + h;
            }
            i_ += 5;
            return int(v);
        }
        default:
            break;
        }
        if (c >= '0' && c <= '7') {
            int v = 0, n = 0;
            while (n < 3 && peek() >= '0' && peek() <= '7' && v * 8 + (peek() - '0') <= 0377) {
                v = v * 8 + (peek() - '0');
                ++i_;
                ++n;
            }
            return v;
        }
        return -1;
    }

    void atomEscape() {
        ++i_; // '\'
        if (!more()) return fail(kRegexSyntax);
        char c = peek();
        if (c == 'd' || c == 'D' || c == 'w' || c == 'W' || c == 's' || c == 'S') {
            out_ += '\\';
            out_ += c;
            ++i_;
            return;
        }
        if (c >= '1' && c <= '9') {
            size_t k = i_;
            long n = 0;
            while (k < p_.size() && std::isdigit(static_cast<unsigned char>(p_[k])) && n <= 9999)
                n = n * 10 + (p_[k++] - '0');
            if (n <= groups_) {
                out_ += "\\g{" + std::to_string(n) + "}";
                i_ = k;
                return;
            }
            if (c >= '8') { // neither a group nor octal: the digit itself
                ++i_;
                return literal(c);
            }
        }
        int v = characterEscape();
        if (v >= 0) return literal(v);
        ++i_; // any other character stands for itself
        literal(static_cast<unsigned char>(c));
    }

    // One class member: a character (>= 0), a class escape (-1, text in esc), or -3 at the end.
    int classAtom(std::string& esc) {
        char c = peek();
        if (c != '\\') {
            ++i_;
            return static_cast<unsigned char>(c);
        }
        ++i_;
        if (!more()) return -3;
        c = peek();
        if (c == 'd' || c == 'D' || c == 'w' || c == 'W' || c == 's' || c == 'S') {
            esc = std::string("\\") + c;
            ++i_;
            return -1;
        }
        if (c == 'b') {
            ++i_;
            return '\b';
        }
        int v = characterEscape();
        if (v != -1) return v;
        ++i_;
        return static_cast<unsigned char>(c);
    }

    void classRange(std::string& body, int lo, int hi) {
        body += hexUnit(lo);
        if (hi != lo) body += "-" + hexUnit(hi);
        if (!ic_) return;
        for (int c = std::max(lo, 0x80); c <= std::min(hi, kLastCased); ++c) {
            int q = partner(c);
            if (q >= 0 && (q < lo || q > hi)) body += hexUnit(q);
        }
        for (int c = lo; c <= std::min(hi, 0x7F); ++c) {
            int q = partner(c);
            if (q >= 0x80) body += hexUnit(q);
        }
    }

    void charClass() {
        ++i_; // '['
        bool negate = false;
        if (peek() == '^' && more()) {
            negate = true;
            ++i_;
        }
        std::string body;
        for (;;) {
            if (!more()) return fail(kRegexBracket);
            if (peek() == ']') {
                ++i_;
                break;
            }
            std::string esc;
            int a = classAtom(esc);
            if (a == -3) return fail(kRegexBracket);
            if (a >= 0 && peek() == '-' && i_ + 1 < p_.size() && p_[i_ + 1] != ']') {
                size_t save = i_;
                ++i_;
                std::string esc2;
                int b = classAtom(esc2);
                if (b == -3) return fail(kRegexBracket);
                if (b >= 0) {
                    if (b < a) return fail(kRegexRange);
                    classRange(body, a, b);
                    continue;
                }
                if (b == -1) { // "a-\d": the hyphen is literal
                    classRange(body, a, a);
                    body += "\\x{2d}" + esc2;
                    continue;
                }
                i_ = save;
            }
            if (a >= 0)
                classRange(body, a, a);
            else if (a == -1)
                body += esc;
        }
        if (body.empty()) {
            out_ += negate ? "[\\x{00}-\\x{ffff}]" : "(?!)"; // [^] is any character, [] none
            return;
        }
        out_ += negate ? "[^" : "[";
        out_ += body + "]";
    }
};

} // namespace

Translation Translate(std::string_view pattern, bool ignoreCase, bool multiLine) {
    return Translator(pattern, ignoreCase, multiLine).run();
}

const char* ErrorText(int number) {
    switch (number) {
    case kRegexQuantifier:
        return "Unexpected quantifier";
    case kRegexBracket:
        return "Expected ']' in regular expression";
    case kRegexParen:
        return "Expected ')' in regular expression";
    case kRegexRange:
        return "Invalid range in character set";
    case kRegexOutOfStack:
        return "Out of stack space";
    default:
        return "Syntax error in regular expression";
    }
}

} // namespace vbs::rt::re
