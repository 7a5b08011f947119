// The window: view choice on navigation, links, Back, the plain list view, and the texts of
// its page where they meet the machine and the scripts.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "webview/commands.h"
#include "webview/html.h"
#include "webview/window.h"

using namespace webview;

namespace {

struct WindowTest : ::testing::Test {
    void SetUp() override {
        test::FillMachine(m);
        const std::string setup = "C:\\Program Files\\Calyras Webview Setup";
        m.AddFile(setup + "\\Install.htt",
                  "<html><head><title>Setup</title></head><body>"
                  "<a id=aPreview href=\"preview.html\">Calyra.bmp</a>"
                  "<a id=aData href=\"file://C:\\Data\">data</a>"
                  "<a id=aComputer href=\"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\">mc</a>"
                  "<span id=spnThisDirPath>%THISDIRPATH%</span>"
                  "<object id=FileList classid=\"clsid:1820FED0-473E-11D0-A96C-00C04FD705A2\">"
                  "</object></body></html>");
        m.AddFile(setup + "\\Preview.html",
                  "<html><head><title>Preview</title></head><body><img src=Calyra.bmp></body>");
    }
    MemoryPlatform m;
    HostUI ui;
    std::string error;
};

TEST_F(WindowTest, LinksMoveTheWindowAndBackReturns) {
    Window w(m, ui);
    ASSERT_TRUE(w.Open("C:\\Program Files\\Calyras Webview Setup"));
    EXPECT_EQ(w.Title(), "Setup");
    EXPECT_EQ(InnerText(*w.Find("spnTHISDIRPATH")), "C:\\Program Files\\Calyras Webview Setup");
    ASSERT_TRUE(w.Fire("aPreview", "click", error));
    EXPECT_EQ(w.Title(), "Preview");
    EXPECT_EQ(w.Folder(), nullptr);
    ASSERT_TRUE(w.Back());
    EXPECT_EQ(w.Title(), "Setup");
    ASSERT_TRUE(w.Fire("aData", "click", error));
    EXPECT_EQ(w.Location(), "C:\\Data");
    ASSERT_NE(w.Find("spnTHISDIRNAME"), nullptr); // the directory class's template
    EXPECT_EQ(InnerText(*w.Find("spnTHISDIRNAME")), "Data");
    EXPECT_EQ(InnerText(*w.Find("spnTemplateDir")), "C:\\WINDOWS\\Web");
    ASSERT_TRUE(w.Back());
    ASSERT_TRUE(w.Fire("aComputer", "click", error));
    EXPECT_EQ(w.Title(), "My Computer"); // no view registered for it: the plain list view
    EXPECT_FALSE(w.HtmlView());
    EXPECT_FALSE(w.Fire("aComputer", "click", error));
    EXPECT_EQ(error, "no element aComputer");
}

TEST_F(WindowTest, SelectionNamesItemsOfTheFolder) {
    Window w(m, ui);
    ASSERT_TRUE(w.Open("C:\\Data"));
    EXPECT_TRUE(w.Select({"notes.txt", "SAMPLE.ZIP", "notes.txt"}, error));
    ASSERT_EQ(w.Selection().size(), 2u);
    EXPECT_EQ(w.Selection()[1]->name, "sample.zip");
    EXPECT_FALSE(w.Select({"hidden.txt"}, error)); // hidden items are not in the list
    EXPECT_TRUE(w.Select({}, error));
    EXPECT_TRUE(w.Selection().empty());
}

TEST_F(WindowTest, PlacesThatDoNotExistLeaveTheWindowAsItWas) {
    Window w(m, ui);
    ASSERT_TRUE(w.Open("C:\\Data"));
    EXPECT_FALSE(w.Open("C:\\Data\\corrupt.zip"));
    EXPECT_FALSE(w.Open("C:\\Nowhere"));
    EXPECT_EQ(w.Location(), "C:\\Data");
    EXPECT_EQ(w.notes.back(), "cannot open C:\\Nowhere");
    w.Close();
    EXPECT_TRUE(w.Closed());
}

TEST_F(WindowTest, ResizeKeepsAMinimumAndTheFrame) {
    Window w(m, ui);
    ASSERT_TRUE(w.Open("C:\\Data"));
    w.ResizeTo(640, 480);
    EXPECT_EQ(w.DocWidth(), 640 - w.options().frameWidth);
    EXPECT_EQ(w.DocHeight(), 480 - w.options().frameTop - w.options().frameBottom);
    w.ResizeTo(-5, -5);
    EXPECT_GE(w.DocHeight(), 0);
    EXPECT_GT(w.DocWidth(), 0);
}

// A background picture that the page's folder holds stays in the picture as its own bytes;
// one elsewhere on the net, or missing, is left out.
TEST_F(WindowTest, RenderKeepsThePagesOwnPictures) {
    m.AddDir("C:\\Pics");
    m.AddFile("C:\\Pics\\calyra.bmp", "BM12");
    m.AddFile("C:\\Pics\\page.html",
              "<html><head><style>#a { background: azure url(calyra.bmp) no-repeat }\r\n"
              "#b { background-image: url('gone.gif') }</style></head><body>"
              "<div id=a>a</div><div id=b>b</div>"
              "<span style=\"background-image: url(calyra.bmp)\">c</span></body></html>");
    Window w(m, ui);
    ASSERT_TRUE(w.Open("C:\\Pics\\page.html"));
    std::string page = RenderWindow(w);
    EXPECT_NE(
        page.find("#webview-doc #a { background-image: url(data:image/bmp;base64,Qk0xMg==) }"),
        std::string::npos)
        << page;
    EXPECT_NE(page.find("style=\"background-image: url(data:image/bmp;base64,Qk0xMg==)\""),
              std::string::npos);
    EXPECT_EQ(page.find("gone"), std::string::npos);
}

// The tree holds UTF-8: code page 1252 from the machine and the commands, UTF-16 from the
// scripts, both ways; a character beyond 1252 survives, a lone surrogate becomes U+FFFD.
TEST_F(WindowTest, PageTextsCarryEveryCharacter) {
    m.AddDir("C:\\Caf\xE9");
    m.AddFile("C:\\Caf\xE9\\p.html",
              "<html><head><meta charset=utf-8><title>t</title></head><body>"
              "<span id=s>\xCE\xB1\xCE\xA0</span><span id=caf\xC3\xA9></span><b id=o></b>"
              "<script language=vbscript>document.getElementById(\"o\").innerText = "
              "ChrW(&H416) & ChrW(&HD800) & Len(s.innerText) & AscW(Mid(s.innerText, 2)) & "
              "Chr(233)</script></body></html>");
    Window w(m, ui);
    ASSERT_TRUE(w.Open("C:\\Caf\xE9\\p.html"));
    ASSERT_NE(w.Find("o"), nullptr);
    EXPECT_EQ(InnerText(*w.Find("o")), "\xD0\x96\xEF\xBF\xBD"
                                       "2928\xC3\xA9");
    EXPECT_NE(w.Find("caf\xE9"), nullptr); // an id given in code page 1252
    std::string page = RenderWindow(w);
    // Pi ends in the byte A0, which is no no-break space here.
    EXPECT_NE(page.find("<SPAN id=s>\xCE\xB1\xCE\xA0</SPAN>"), std::string::npos) << page;
    EXPECT_NE(page.find("Caf\xC3\xA9"), std::string::npos); // the address bar
    SetInnerText(*w.Find("s"), "a\xC2\xA0"
                               "b");
    EXPECT_EQ(InnerHtml(*w.Find("s")), "a&nbsp;b");
}

TEST_F(WindowTest, AFormsMemberIsItsFirstOfThatNameInDocumentOrder) {
    m.AddFile("C:\\Data\\form.html",
              "<html><body><form id=f><div><input name=a id=first></div><input name=a id=second>"
              "</form><b id=o></b><script language=vbscript>o.innerText = f.a.id</script>"
              "</body></html>");
    Window w(m, ui);
    ASSERT_TRUE(w.Open("C:\\Data\\form.html"));
    EXPECT_EQ(InnerText(*w.Find("o")), "first");
}

} // namespace
