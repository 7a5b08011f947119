// Style rules and the cascade that decides what shows.
#include <gtest/gtest.h>

#include "webview/html.h"

using namespace webview;

namespace {

TEST(Css, CascadeOrderSpecificityAndInline) {
    auto doc = ParseDocument(
        "<style>SPAN { color: blue } #spnX { color: green; display:block }\r\n"
        "span { color: black } .k { color: gray } A:hover { color: red }</style>"
        "<body><span id=spnx class=k>t</span><span id=other>o</span><a id=a>l</a></body>");
    Node* x = doc->ById("spnX");
    Node* o = doc->ById("other");
    EXPECT_EQ(ComputedValue(*x, "color", doc->sheets), "green"); // id beats class and tag
    EXPECT_EQ(ComputedValue(*o, "color", doc->sheets), "black"); // later rule wins
    doc->sheets[0].AddRule("#SPNX", "color: azure");
    EXPECT_EQ(ComputedValue(*x, "color", doc->sheets), "azure"); // added later, case ignored
    x->style.Set("color", "red");
    EXPECT_EQ(ComputedValue(*x, "color", doc->sheets), "red"); // inline over every rule
    Node* a = doc->ById("a");
    EXPECT_EQ(ComputedValue(*a, "color", doc->sheets), "");
    a->SetHover(true);
    EXPECT_EQ(ComputedValue(*a, "color", doc->sheets), "red");
    EXPECT_EQ(ComputedValue(*o, "display", doc->sheets), "");
}

TEST(Css, ShorthandsAndInheritance) {
    auto doc = ParseDocument(
        "<style>#d { background: infobackground; margin:0px 5px -5px 0px; font: menu;\r\n"
        "padding: 0px 0px 5 px 5px } #d { background-color: azure }</style>"
        "<body><div id=d><span id=s>t</span></div></body>");
    Node* d = doc->ById("d");
    Node* s = doc->ById("s");
    EXPECT_EQ(ComputedValue(*d, "background-color", doc->sheets), "azure");
    EXPECT_EQ(ComputedValue(*d, "margin-bottom", doc->sheets), "-5px");
    EXPECT_EQ(ComputedValue(*d, "margin-left", doc->sheets), "0px");
    EXPECT_EQ(ComputedValue(*d, "padding-bottom", doc->sheets), "5px");
    EXPECT_EQ(ComputedValue(*s, "font-size", doc->sheets), "8pt"); // inherited
    EXPECT_EQ(ComputedValue(*s, "margin-left", doc->sheets), "");  // not inherited
    doc->sheets[0].AddRule("#d", "background: url(wvleft.gif); background-repeat: no-repeat");
    EXPECT_EQ(ComputedValue(*d, "background-color", doc->sheets), "transparent");
}

TEST(Css, DeclarationsAndCssText) {
    Declarations d;
    d.Parse("display:none; COLOR : Red;; bogus; width: 176px");
    EXPECT_EQ(d.CssText(), "DISPLAY: none; COLOR: Red; WIDTH: 176px");
    d.Set("display", "block");
    d.Set("width", "");
    EXPECT_EQ(d.CssText(), "DISPLAY: block; COLOR: Red");
    EXPECT_EQ(CssName("backgroundColor"), "background-color");
    StyleSheet sheet;
    EXPECT_FALSE(sheet.AddRule("#", "color: red"));
    EXPECT_FALSE(sheet.AddRule("", "color: red"));
    EXPECT_TRUE(sheet.AddRule("TABLE, P.pGoto", "color: red"));
    sheet.Parse("garbage { ; } } { color: red } P {");
    EXPECT_EQ(sheet.Rules().size(), 3u);
}

// What an element remembers of the cascade goes when what it came from changes: an
// ancestor's class, a move to another parent, the inline style, a rule added later.
TEST(Css, RememberedMatchesFollowTheDocument) {
    auto doc = ParseDocument("<style>.on SPAN { color: red } #b SPAN { color: blue }</style>"
                             "<body><div id=a><span id=s>t</span></div><div id=b></div></body>");
    Node* a = doc->ById("a");
    Node* s = doc->ById("s");
    EXPECT_EQ(ComputedValue(*s, "color", doc->sheets), "");
    a->SetAttr("class", "on");
    EXPECT_EQ(ComputedValue(*s, "color", doc->sheets), "red");
    a->RemoveAttr("class");
    EXPECT_EQ(ComputedValue(*s, "color", doc->sheets), "");
    std::shared_ptr<Node> keep = s->shared_from_this();
    a->Remove(s);
    doc->ById("b")->Append(keep);
    EXPECT_EQ(ComputedValue(*s, "color", doc->sheets), "blue");
    s->style.Set("color", "green");
    EXPECT_EQ(ComputedValue(*s, "color", doc->sheets), "green");
    s->style.Set("color", "");
    doc->sheets[0].AddRule("#B #S", "color: gray");
    EXPECT_EQ(ComputedValue(*s, "color", doc->sheets), "gray");
}

} // namespace
