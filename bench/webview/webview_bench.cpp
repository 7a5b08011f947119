// Loading a 75 KB page, laying it out and writing it back as markup and text, and one
// selection change in folders of 100, 1,000 and 10,000 items (the handler walks the whole
// folder, as the template's totals do): the growth must stay linear in the number of items.
#include <benchmark/benchmark.h>

#include <string>

#include "webview/html.h"
#include "webview/layout.h"
#include "webview/platform.h"
#include "webview/window.h"

using namespace webview;

namespace {

const char* kIni = "[ExtShellFolderViews]\r\nDefault={5984FFE0-28D4-11CF-AE66-08002B2E1262}\r\n"
                   "[{5984FFE0-28D4-11CF-AE66-08002B2E1262}]\r\nPersistMoniker=file://view.htt\r\n";

// A page of about `kb` KB: a style sheet, a script block and a body of spans and paragraphs.
std::string BigPage(size_t kb = 75) {
    std::string p = "<html><head><title>Big</title><style>\r\n";
    for (int i = 0; i < 120; ++i)
        p += "#spn" + std::to_string(i) + " { padding: 0px 0px 5px 5px; display:block }\r\n";
    p += "</style><script language=VBScript>\r\nDim gTotal\r\n";
    for (int i = 0; i < 60; ++i)
        p += "Sub Routine" + std::to_string(i) + "()\r\n  Dim s\r\n  s = \"text " +
             std::to_string(i) + "\"\r\n  gTotal = gTotal + Len(s)\r\nEnd Sub\r\n";
    p +=
        "Sub Init()\r\n  spn1.innerHTML = \"<b>loaded</b>\"\r\nEnd Sub\r\n"
        "Sub aChange_onclick()\r\n  gTotal = gTotal + 1\r\n  spnChanged.innerText = \"changed \" & "
        "gTotal\r\nEnd Sub\r\n</script></head>"
        "<body onload=Init><a id=aChange>change</a><div id=divBanner>"
        "<span id=spnChanged>x</span>\r\n";
    for (int i = 0; p.size() < kb * 1024; ++i)
        p += "<span id=spn" + std::to_string(i % 200) + " title=\"tip " + std::to_string(i) +
             "\">Item <b>" + std::to_string(i) +
             "</b> with some words of text</span><p>"
             "A paragraph of ordinary page text that wraps in the pane.</p>\r\n";
    return p + "</div></body></html>";
}

const char* kSelectionPage =
    "<html><head><title>List</title><script language=VBScript>\r\n"
    "Sub filelist_SelectionChanged()\r\n"
    "  Dim f, items, i, total, n\r\n"
    "  Set f = FileList.Folder\r\n"
    "  Set items = f.Items\r\n"
    "  n = items.Count\r\n"
    "  For i = 0 To n - 1\r\n"
    "    If Not items.Item(i).IsFolder Then total = total + items.Item(i).Size\r\n"
    "  Next\r\n"
    "  spnSize.innerText = total & \" bytes in \" & n & \" items, \" & "
    "FileList.SelectedItems.Count & \" selected\"\r\n"
    "End Sub\r\n</script></head><body><span id=spnSize></span>"
    "<object id=FileList classid=\"clsid:1820FED0-473E-11D0-A96C-00C04FD705A2\"></object>"
    "</body></html>";

void LoadPage(benchmark::State& state) {
    MemoryPlatform m;
    m.AddDir("C:\\Big", kReadOnly);
    m.AddFile("C:\\Big\\desktop.ini", kIni);
    std::string page = BigPage();
    m.AddFile("C:\\Big\\view.htt", page);
    HostUI ui;
    for (auto _ : state) {
        Window w(m, ui);
        benchmark::DoNotOptimize(w.Open("C:\\Big"));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
BENCHMARK(LoadPage)->Unit(benchmark::kMillisecond);

// One layout of the loaded 75 KB page, as a resize or a measure after a change costs.
void LayoutPage(benchmark::State& state) {
    auto doc = ParseDocument(BigPage());
    for (auto _ : state) {
        Layout l;
        l.Run(*doc, 792, 476);
        benchmark::DoNotOptimize(l.BoxOf(doc->Body()));
    }
}
BENCHMARK(LayoutPage)->Unit(benchmark::kMillisecond);

// The loaded 75 KB page written back as markup (outerHTML) and as text (innerText).
void SerialisePage(benchmark::State& state) {
    auto doc = ParseDocument(BigPage());
    Node* html = doc->Html();
    for (auto _ : state) {
        benchmark::DoNotOptimize(OuterHtml(*html));
        benchmark::DoNotOptimize(InnerText(*doc->Body()));
    }
}
BENCHMARK(SerialisePage)->Unit(benchmark::kMillisecond);

// One DOM change (a span's text, as the details panel writes it, from a click's handler) and
// one measure of a pane, on a loaded page of 150 KB: the cost a page pays each time it sizes
// itself after a change.
void ChangeAndMeasure(benchmark::State& state) {
    MemoryPlatform m;
    m.AddDir("C:\\Big", kReadOnly);
    m.AddFile("C:\\Big\\desktop.ini", kIni);
    m.AddFile("C:\\Big\\view.htt", BigPage(150));
    HostUI ui;
    Window w(m, ui);
    w.Open("C:\\Big");
    Node* pane = w.Find("divBanner");
    std::string error;
    for (auto _ : state) {
        w.Fire("aChange", "click", error);
        benchmark::DoNotOptimize(w.Measure(pane));
    }
}
BENCHMARK(ChangeAndMeasure)->Unit(benchmark::kMillisecond);

void SelectionChange(benchmark::State& state) {
    MemoryPlatform m;
    m.AddDir("C:\\Many", kReadOnly);
    m.AddFile("C:\\Many\\desktop.ini", kIni);
    m.AddFile("C:\\Many\\view.htt", kSelectionPage);
    for (int64_t i = 0; i < state.range(0); ++i)
        m.AddFile("C:\\Many\\file" + std::to_string(i) + ".txt", "some text");
    HostUI ui;
    Window w(m, ui);
    w.Open("C:\\Many");
    std::string error;
    int i = 0;
    for (auto _ : state) {
        w.Select({"file" + std::to_string(i++ % 50) + ".txt"}, error);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SelectionChange)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
