// Every page of the payload loads in the folder view on a fresh machine without a script
// error: the setup page in the setup folder, the template as the view of a folder, the help
// page and the preview page on their own.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <machine/machine.h>

#include "webview/machineadapter.h"
#include "webview/window.h"

using namespace webview;

namespace {

const std::string kPayload = WEBVIEW_PAYLOAD;
const std::string kSetup = "C:\\Program Files\\Calyras Webview Setup";

std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct PayloadTest : ::testing::Test {
    void SetUp() override {
        char tmpl[] = "/tmp/webview-payload-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        m = machine::Machine::Open(dir_ + "/machine");
        platform = std::make_unique<MachinePlatform>(m);
        // The setup folder as the setup run leaves it: the payload files, read-only.
        m->files().CreateFolder(kSetup);
        for (auto& f : std::filesystem::directory_iterator(kPayload))
            m->files().WriteFile(kSetup + "\\" + f.path().filename().string(),
                                 Read(f.path().string()));
        m->files().SetAttributes(kSetup, machine::kReadOnly);
    }
    void TearDown() override {
        platform.reset();
        m.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    void ExpectClean(Window& w, const std::string& what) {
        ASSERT_TRUE(w.HtmlView()) << what << ": " << (w.notes.empty() ? "" : w.notes.back());
        EXPECT_FALSE(w.Title().empty()) << what;
        for (auto& e : w.scriptErrors)
            ADD_FAILURE() << what << ": line " << e.line << ": " << e.number << " "
                          << e.description;
    }
    std::string dir_;
    std::shared_ptr<machine::Machine> m;
    std::unique_ptr<MachinePlatform> platform;
    HostUI ui;
};

TEST_F(PayloadTest, SetupPageInTheSetupFolder) {
    Window w(*platform, ui);
    ASSERT_TRUE(w.Open(kSetup));
    ExpectClean(w, "Install.htt");
}

TEST_F(PayloadTest, TemplateAsTheViewOfFolders) {
    m->files().CopyFile(kSetup + "\\Calyra.htt", "C:\\WINDOWS\\Web\\Calyra.htt", true);
    m->registry().Write("HKCR\\Directory\\shellex\\ExtShellFolderViews\\"
                        "{5984FFE0-28D4-11CF-AE66-08002B2E1262}",
                        "PersistMoniker", machine::RegValue::String("file://%webdir%\\Calyra.htt"));
    Window w(*platform, ui);
    std::string error;
    ASSERT_TRUE(w.Open("C:\\Program Files"));
    ExpectClean(w, "Calyra.htt on C:\\Program Files");
    ASSERT_TRUE(w.Select({"Calyras Webview Setup"}, error)) << error;
    w.Wait(5000);
    ExpectClean(w, "Calyra.htt with a folder selected");
    w.Close();
}

TEST_F(PayloadTest, HelpAndPreviewPagesOnTheirOwn) {
    for (const char* page : {"CalyraHelp.html", "Preview.html"}) {
        Window w(*platform, ui);
        ASSERT_TRUE(w.Open(kSetup + "\\" + page)) << page;
        ExpectClean(w, page);
    }
}

} // namespace
