// RegExp's pattern engine: the IE 5.5 script syntax, its errors, Execute and Replace.
#include "vbs/rt/regexp.h"

#include <gtest/gtest.h>

using namespace vbs::rt;

namespace {

std::unique_ptr<Regex> compile(const std::string& p, bool ic = false, bool ml = false) {
    std::string error;
    auto r = Regex::Compile(p, ic, ml, error);
    EXPECT_TRUE(r) << p << ": " << error;
    return r;
}

// The first match's value, or "<none>".
std::string first(const std::string& p, const std::string& text, bool ic = false, bool ml = false) {
    auto r = compile(p, ic, ml);
    if (!r) return "<error>";
    Match m;
    return r->Search(text, 0, m) ? m.value : "<none>";
}

} // namespace

TEST(Regex, MatchesTheScriptEngineSyntax) {
    struct Case {
        const char* pattern;
        const char* text;
        const char* match;
    } cases[] = {
        {"\\d+", "abc 123 def", "123"},
        {"\\w+", "  foo_1 bar", "foo_1"},
        {"\\s\\S", "ab cd", " c"},
        {"\\bcat\\b", "concat cat", "cat"},
        {"\\Bcat", "cat concat", "cat"},
        {"[a-c]+", "xxabcabx", "abcab"},
        {"[^a-c]+", "abcxyzab", "xyz"},
        {"[\\d.]+", "v1.25b", "1.25"},
        {"[a\\-z]+", "b-az", "-az"},
        {"[\\w-]+", "@ab-c@", "ab-c"},
        {"(?:ab)+", "xababy", "abab"},
        {"a(?=b)", "acab", "a"},
        {"a(?!b)\\w", "abac", "ac"},
        {"a.c", "a\nc abc", "abc"},
        {"a[.\\n]c", "a\nc", "a\nc"},
        {"a+?", "aaa", "a"},
        {"a{2,3}", "aaaa", "aaa"},
        {"a{2,}?", "aaaa", "aa"},
        {"a{2}", "a aa", "aa"},
        {"(a)\\1", "a aa", "aa"},
        {"(a)|\\1b", "b", "b"}, // a backreference to an unset group matches empty
        {"x{y", "ax{y", "x{y"}, // a brace that is no quantifier is literal
        {"a}]", "a}]", "a}]"},
        {"\\A\\z", "Az", "Az"}, // identity escapes, not PCRE2's anchors
        {"\\x41\\u0042", "AB", "AB"},
        {"\\x4g", "x4g", "x4g"},
        {"\\cJ", "a\nb", "\n"},
        {"\\101", "A", "A"}, // octal when no such group exists
        {"\\.\\*\\+\\?\\(\\)\\[\\]\\{\\}\\|\\^\\$\\\\", ".*+?()[]{}|^$\\", ".*+?()[]{}|^$\\"},
        {"[]a]", "]a", "<none>"}, // [] matches nothing
        {"[^]", "\n", "\n"},      // [^] matches anything
        {"^abc$", "abc", "abc"},
        {"^b", "a\nb", "<none>"},
        {"a$", "a\n", "<none>"}, // $ is the very end without MultiLine
        {"", "abc", ""},
        {"\\u20AC", "\x80", "\x80"}, // the euro sign is 0x80 in code page 1252
        {"[\\u0100]", "a", "<none>"},
    };
    for (const Case& c : cases) EXPECT_EQ(first(c.pattern, c.text), c.match) << c.pattern;
}

TEST(Regex, IgnoreCaseAndMultiLine) {
    EXPECT_EQ(first("TXT$", "readme.txt", true), "txt");
    EXPECT_EQ(first("[a-c]+", "xABCy", true), "ABC");
    EXPECT_EQ(first("\xe9t\xe9", "\xc9T\xc9", true), "\xc9T\xc9"); // é/É in code page 1252
    EXPECT_EQ(first("[\xe0-\xe9]+", "\xc0\xc9", true), "\xc0\xc9");
    EXPECT_EQ(first("\xe9", "\xc9", false), "<none>");
    EXPECT_EQ(first("^b$", "a\nb\nc", false, true), "b");
    EXPECT_EQ(first("^b$", "a\rb\rc", false, true), "b");
    EXPECT_EQ(first("^$", "a\n", false, true), "");
    EXPECT_EQ(first("^b", "a\nb", false, false), "<none>");
}

TEST(Regex, NulBytesAreOrdinaryCharacters) {
    auto r = compile("\\0b");
    Match m;
    ASSERT_TRUE(r->Search(std::string("a\0b", 3), 0, m));
    EXPECT_EQ(m.firstIndex, 1u);
    EXPECT_EQ(m.length, 2u);
}

TEST(Regex, RejectsWhatTheScriptEngineRejects) {
    struct Case {
        const char* pattern;
        int number;
    } cases[] = {
        {"*a", kRegexQuantifier},   {"a**", kRegexQuantifier},     {"a*+", kRegexQuantifier},
        {"a++", kRegexQuantifier},  {"a{2}{3}", kRegexQuantifier}, {"(*)", kRegexQuantifier},
        {"a|?", kRegexQuantifier},  {"^*", kRegexQuantifier},      {"\\b+", kRegexQuantifier},
        {"a*??", kRegexQuantifier}, {"[abc", kRegexBracket},       {"[a\\", kRegexBracket},
        {"(abc", kRegexParen},      {"((a)", kRegexParen},         {"[z-a]", kRegexRange},
        {"abc)", kRegexSyntax},     {"(?<=a)b", kRegexSyntax},     {"(?<!a)b", kRegexSyntax},
        {"(?<n>a)", kRegexSyntax},  {"(?P<n>a)", kRegexSyntax},    {"(?i)a", kRegexSyntax},
        {"(?>a)", kRegexSyntax},    {"(?#c)", kRegexSyntax},       {"a\\", kRegexSyntax},
        {"a{3,2}", kRegexSyntax},   {"a{99999}", kRegexSyntax},
    };
    for (const Case& c : cases) {
        std::string error;
        int number = 0;
        EXPECT_EQ(Regex::Compile(c.pattern, false, false, error, number), nullptr) << c.pattern;
        EXPECT_EQ(number, c.number) << c.pattern;
        EXPECT_FALSE(error.empty());
    }
    std::string deep(100000, '(');
    std::string error;
    int number = 0;
    EXPECT_EQ(Regex::Compile(deep + std::string(100000, ')'), false, false, error, number),
              nullptr);
    EXPECT_EQ(number, kRegexSyntax);
    EXPECT_EQ(Regex::Compile("[", false, false, error), nullptr);
    EXPECT_EQ(error, "Expected ']' in regular expression");
}

TEST(Regex, ExecuteGivesIndexesAndSubMatches) {
    auto r = compile("(\\w)(\\d)?");
    auto all = r->Execute("a1 b", true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].firstIndex, 0u);
    EXPECT_EQ(all[0].value, "a1");
    EXPECT_EQ(all[0].subMatches, (std::vector<std::string>{"a", "1"}));
    EXPECT_EQ(all[1].firstIndex, 3u);
    EXPECT_EQ(all[1].length, 1u);
    EXPECT_EQ(all[1].subMatched, (std::vector<bool>{true, false}));
    EXPECT_EQ(r->Execute("a1 b", false).size(), 1u);
    EXPECT_TRUE(r->Execute("!!", true).empty());
}

TEST(Regex, EmptyMatchesAdvanceByOne) {
    auto r = compile("a*");
    auto all = r->Execute("baac", true);
    std::vector<std::pair<size_t, std::string>> got;
    for (auto& m : all) got.emplace_back(m.firstIndex, m.value);
    EXPECT_EQ(got,
              (std::vector<std::pair<size_t, std::string>>{{0, ""}, {1, "aa"}, {3, ""}, {4, ""}}));
    EXPECT_EQ(r->Replace("baac", "-", true), "-b--c-");
    EXPECT_EQ(compile("")->Replace("ab", "-", true), "-a-b-");
}

TEST(Regex, ReplaceSubstitutions) {
    struct Case {
        const char* pattern;
        const char* text;
        const char* repl;
        bool global;
        const char* result;
    } cases[] = {
        {"(\\w+) (\\w+)", "hello world", "$2 $1", false, "world hello"},
        {"o", "foo boo", "0", true, "f00 b00"},
        {"o", "foo boo", "0", false, "f0o boo"},
        {"b", "abc", "[$&]", false, "a[b]c"},
        {"b", "abc", "[$`|$']", false, "a[a|c]c"},
        {"b", "abc", "$$", false, "a$c"},
        {"(b)", "abc", "$0$2$x$", false, "a$0$2$x$c"}, // no such group: literal
        {"(b)", "abc", "$10", false, "ab0c"},          // one group: $1 then "0"
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "abcdefghij", "$10-$01", false, "j-a"},
        {"(x)?b", "ab", "[$1]", false, "a[]"},
        {"[^\\n\\r\\x20-\\x7F]",
         "a\x01"
         "b\xff\r\nc",
         "", true, "ab\r\nc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compile(c.pattern)->Replace(c.text, c.repl, c.global), c.result) << c.pattern;
}

TEST(Regex, SearchFromAnOffsetKeepsLookbehindContext) {
    auto r = compile("\\bb");
    Match m;
    EXPECT_FALSE(r->Search("ab b", 1, m) && m.firstIndex == 1);
    ASSERT_TRUE(r->Search("ab b", 1, m));
    EXPECT_EQ(m.firstIndex, 3u);
    EXPECT_FALSE(compile("^b")->Search("ab", 1, m));
    EXPECT_FALSE(r->Search("ab", 5, m));
}

TEST(Regex, ARunawayPatternFailsInsteadOfHanging) {
    auto r = compile("(x+x+)+y");
    std::string text = std::string(40, 'x') + "zy";
    Match m;
    EXPECT_FALSE(r->Search(text, 0, m));
    EXPECT_EQ(r->LastError(), kRegexOutOfStack);
    EXPECT_EQ(r->Execute(text, true).size(), 0u);
    EXPECT_EQ(r->LastError(), kRegexOutOfStack);
    EXPECT_TRUE(r->Search("xxy", 0, m));
    EXPECT_EQ(r->LastError(), 0);
}

TEST(Regex, LongInputDoesNotOverflowTheStack) {
    std::string text(1 << 20, 'x');
    text += "y";
    auto r = compile("(x|z)*y");
    Match m;
    ASSERT_TRUE(r->Search(text, 0, m));
    EXPECT_EQ(m.length, text.size());
    EXPECT_EQ(compile("(?:.|\\n)*$")->Execute(text, true).size(), 2u);
}

TEST(Regex, ExecuteAgreesWithTheReferenceRunner) {
    // Each match as index:length[value]<submatches>; checked against a black-box run.
    struct Case {
        const char* pattern;
        const char* text;
        const char* matches;
    } cases[] = {
        {"(a|ab)(c|bcd)(d*)", "abcd", "0:4[abcd]<a><bcd><>;"},
        {"a*?b", "aaab", "0:4[aaab];"},
        {"(a+)+", "aaaa", "0:4[aaaa]<aaaa>;"},
        {"(?:a|b)+?c", "ababc", "0:5[ababc];"},
        {"(a)|(b)", "b", "0:1[b]<><b>;"},
        {"a{,2}", "a{,2}", "0:5[a{,2}];"},
        {"\\2(a)(b)", "ab", "0:2[ab]<a><b>;"},
        {"[\\w-.]+", "ab-.c", "0:5[ab-.c];"},
        {"[a-]+", "-a-", "0:3[-a-];"},
        {"\\bfoo\\b", "foo.bar foobar foo", "0:3[foo];15:3[foo];"},
        {"\\s+$", "abc   ", "3:3[   ];"},
        {"(?!a)\\w", "ab", "1:1[b];"},
        {"|a", "xa", "0:0[];1:0[];2:0[];"},
        {"(?=(a+))", "baaa", "1:0[]<aaa>;2:0[]<aa>;3:0[]<a>;"},
    };
    for (const Case& c : cases) {
        std::string got;
        for (const Match& m : compile(c.pattern)->Execute(c.text, true)) {
            got +=
                std::to_string(m.firstIndex) + ":" + std::to_string(m.length) + "[" + m.value + "]";
            for (const std::string& s : m.subMatches) got += "<" + s + ">";
            got += ";";
        }
        EXPECT_EQ(got, c.matches) << c.pattern;
    }
}

// The 16-bit form: any code unit is a character, indexes count code units, and a letter's other
// case matches beyond ASCII too.
TEST(Regex, CodeUnitsBeyondCodePage1252) {
    std::string error;
    int number = 0;
    auto r = Regex::Compile(std::u16string(u"\u03C0(\u03B1)|[\u0430-\u044F]+"), true, false, error,
                            number);
    ASSERT_TRUE(r) << error;
    auto all = r->Execute(std::u16string(u"x\u03A0\u0391 \u0416\u0436!"), true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].firstIndex, 1u);
    EXPECT_EQ(all[0].subMatches[0], u"\u0391");
    EXPECT_EQ(all[1].value, u"\u0416\u0436");
    std::u16string lone(1, char16_t(0xD83D)); // half a surrogate pair is a character too
    EXPECT_EQ(r->Replace(u"\u03C0\u03B1" + lone, std::u16string(u"<$1>"), true),
              u"<\u03B1>" + lone);
}
