// Measures of the block-flow layout that the resizing routine reads.
#include <gtest/gtest.h>

#include "webview/html.h"
#include "webview/layout.h"

using namespace webview;

namespace {

const char* kPanes =
    "<style>BODY { font:menu; margin:0px; padding:0px }\r\n"
    "#divBanner { position: absolute; width: 210px; height: 100%; overflow: auto }\r\n"
    "#divFilelist { position: absolute; left: 210px; height: 100% }\r\n"
    "#spnHidden { display:none } #spnName { display:block; padding: 0px 0px 5 px 5px }</style>"
    "<body scroll=no><div id=divBanner><span id=spnName>x</span>"
    "<span id=spnHidden><object style='width:176px;height:500px'></object></span>"
    "<span id=spnText style='display:block'></span></div>"
    "<div id=divFilelist><object id=FileList width=100% height=100%></object></div></body>";

struct Measures {
    int clientW, clientH, scrollH;
};

Measures Measure(Document& doc, const char* id, int w = 800, int h = 600) {
    Layout l;
    l.Run(doc, w, h);
    const Box* b = l.BoxOf(doc.ById(id));
    if (!b) return {-1, -1, -1};
    return {b->clientWidth, b->clientHeight, b->scrollHeight};
}

TEST(Layout, PanesFillTheWindowAndHiddenContentTakesNoRoom) {
    auto doc = ParseDocument(kPanes);
    Measures banner = Measure(*doc, "divBanner");
    EXPECT_EQ(banner.clientW, 210);
    EXPECT_EQ(banner.clientH, 600);
    // A short pane's content is less high than the pane.
    EXPECT_GT(banner.scrollH, 0);
    EXPECT_LT(banner.scrollH, 50);
    Measures list = Measure(*doc, "divFilelist");
    EXPECT_EQ(list.clientW, 590);
    EXPECT_EQ(list.clientH, 600);
    EXPECT_EQ(Measure(*doc, "spnHidden").clientW, -1);
    // Showing the tall object makes the pane scroll: a scroll bar takes its width.
    doc->ById("spnHidden")->style.Set("display", "block");
    banner = Measure(*doc, "divBanner", 800, 300);
    EXPECT_EQ(banner.clientW, 194);
    EXPECT_EQ(banner.clientH, 300);
    EXPECT_GT(banner.scrollH, 500);
    EXPECT_LT(banner.scrollH, 560);
}

// A height of 100% is the pane's, not the window's: the list fills the lower 30% (143 pixels,
// as IE's box model counts them, with the padding inside).
TEST(Layout, PercentHeightsResolveAgainstTheirPane) {
    auto doc = ParseDocument(
        "<style>#divBanner { position: absolute; top: 0; width: 100%; height: 70% }\r\n"
        "#divFilelist { position: absolute; left: 0; top: 70%; height: 30%; padding-top: 5px }\r\n"
        "#divHalf { height: 50% }</style><body><div id=divBanner><div id=divHalf>x</div></div>"
        "<div id=divFilelist><object id=FileList width=100% height=100%></object></div></body>");
    Measures list = Measure(*doc, "FileList", 800, 476);
    EXPECT_EQ(list.clientW, 800);
    EXPECT_EQ(list.clientH, 138);
    EXPECT_EQ(Measure(*doc, "divFilelist", 800, 476).clientH, 143);
    EXPECT_EQ(Measure(*doc, "divHalf", 800, 476).clientH, 167);
}

TEST(Layout, TextWrapsAtThePaneWidth) {
    auto doc = ParseDocument(kPanes);
    std::string words;
    for (int i = 0; i < 200; ++i) words += "word ";
    SetInnerText(*doc->ById("spnText"), words);
    int wide = Measure(*doc, "spnText", 800, 600).clientH;
    doc->sheets[0].AddRule("#divBanner", "width: 105px");
    int narrow = Measure(*doc, "spnText", 800, 600).clientH;
    EXPECT_GT(wide, 100);
    EXPECT_GT(narrow, wide * 3 / 2);
    // Line breaks count as lines even without text.
    SetInnerHtml(*doc->ById("spnText"), "<br><br><br><br>");
    EXPECT_GE(Measure(*doc, "spnText").clientH, 4 * 12);
}

} // namespace
