// The window's static picture: the Explorer window's parts are elements that can be found, the
// controls are drawn, and nothing in it runs, fetches or carries a name unescaped.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "icons.h"
#include "webview/commands.h"
#include "webview/html.h"
#include "webview/text.h"
#include "webview/window.h"

using namespace webview;

namespace {

const char* kFileList = "<object id=FileList classid=\"clsid:1820FED0-473E-11D0-A96C-00C04FD705A2\""
                        " width=100% height=100%></object>";

struct RenderTest : ::testing::Test {
    void SetUp() override { test::FillMachine(m); }
    // The window opened on FOLDER with SELECT picked, its picture parsed again.
    std::unique_ptr<Document> Render(Window& w, const std::string& folder,
                                     const std::vector<std::string>& select = {}) {
        EXPECT_TRUE(w.Open(folder));
        std::string error;
        if (!select.empty()) {
            EXPECT_TRUE(w.Select(select, error)) << error;
        }
        w.Wait(1500);
        html = RenderWindow(w);
        return ParseDocument(html);
    }
    // The view of every folder: BODY, with SCRIPT in its head.
    void View(const std::string& body, const std::string& script = {}) {
        m.AddFile("C:\\WINDOWS\\Web\\Calyra.htt",
                  "<html><head><title>T</title><script language=VBScript>\r\n" + script +
                      "\r\n</script></head><body>" + body + "</body></html>");
    }
    // The elements under ROOT of that class, in document order.
    static std::vector<Node*> WithClass(Node& root, const std::string& cls) {
        std::vector<Node*> out;
        for (Node* e : ElementsBelow(root))
            if ((" " + e->Attr("class") + " ").find(" " + cls + " ") != std::string::npos)
                out.push_back(e);
        return out;
    }
    MemoryPlatform m;
    HostUI ui;
    std::string html;
};

TEST_F(RenderTest, WindowPartsAreElements) {
    m.AddDir("C:\\R&D <b>");
    m.AddFile("C:\\R&D <b>\\a.txt", "alpha");
    m.AddFile("C:\\R&D <b>\\x <i>&amp;.txt", "x");
    m.AddFile("C:\\R&D <b>\\z.doc", std::string(3000, 'z'));
    View(std::string("<div id=divBanner>pane</div>") + kFileList);
    Window w(m, ui);
    auto d = Render(w, "C:\\R&D <b>", {"x <i>&amp;.txt"});
    ASSERT_NE(d->ById("webview-title"), nullptr) << html;
    EXPECT_EQ(Trim(InnerText(*d->ById("webview-title"))), "R&D <b>");
    ASSERT_NE(d->ById("webview-address"), nullptr);
    EXPECT_EQ(InnerText(*d->ById("webview-address")), "C:\\R&D <b>");
    ASSERT_NE(d->ById("webview-status"), nullptr);
    EXPECT_EQ(InnerText(*d->ById("webview-status")), "1 object(s) selected");
    for (const char* id : {"webview-menu", "webview-toolbar", "webview-doc", "divBanner"})
        EXPECT_NE(d->ById(id), nullptr) << id;

    auto rows = WithClass(d->Root(), "lv-row");
    ASSERT_EQ(rows.size(), 3u);
    auto selected = WithClass(d->Root(), "lv-sel");
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], rows[1]);
    auto names = WithClass(d->Root(), "lv-name");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(InnerText(*names[1]), "x <i>&amp;.txt");
    EXPECT_NE(InnerText(*rows[2]).find("3 KB"), std::string::npos) << InnerText(*rows[2]);

    // Without a selection the status counts the folder's items and sizes its files.
    ASSERT_TRUE(w.Select({}, html));
    d = ParseDocument(RenderWindow(w));
    EXPECT_EQ(InnerText(*d->ById("webview-status")), "3 object(s)");
    EXPECT_TRUE(WithClass(d->Root(), "lv-sel").empty());
}

TEST_F(RenderTest, PlainListViewFillsTheWindow) {
    m.SetReg("HKCR\\Directory\\shellex\\ExtShellFolderViews\\"
             "{5984FFE0-28D4-11CF-AE66-08002B2E1262}\\PersistMoniker",
             "");
    m.AddFile("C:\\Data\\one.txt", "1");
    Window w(m, ui);
    auto d = Render(w, "C:\\Data", {"one.txt"});
    ASSERT_EQ(WithClass(d->Root(), "lv-sel").size(), 1u) << html;
    EXPECT_EQ(InnerText(*d->ById("webview-address")), "C:\\Data");
}

TEST_F(RenderTest, ControlsAreDrawn) {
    // A picture, a file that only calls itself one, and a drive.
    m.AddFile("C:\\Data\\pic.bmp", std::string("BM") + std::string(60, '\0'));
    m.AddFile("C:\\Data\\fake.bmp", "<script>Evil()</script>");
    struct Case {
        const char* file;
        const char* expect; // in the thumbnail's markup
        bool picture;
    } cases[] = {{"C:\\Data\\pic.bmp", "data:image/bmp;base64,Qk", true},
                 {"C:\\Data\\fake.bmp", "class=thumb", false},
                 {"C:\\", "class=pie", false}};
    for (const Case& c : cases) {
        View(std::string("<span id=spnFile>") + c.file + "</span>" +
                 "<object id=FolderIcon classid=\"clsid:E5DF9D10-3B52-11D1-83E8-00A0C90DC849\""
                 " width=32 height=32><param name=scale value=100></object>"
                 "<object id=objThumbnail "
                 "classid=\"clsid:1D2B4F40-1F10-11D1-9E88-00C04FDCAB92\"></object>"
                 "<object id=objPlayer classid=\"clsid:22D6F312-B0F6-11D0-94AB-0080C74C7E95\">"
                 "</object>" +
                 kFileList,
             "Sub window_onload\r\n objThumbnail.DisplayFile spnFile.innerText\r\nEnd Sub");
        Window w(m, ui);
        auto d = Render(w, "C:\\Data");
        Node* thumb = d->ById("objThumbnail");
        ASSERT_NE(thumb, nullptr) << c.file;
        std::string inner = InnerHtml(*thumb);
        EXPECT_NE(inner.find(c.expect), std::string::npos) << c.file << "\n" << inner;
        EXPECT_EQ(d->ByTag("IMG").size(), c.picture ? 1u : 0u) << c.file;
        EXPECT_EQ(html.find("Evil"), std::string::npos) << c.file;
        ASSERT_NE(d->ById("FolderIcon"), nullptr);
        EXPECT_EQ(WithClass(*d->ById("FolderIcon"), "ic").size(), 1u);
        EXPECT_FALSE(WithClass(*d->ById("objPlayer"), "player").empty());
        EXPECT_FALSE(WithClass(*d->ById("FileList"), "lv").empty());
    }
}

// Every element and attribute of the picture, the window's own parts included: nothing that
// runs, navigates or fetches, and no name of the machine unescaped.
TEST_F(RenderTest, StaysStatic) {
    m.AddDir("C:\\x\" onmouseover=\"Evil()");
    m.AddFile("C:\\x\" onmouseover=\"Evil()\\<img src=x onerror=Evil()>.txt", "x");
    View(
        std::string("<a id=a href=\"vbscript:Evil()\" onclick=\"Evil()\" style=\"color:red\">go</a>"
                    "<span style=\"background:url(http://x/y.gif)\">s</span>"
                    "<img src=\"http://x/y.gif\" onerror=\"Evil()\">") +
            kFileList,
        "Sub window_onload\r\n document.title = \"</title><script>Evil()</script>\"\r\nEnd Sub");
    Window w(m, ui);
    auto d = Render(w, "C:\\x\" onmouseover=\"Evil()", {"<img src=x onerror=Evil()>.txt"});
    EXPECT_EQ(html.find("Evil()\""), std::string::npos) << html;
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("url("), std::string::npos);
    EXPECT_EQ(html.find("http:"), std::string::npos);
    for (Node* n : d->Elements()) {
        for (const char* tag :
             {"SCRIPT", "IFRAME", "OBJECT", "EMBED", "LINK", "BASE", "FORM", "FRAME", "SVG"})
            EXPECT_NE(n->tag, tag);
        for (auto& [name, value] : n->attrs) {
            EXPECT_NE(name.rfind("on", 0), 0u) << name;
            EXPECT_NE(name, "href");
            if (name == "src") {
                EXPECT_EQ(value.rfind("data:image/", 0), 0u) << value;
            }
        }
    }
    EXPECT_NE(InnerText(*d->ById("webview-title")).find("onmouseover=\"Evil()"), std::string::npos);
    auto selected = WithClass(d->Root(), "lv-name");
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(InnerText(*selected[0]), "<img src=x onerror=Evil()>.txt");
    ASSERT_NE(d->ById("a"), nullptr);
    EXPECT_EQ(d->ById("a")->style.Get("color"), "red");
}

// A 4 x 4 icon file of 24 bits a pixel: red, its left column see-through by the mask.
std::string TinyIcon() {
    auto le = [](std::string& s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s += char(v >> (8 * i));
    };
    std::string image;
    le(image, 40, 4);
    le(image, 4, 4);
    le(image, 8, 4); // twice the height: colours and mask
    le(image, 1, 2);
    le(image, 24, 2);
    image += std::string(24, '\0');
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) image += std::string("\0\0\xff", 3);
    for (int y = 0; y < 4; ++y) image += std::string("\x80\0\0\0", 4);
    std::string file;
    le(file, 0, 2);
    le(file, 1, 2);
    le(file, 1, 2);
    file += std::string("\4\4\0\0", 4);
    le(file, 1, 2);
    le(file, 24, 2);
    le(file, uint32_t(image.size()), 4);
    le(file, 22, 4);
    return file + image;
}

TEST(IconFile, ReadsItsImageAndRefusesBrokenFiles) {
    Pixels p(0, 0);
    ASSERT_TRUE(ReadIconFile(TinyIcon(), 32, p));
    ASSERT_EQ(p.w, 4);
    ASSERT_EQ(p.h, 4);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(p.at(0, y), Pixels::kClear);
        for (int x = 1; x < 4; ++x) EXPECT_EQ(p.at(x, y), 0xFF0000u);
    }
    std::string icon = TinyIcon();
    struct Case {
        const char* what;
        std::string data;
    } broken[] = {{"empty", ""},
                  {"cut short", icon.substr(0, icon.size() - 1)},
                  {"no images", icon.substr(0, 4) + std::string("\0\0", 2) + icon.substr(6)},
                  {"image past the end",
                   icon.substr(0, 18) + std::string("\xf0\xff\0\0", 4) + icon.substr(22)},
                  {"a bitmap", "BM" + icon.substr(2)}};
    for (const Case& c : broken) EXPECT_FALSE(ReadIconFile(c.data, 32, p)) << c.what;
}

TEST_F(RenderTest, CustomisedFolderShowsItsOwnIcon) {
    const std::string setup = "C:\\Program Files\\Calyras Webview Setup";
    m.AddFile(setup + "\\Install.htt",
              "<html><body><object id=FolderIcon "
              "classid=\"clsid:E5DF9D10-3B52-11D1-83E8-00A0C90DC849\"></object></body></html>");
    m.AddFile(setup + "\\folder.ico", TinyIcon());
    Window w(m, ui);
    auto d = Render(w, setup);
    ASSERT_NE(d->ById("FolderIcon"), nullptr) << html;
    EXPECT_EQ(WithClass(*d->ById("FolderIcon"), "icf-0").size(), 1u) << html;
    EXPECT_NE(html.find("#ff0000"), std::string::npos);
}

} // namespace
