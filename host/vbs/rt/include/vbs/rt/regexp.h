// The regular expressions of the RegExp object: the syntax of the IE 5.5 script engines,
// checked and translated for PCRE2 on 16-bit code units (no UTF: a code unit is a character, as
// in the script engines' strings). The std::string forms take and give code page 1252 text.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vbs::rt {

// Error numbers the engine raises for a bad pattern or a match that ran away.
constexpr int kRegexSyntax = 5017;     // Syntax error in regular expression
constexpr int kRegexQuantifier = 5018; // Unexpected quantifier
constexpr int kRegexBracket = 5019;    // Expected ']' in regular expression
constexpr int kRegexParen = 5020;      // Expected ')' in regular expression
constexpr int kRegexRange = 5021;      // Invalid range in character set
constexpr int kRegexOutOfStack = 28;   // Out of stack space

template <class Text> struct BasicMatch {
    size_t firstIndex = 0; // 0-based, in code units
    size_t length = 0;
    Text value;
    std::vector<Text> subMatches;
    std::vector<bool> subMatched; // false where the group took no part (SubMatches gives Empty)
};
using Match = BasicMatch<std::string>;
using WideMatch = BasicMatch<std::u16string>;

// A compiled pattern keeps its match state: use one object from one thread at a time.
class Regex {
  public:
    using Match = vbs::rt::Match;

    // nullptr with error set to the engine's description when the pattern is invalid.
    static std::unique_ptr<Regex> Compile(std::string_view pattern, bool ignoreCase, bool multiLine,
                                          std::string& error);
    // The same, also giving the error number (kRegexSyntax ...).
    static std::unique_ptr<Regex> Compile(std::string_view pattern, bool ignoreCase, bool multiLine,
                                          std::string& error, int& errorNumber);
    static std::unique_ptr<Regex> Compile(std::u16string_view pattern, bool ignoreCase,
                                          bool multiLine, std::string& error, int& errorNumber);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // First match at or after start.
    bool Search(std::u16string_view text, size_t start, WideMatch& m) const;
    bool Search(std::string_view text, size_t start, Match& m) const;
    // All matches when global, else at most one; an empty match moves the next search on by one.
    std::vector<WideMatch> Execute(std::u16string_view text, bool global) const;
    std::vector<Match> Execute(std::string_view text, bool global) const;
    // The same, each match given to found as soon as it is found (found may throw to stop).
    void Execute(std::u16string_view text, bool global,
                 const std::function<void(WideMatch&)>& found) const;
    // $1-$9 (and $01-$99 where that many groups exist), $&, $`, $', $$. With grew, the length
    // of the text made so far is told after each match (grew may throw to stop).
    std::u16string Replace(std::u16string_view text, std::u16string_view replacement, bool global,
                           const std::function<void(size_t)>& grew = nullptr) const;
    std::string Replace(std::string_view text, std::string_view replacement, bool global) const;

    // A match that exceeded the backtracking budget stops the call as if nothing more matched;
    // the last call's outcome is kept here (0 = fine, else kRegexOutOfStack) so that the engine
    // can raise it.
    int LastError() const { return lastError_; }

    size_t GroupCount() const { return groups_; }

  private:
    Regex() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    size_t groups_ = 0;
    mutable int lastError_ = 0;
};

} // namespace vbs::rt
