// Names and pages that try to add markup: to the page through the host variables, and to
// the static picture that `render` writes and a browser then draws.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "browser.h"
#include "fixtures.h"
#include "tempdir.h"
#include "webview/commands.h"
#include "webview/html.h"
#include "webview/view.h"
#include "webview/window.h"

using namespace webview;

namespace {

TEST(HostileMarkup, FolderNamesStayTheValueTheyFill) {
    const char* names[] = {"x' onmouseover='Evil()' y='z", "a onclick=Evil() b",
                           "q\" onclick=\"Evil()", "t><script>Evil()</script>", "&amp; %"};
    for (const char* name : names) {
        HostVariables v{name, std::string("C:\\") + name, "C:\\WINDOWS\\Web"};
        std::string page = "<html><body><span id=a title='%THISDIRNAME%'>%THISDIRNAME%</span>"
                           "<span id=b title=%THISDIRPATH% lang=en>x</span>"
                           "<span id=c title=\"%THISDIRNAME%\">x</span></body></html>";
        auto doc = ParseDocument(SubstituteVariables(page, v));
        ASSERT_EQ(doc->Elements().size(), 6u) << name; // html head body span span span
        for (const char* id : {"a", "b", "c"}) {
            Node* n = doc->ById(id);
            ASSERT_NE(n, nullptr) << name;
            EXPECT_EQ(n->Attr("title"), id[0] == 'b' ? v.dirPath : v.dirName) << name;
            EXPECT_EQ(n->attrs.size(), id[0] == 'b' ? 3u : 2u) << name;
        }
        EXPECT_EQ(InnerText(*doc->ById("a")), name);
    }
}

TEST(HostileMarkup, VariablesAreFilledInOnePass) {
    HostVariables v{"%THISDIRPATH%", "C:\\%TEMPLATEDIR%", "C:\\WINDOWS\\Web"};
    EXPECT_EQ(SubstituteVariables("%THISDIRNAME%|%THISDIRPATH%|%TEMPLATEDIR%", v),
              "%THISDIRPATH%|C:\\%TEMPLATEDIR%|C:\\WINDOWS\\Web");
}

struct RenderTest : ::testing::Test {
    void SetUp() override { test::FillMachine(m); }
    std::string Render(const std::string& body, const std::string& script = {}) {
        m.AddFile("C:\\Program Files\\Calyras Webview Setup\\Install.htt",
                  "<html><head><title>T</title><style>/**/.ok { color: red }</style>"
                  "<script language=VBScript>\r\n" +
                      script + "\r\n</script></head><body>" + body + "</body></html>");
        Window w(m, ui);
        EXPECT_TRUE(w.Open("C:\\Program Files\\Calyras Webview Setup"));
        return RenderWindow(w);
    }
    MemoryPlatform m;
    HostUI ui;
};

TEST_F(RenderTest, OnlyInertMarkupReachesThePicture) {
    std::string page = Render(
        "<iframe srcdoc=\"<script>Evil()</script>\"></iframe>"
        "<img id=i srcset=\"http://Evil/x 1x\" src=x.gif><video poster=\"http://Evil/\"></video>"
        "<table background=\"http://Evil/t.gif\"><tr><td class=ok>cell</td></tr></table>"
        "<form action=\"javascript:Evil()\"><button formaction=\"javascript:Evil()\">b</button>"
        "<input type=image src=\"http://Evil/\"></form>"
        "<span style=\"color:red;background:u\\72l(http://Evil/)\">s1</span>"
        "<span style=\"background-image:image-set('http://Evil/' 1x)\">s2</span>"
        "<span style=\"width:expression(Evil())\">s3</span>"
        "<svg><script>Evil()</script></svg><math><mi>Evil</mi></math>"
        "<div id=d>text</div>",
        "Sub window_onload\r\n  On Error Resume Next\r\n"
        "  document.styleSheets(0).addRule \"</sty\" & \"le><scr\" & \"ipt>\", \"color: red\"\r\n"
        "  document.styleSheets(0).addRule \"#d\", \"background: url(http://Evil/)\"\r\n"
        "  document.styleSheets(0).addRule \"#d\", \"font-family: '</sty\" & \"le><scr\" & "
        "\"ipt>Evil()'\"\r\n"
        "  d.setAttribute \"x onmouseover=Evil() y\", \"z\"\r\n"
        "  d.setAttribute \"title\", \"\"\"><scr\" & \"ipt>Boom()\"\r\n"
        "End Sub");
    EXPECT_EQ(page.find("Evil"), std::string::npos) << page;
    for (const char* word : {"<script", "<iframe", "srcdoc", "srcset", "poster",
                             "background=", "action", "url", "image-set", "expression", "\\"})
        EXPECT_EQ(page.find(word), std::string::npos) << word << "\n" << page;
    EXPECT_NE(page.find(".ok { color: red }"), std::string::npos) << page;
    EXPECT_NE(page.find("<SPAN style=\"color: red\">s1</SPAN>"), std::string::npos) << page;
    EXPECT_NE(page.find("<DIV id=d title=\"&quot;&gt;&lt;script&gt;"), std::string::npos) << page;
}

// A browser that stays: it notes who it runs as and its arguments, and leaves a child behind.
TEST(HostileBrowser, RunsBoxedAndEndsAtTheDeadline) {
    char tmpl[] = "/tmp/hostile-browser-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl;
    chmod(dir.c_str(), 0777);
    std::string fake = dir + "/chromium";
    {
        std::ofstream f(fake);
        f << "#!/bin/sh\nid -u > " << dir << "/uid\necho \"$@\" > " << dir
          << "/args\nsleep 300 &\necho $! > " << dir << "/child\nsleep 300\n";
    }
    chmod(fake.c_str(), 0755);
    std::string html = dir + "/page.html";
    std::ofstream(html) << "<p>x</p>";
    std::string error;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(DrawPage(fake, html, dir + "/page.png", 100, 100, 1, error));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_NE(error.find("did not end"), std::string::npos) << error;
    auto read = [&](const char* name) { return Slurp(dir + "/" + name); };
    std::string uid = read("uid");
    EXPECT_FALSE(uid.empty());
    EXPECT_NE(uid, "0\n");
    EXPECT_EQ(read("args").find("--no-sandbox"), std::string::npos);
    EXPECT_NE(read("args").find("--proxy-server"), std::string::npos);
    pid_t child = std::atoi(read("child").c_str());
    ASSERT_GT(child, 0);
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
        gone = kill(child, 0) != 0;
        if (!gone) usleep(20000);
    }
    EXPECT_TRUE(gone) << "the browser's child outlived it";
    std::string cmd = "rm -rf " + dir;
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

} // namespace
