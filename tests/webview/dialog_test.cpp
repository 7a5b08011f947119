// Modal dialogs: the opener waits inside showModalDialog until the dialog closes.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "webview/html.h"
#include "webview/window.h"

using namespace webview;

namespace {

struct DialogTest : ::testing::Test {
    void SetUp() override {
        test::FillMachine(m);
        m.AddDir("C:\\D", kReadOnly);
        m.AddFile("C:\\D\\desktop.ini",
                  "[ExtShellFolderViews]\r\nDefault={5984FFE0-28D4-11CF-AE66-08002B2E1262}\r\n"
                  "[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]\r\nPersistMoniker=file://o.htt\r\n");
        m.AddFile("C:\\D\\o.htt",
                  "<html><body><span id=spnLog></span><script language=VBScript>\r\n"
                  "Sub Show()\r\n  Dim r\r\n"
                  "  r = showModalDialog(\"d.html\", \"arg\", \"help:no\")\r\n"
                  "  spnLog.innerText = \"back with \" & r & \" at \" & spnLog.innerText\r\n"
                  "End Sub\r\n</script><a id=aShow onclick=Show>s</a></body></html>");
        m.AddFile("C:\\D\\d.html",
                  "<html><head><title>Dialog</title></head><body onload=\"spnA.innerText = "
                  "window.dialogArguments\"><span id=spnA></span>"
                  "<a id=aClose onclick=\"window.returnValue = 5 : window.close\">x</a>"
                  "</body></html>");
    }
    MemoryPlatform m;
    HostUI ui;
    std::string error;
};

TEST_F(DialogTest, OpenerWaitsUntilTheDialogCloses) {
    Window w(m, ui);
    ASSERT_TRUE(w.Open("C:\\D"));
    bool ran = false;
    w.modalDriver = [&](Window& d) {
        ran = true;
        EXPECT_EQ(&w.Active(), &d);
        EXPECT_EQ(d.Title(), "Dialog");
        EXPECT_EQ(InnerText(*d.Find("spnA")), "arg");
        // The opener has not gone on yet.
        EXPECT_EQ(InnerText(*w.Find("spnLog")), "");
        w.Find("spnLog")->Append(MakeText("open"));
        EXPECT_TRUE(d.Fire("aClose", "click", error));
        EXPECT_TRUE(d.Closed());
    };
    ASSERT_TRUE(w.Fire("aShow", "click", error));
    EXPECT_TRUE(ran);
    EXPECT_EQ(&w.Active(), &w);
    EXPECT_EQ(InnerText(*w.Find("spnLog")), "back with 5 at open");
}

TEST_F(DialogTest, WithoutADriverTheDialogClosesAtOnce) {
    Window w(m, ui);
    ASSERT_TRUE(w.Open("C:\\D"));
    ASSERT_TRUE(w.Fire("aShow", "click", error));
    EXPECT_EQ(InnerText(*w.Find("spnLog")), "back with at ");
    EXPECT_TRUE(w.scriptErrors.empty());
}

TEST_F(DialogTest, AMissingDialogPageIsAnError) {
    m.AddFile("C:\\D\\d.html", "");
    m.AddFile("C:\\D\\o.htt",
              "<html><body><span id=spnLog></span><script language=VBScript>\r\n"
              "Sub Show()\r\n  showModalDialog \"gone.html\"\r\nEnd Sub\r\n</script>"
              "<a id=aShow onclick=Show>s</a></body></html>");
    Window w(m, ui);
    ASSERT_TRUE(w.Open("C:\\D"));
    ASSERT_TRUE(w.Fire("aShow", "click", error));
    ASSERT_EQ(w.scriptErrors.size(), 1u);
    EXPECT_EQ(w.scriptErrors[0].number, -2147024809);
}

} // namespace
