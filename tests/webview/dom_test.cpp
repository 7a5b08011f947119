// The document tree as scripts see it: lookups, markup and text written back as IE writes them.
#include <gtest/gtest.h>

#include <string>

#include "webview/html.h"

using namespace webview;

namespace {

const char* kPage =
    "<html><head><title> Calyra's Web View Template </title>\r\n"
    "<style>#spnName { display:block }</style></head>\r\n"
    "<body scroll=no><div id=divBanner><span id=spnIconbanner>My&nbsp;Folder<br>x</span>"
    "<span id=spnTemplateDir>C:\\WINDOWS\\Web</span>"
    "<input type=checkbox id=cbSetWrap name=cbWrap checked>"
    "<textarea id=taTextPreview wrap=off readonly>\nabc</textarea>"
    "<a id=aGoTo href=\"file://C:\\My Documents\" title='Open it'>Goto</a></div></body></html>";

TEST(Dom, LookupsIgnoreCaseAndFindNames) {
    auto doc = ParseDocument(kPage, "file://C:\\x.htt");
    EXPECT_EQ(doc->Title(), "Calyra's Web View Template");
    ASSERT_NE(doc->ById("spnIconBanner"), nullptr);
    EXPECT_EQ(doc->ById("spnIconBanner")->tag, "SPAN");
    EXPECT_EQ(doc->All("CBWRAP").size(), 1u);
    EXPECT_EQ(doc->All("cbsetwrap").size(), 1u);
    EXPECT_TRUE(doc->ById("cbSetWrap")->checked);
    EXPECT_EQ(doc->ById("nothing"), nullptr);
    EXPECT_EQ(doc->Body()->ElementChildren().size(), 1u);
    EXPECT_EQ(doc->ById("divBanner")->ElementChildren()[0]->ParentElement()->Id(), "divBanner");
    ASSERT_EQ(doc->sheets.size(), 1u);
}

TEST(Dom, MarkupWrittenBackAsInternetExplorerDoes) {
    auto doc = ParseDocument(kPage);
    Node* s = doc->ById("spnName");
    EXPECT_EQ(s, nullptr);
    Node* banner = doc->ById("spnIconbanner");
    EXPECT_EQ(InnerHtml(*banner), "My&nbsp;Folder<BR>x");
    SetInnerHtml(*banner, "<b>Shortcut: </b><i>Windows is attempting to find the target of the "
                          "shortcut</i>");
    EXPECT_EQ(InnerHtml(*banner), "<B>Shortcut: </B><I>Windows is attempting to find the target "
                                  "of the shortcut</I>");
    Node* a = doc->ById("aGoTo");
    a->style.Set("color", "red");
    EXPECT_EQ(OuterHtml(*a), "<A id=aGoTo href=\"file://C:\\My Documents\" title=\"Open it\" "
                             "style=\"COLOR: red\">Goto</A>");
    Node* cb = doc->ById("cbSetWrap");
    cb->checked = false;
    EXPECT_EQ(OuterHtml(*cb), "<INPUT type=checkbox id=cbSetWrap name=cbWrap>");
    cb->checked = true;
    EXPECT_EQ(OuterHtml(*cb), "<INPUT type=checkbox id=cbSetWrap name=cbWrap CHECKED>");
    SetInnerHtml(*banner, "a < b & \"c\"");
    EXPECT_EQ(InnerHtml(*banner), "a &lt; b &amp; \"c\"");
}

TEST(Dom, TextAndValues) {
    auto doc = ParseDocument(kPage);
    EXPECT_EQ(InnerText(*doc->ById("spnTemplateDir")), "C:\\WINDOWS\\Web");
    EXPECT_EQ(InnerText(*doc->ById("spnIconbanner")), "My\xC2\xA0"
                                                      "Folder\r\nx");
    Node* ta = doc->ById("taTextPreview");
    EXPECT_EQ(ta->Value(), "abc");
    EXPECT_EQ(ta->Attr("wrap"), "off");
    EXPECT_TRUE(ta->HasAttr("readonly"));
    ta->SetValue("line1\r\nline2");
    EXPECT_EQ(InnerText(*ta), "line1\r\nline2");
    Node* banner = doc->ById("spnIconbanner");
    SetInnerText(*banner, "one\r\ntwo <b>");
    EXPECT_EQ(InnerHtml(*banner), "one<BR>two &lt;b&gt;");
    SetInnerHtml(*banner, "<p>  para  one </p><p>two</p>tail");
    EXPECT_EQ(InnerText(*banner), "para one\r\ntwo\r\ntail");
}

TEST(Dom, MalformedPagesLoadAsBrowsersRecover) {
    // Unclosed tags, a stray end tag and text before <html>: the tree still forms.
    auto doc = ParseDocument("junk<body><div id=a><span id=b>x<div id=c>y</p></body>");
    ASSERT_NE(doc->Body(), nullptr);
    ASSERT_NE(doc->ById("c"), nullptr);
    EXPECT_EQ(doc->ById("c")->ParentElement()->Id(), "b");
    auto empty = ParseDocument("");
    EXPECT_NE(empty->Body(), nullptr);
    auto binary = ParseDocument(std::string("\0\xff\xfe<\x01", 5));
    EXPECT_NE(binary->Body(), nullptr);
}

TEST(Dom, AnsiTextSurvivesTheParser) {
    // Code page 1252: 0x97 is the long dash, 0xE9 e acute; the tree holds them as UTF-8.
    auto doc = ParseDocument("<body><span id=s>\x97\xE9</span></body>");
    EXPECT_EQ(InnerText(*doc->ById("s")), "\xE2\x80\x94\xC3\xA9");
}

TEST(Dom, DeepMarkupIsFlattenedNotOverflowed) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<span>";
    deep += "end";
    auto doc = ParseDocument("<body><div id=d>" + deep + "</div></body>");
    Node* d = doc->ById("d");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(InnerText(*d), "end");
    int depth = 0;
    for (Node* n = d; !n->children.empty(); n = n->children[0].get()) ++depth;
    EXPECT_LT(depth, 600);
    // innerHTML counts the depth the element already has.
    Node* leaf = d;
    while (!leaf->children.empty() && leaf->children[0]->IsElement())
        leaf = leaf->children[0].get();
    SetInnerHtml(*leaf, "<b><i>x</i></b>");
    EXPECT_EQ(InnerText(*d), "x");
    EXPECT_FALSE(OuterHtml(*d).empty());
}

// A page's declared charset decides how its bytes are read; the tree holds UTF-8.
TEST(Dom, DeclaredCharsetReadsTheBytes) {
    const std::string body = "<body><p id=p>caf\xC3\xA9 \xE2\x82\xAC \xCE\xB1</p></body>";
    const struct {
        std::string head;
        std::string text;
    } cases[] = {
        {"<meta charset=\"UTF-8\">", "caf\xC3\xA9 \xE2\x82\xAC \xCE\xB1"},
        {"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">",
         "caf\xC3\xA9 \xE2\x82\xAC \xCE\xB1"},
        // Each byte a character of code page 1252: C3 is A tilde, 82 the low quote.
        {"<meta http-equiv=Content-Type content=\"text/html; charset=iso-8859-1\">",
         "caf\xC3\x83\xC2\xA9 \xC3\xA2\xE2\x80\x9A\xC2\xAC \xC3\x8E\xC2\xB1"},
        {"", "caf\xC3\x83\xC2\xA9 \xC3\xA2\xE2\x80\x9A\xC2\xAC \xC3\x8E\xC2\xB1"},
    };
    for (const auto& c : cases) {
        auto doc = ParseDocument("<html><head>" + c.head + "</head>" + body + "</html>");
        ASSERT_NE(doc->ById("p"), nullptr);
        EXPECT_EQ(InnerText(*doc->ById("p")), c.text) << c.head;
    }
    EXPECT_FALSE(DeclaresUtf8(std::string(1100, ' ') + "<meta charset=utf-8>"));
}

} // namespace
