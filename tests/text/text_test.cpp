// Code page 1252 and the line reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/codepage.h"
#include "text/lines.h"

namespace {

TEST(CodePage, BytesAndCharacters) {
    EXPECT_EQ(text::Widen(0x41), u'A');
    EXPECT_EQ(text::Widen(0x80), u'\u20AC');
    EXPECT_EQ(text::Widen(0x9F), u'\u0178');
    EXPECT_EQ(text::Widen(0x81), u'\u0081'); // undefined in 1252: itself
    EXPECT_EQ(text::Widen(0xE9), u'\u00E9');
    EXPECT_EQ(text::Narrow(0x20AC), 0x80);
    EXPECT_EQ(text::Narrow(0x81), 0x81);
    EXPECT_EQ(text::Narrow(0x80), -1); // a C1 control that 1252 puts the euro sign in place of
    EXPECT_EQ(text::Narrow(0x3B1), -1);
    EXPECT_EQ(text::Narrow(std::u16string(u"a\u20AC\u03B1")), "a\x80?");
    EXPECT_EQ(text::Widen(std::string("\x80\xFF")), u"\u20AC\u00FF");
}

TEST(CodePage, Utf8) {
    bool ok = true;
    EXPECT_EQ(text::ToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(text::FromUtf8("caf\xC3\xA9 \xE2\x82\xAC", &ok), "caf\xE9 \x80");
    EXPECT_TRUE(ok);
    EXPECT_EQ(text::FromUtf8("\xCE\xB1-\xFF-\xE2\x82", &ok), "?-?-?"); // alpha, a bad byte, cut off
    EXPECT_FALSE(ok);
    std::u16string wide = u"a\u03B1\U0001F600";
    EXPECT_EQ(text::Utf16ToUtf8(wide), "a\xCE\xB1\xF0\x9F\x98\x80");
    EXPECT_EQ(text::Utf8ToUtf16("a\xCE\xB1\xF0\x9F\x98\x80"), wide);
    EXPECT_EQ(text::Utf8ToUtf16("\xFF"), u"\uFFFD");
    EXPECT_EQ(text::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(CodePage, CaseOfLetters) {
    EXPECT_EQ(text::Upper("abc\xE9\xFF\x9A\xF7"), "ABC\xC9\x9F\x8A\xF7"); // not the division sign
    EXPECT_EQ(text::Lower("ABC\xC9\x9F\x8A\xD7"), "abc\xE9\xFF\x9A\xD7"); // nor the times sign
    EXPECT_TRUE(text::SameText("Caf\xC9", "cAF\xE9"));
    EXPECT_FALSE(text::SameText("a", "ab"));
    EXPECT_EQ(text::CompareText("apple", "APPLE"), 0);
    EXPECT_EQ(text::CompareText("a", "B"), -1);
    EXPECT_EQ(text::CompareText("ab", "A"), 1);
}

TEST(CodePage, CaseOfCodeUnits) {
    // Latin-1, Latin Extended-A (even-odd and odd-even pairs), Greek with its final sigma,
    // Cyrillic; the division sign and the long s keep themselves.
    EXPECT_EQ(text::Upper(u"a\u00E9\u00FF\u0101\u013A\u017E\u03B1\u03C2\u0436\u0451\u00F7\u017F"),
              u"A\u00C9\u0178\u0100\u0139\u017D\u0391\u03A3\u0416\u0401\u00F7\u017F");
    EXPECT_EQ(text::Lower(u"A\u00C9\u0178\u0100\u0139\u017D\u0391\u0416\u0401"),
              u"a\u00E9\u00FF\u0101\u013A\u017E\u03B1\u0436\u0451");
    EXPECT_EQ(text::CompareText(u"\u03B1\u03B2", u"\u0391\u0392"), 0);
    EXPECT_EQ(text::CompareText(u"\u03B1", u"\u03B2"), -1);
}

std::vector<std::string> LinesOf(std::string_view t) {
    std::vector<std::string> out;
    text::Lines lines(t);
    for (std::string_view l; lines.Next(l);) out.emplace_back(l);
    return out;
}

TEST(Lines, EveryKindOfBreak) {
    using V = std::vector<std::string>;
    EXPECT_EQ(LinesOf("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(LinesOf("a\r\n\r\nb\n"), (V{"a", "", "b"}));
    EXPECT_EQ(LinesOf("\n\r"), (V{"", ""}));
    EXPECT_EQ(LinesOf(""), V{});
    text::Lines lines("x\ny");
    std::string_view l;
    lines.Next(l);
    lines.Next(l);
    EXPECT_EQ(lines.number, 2u);
    EXPECT_FALSE(lines.Next(l));
}

} // namespace
