// Page scripts and files made to hold the host: every action ends within its budget.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "bounded.h"
#include "fixtures.h"
#include "script_page.h"
#include "webview/html.h"
#include "webview/window.h"

using namespace hostile;
using namespace webview;

namespace {

// A page whose load starts the script, on a window whose actions may take half a second.
Outcome RunPage(const std::string& script, const std::function<void(MemoryPlatform&)>& more = {}) {
    return RunBounded(
        [&] {
            MemoryPlatform m;
            test::FillMachine(m);
            if (more) more(m);
            m.AddFile(std::string(kSetup) + "\\Install.htt", ScriptPage(script));
            HostUI ui;
            WindowOptions o;
            o.actionMillis = 500;
            Window w(m, ui, o);
            w.Open(kSetup);
            w.Wait(100'000'000);
            w.Close();
            return true;
        },
        30, 4096);
}

TEST(HostileScript, EveryActionEndsWithinItsBudget) {
    struct Case {
        const char* what;
        const char* script;
    } cases[] = {
        {"timers that set more timers",
         "Sub Go\r\n setTimeout \"Go\", 1, \"VBS\"\r\n setTimeout \"Go\", 1, \"VBS\"\r\nEnd Sub"},
        {"an interval whose body loops",
         "Sub Go\r\n setInterval \"Do : Loop\", 1, \"VBS\"\r\nEnd Sub"},
        {"long statements", "Sub Go\r\n Do : n = Len(Space(20000000)) : Loop\r\nEnd Sub"},
        {"slow regular expressions", "Sub Go\r\n Set r = New RegExp : r.Pattern = \"^(a|aa)+$\"\r\n"
                                     " Do : r.Test String(28, \"a\") & \"b\" : Loop\r\nEnd Sub"},
        {"self-closing dialogs",
         "Sub Go\r\n Do : window.showModalDialog \"close.html\" : Loop\r\nEnd Sub"},
    };
    for (auto& c : cases) {
        auto start = std::chrono::steady_clock::now();
        Outcome o = RunPage(c.script, [](MemoryPlatform& m) {
            m.AddFile(std::string(kSetup) + "\\close.html",
                      "<html><body onload=\"window.close\">c</body></html>");
        });
        EXPECT_EQ(o, Outcome::Passed) << c.what << ": " << Name(o);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << c.what;
    }
}

TEST(HostileScript, TheEndOfABudgetNamesWhereTheScriptWas) {
    MemoryPlatform m;
    test::FillMachine(m);
    m.AddFile(std::string(kSetup) + "\\Install.htt",
              ScriptPage("Sub Go\r\n n = 0\r\n Do\r\n  n = n + 1\r\n Loop\r\nEnd Sub"));
    HostUI ui;
    WindowOptions o;
    o.actionMillis = 200;
    Window w(m, ui, o);
    w.Open(kSetup);
    ASSERT_EQ(w.scriptErrors.size(), 1u);
    EXPECT_EQ(w.scriptErrors[0].number, 28);
    EXPECT_TRUE(w.scriptErrors[0].line == 4 || w.scriptErrors[0].line == 5)
        << w.scriptErrors[0].line;
    EXPECT_GT(w.scriptErrors[0].column, 0);
}

// A zip file of nothing but folder entries ("d000000/", ...), stored without data.
std::string ZipOfFolders(int n) {
    std::string local, central;
    auto u16 = [](std::string& s, unsigned v) {
        s += char(v & 0xFF);
        s += char(v >> 8 & 0xFF);
    };
    auto u32 = [&](std::string& s, unsigned v) {
        u16(s, v & 0xFFFF);
        u16(s, v >> 16);
    };
    for (int i = 0; i < n; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "d%06d/", i);
        unsigned offset = unsigned(local.size());
        u32(local, 0x04034b50);
        for (unsigned v : {10u, 0u, 0u, 0u, 0x2821u}) u16(local, v);
        for (int k = 0; k < 3; ++k) u32(local, 0);
        u16(local, 8);
        u16(local, 0);
        local += name;
        u32(central, 0x02014b50);
        for (unsigned v : {20u, 10u, 0u, 0u, 0u, 0x2821u}) u16(central, v);
        for (int k = 0; k < 3; ++k) u32(central, 0);
        for (unsigned v : {8u, 0u, 0u, 0u, 0u}) u16(central, v);
        u32(central, 0x10);
        u32(central, offset);
        central += name;
    }
    std::string end;
    u32(end, 0x06054b50);
    for (unsigned v : {0u, 0u, unsigned(n), unsigned(n)}) u16(end, v);
    u32(end, unsigned(central.size()));
    u32(end, unsigned(local.size()));
    u16(end, 0);
    return local + central + end;
}

TEST(HostileFiles, DeepMarkupAndWideArchivesLoadInLinearTime) {
    std::string deep = "<html><body>";
    for (int i = 0; i < 200000; ++i) deep += "<div><b>";
    const int kFolders = 100000;
    std::string zip = ZipOfFolders(kFolders);
    auto open = [&](const char* place, size_t items) {
        return RunBounded(
            [&] {
                MemoryPlatform m;
                test::FillMachine(m);
                m.AddFile(std::string(kSetup) + "\\Install.htt", deep);
                m.AddFile("C:\\big.zip", zip);
                HostUI ui;
                Window w(m, ui);
                if (!w.Open(place)) return false;
                return items ? w.Folder() && w.Folder()->items.size() == items
                             : w.Doc() && w.Doc()->Elements().size() > 512;
            },
            10, 4096);
    };
    Outcome o = open(kSetup, 0);
    EXPECT_EQ(o, Outcome::Passed) << "deep markup: " << Name(o);
    o = open("C:\\big.zip", kFolders);
    EXPECT_EQ(o, Outcome::Passed) << "a zip of folders: " << Name(o);
}

} // namespace
