// The window without scripts: view choice on navigation, links, Back, the plain list view.
#include <gtest/gtest.h>

#include "fixtures.h"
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

} // namespace

#include "webview/commands.h"

namespace {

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

} // namespace
