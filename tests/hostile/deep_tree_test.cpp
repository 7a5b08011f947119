// Trees far deeper than markup can make, built node by node: writing them out as markup and
// as text, laying them out, listing their elements and freeing them all run on a small stack.
#include <gtest/gtest.h>
#include <pthread.h>

#include "bounded.h"
#include "webview/html.h"
#include "webview/layout.h"

using namespace hostile;
using namespace webview;

namespace {

// Runs body on a thread of its own whose stack has the given size.
bool OnStackOf(size_t bytes, const std::function<bool()>& body) {
    struct Call {
        const std::function<bool()>& body;
        bool ok = false;
    } call{body};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    auto run = [](void* p) -> void* {
        auto* c = static_cast<Call*>(p);
        try {
            c->ok = c->body();
        } catch (...) {
            c->ok = false;
        }
        return nullptr;
    };
    bool started = pthread_create(&thread, &attr, run, &call) == 0;
    pthread_attr_destroy(&attr);
    if (started) pthread_join(thread, nullptr);
    return started && call.ok;
}

// A page whose body holds a chain `depth` elements deep: DIV and SPAN by turns, with a word
// at every thousandth level and at the bottom.
std::unique_ptr<Document> DeepPage(int depth, Node*& deepest) {
    auto doc = ParseDocument("<html><head><title>Deep</title></head><body></body></html>");
    Node* at = doc->Body();
    for (int i = 1; i <= depth; ++i) {
        at = at->Append(MakeElement(i % 2 ? "DIV" : "SPAN"));
        if (i % 1000 == 0 || i == depth) at->Append(MakeText("x "));
    }
    deepest = at;
    return doc;
}

size_t Count(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
    return n;
}

TEST(HostileStack, WalksOfAnyDepthTakeNoDeeperStack) {
    // Layout looks up each element's style through its ancestors, so its tree is less deep:
    // still far deeper than a small stack holds for a walk that recurses.
    struct Case {
        const char* walk;
        int depth;
        std::function<bool(Document&, Node& deepest, int depth)> check;
    } cases[] = {
        {"markup", 100'000,
         [](Document& d, Node&, int depth) {
             std::string html = OuterHtml(*d.Body());
             std::string end = "</SPAN></DIV></BODY>";
             return html.rfind("<BODY><DIV><SPAN><DIV>", 0) == 0 &&
                    html.compare(html.size() - end.size(), end.size(), end) == 0 &&
                    Count(html, "<DIV>") == size_t(depth / 2) &&
                    Count(html, "</SPAN>") == size_t(depth / 2);
         }},
        {"text", 100'000,
         [](Document& d, Node&, int depth) {
             return Count(InnerText(*d.Body()), "x") == size_t(depth / 1000);
         }},
        {"layout", 2'000,
         [](Document& d, Node& deepest, int) {
             Layout l;
             l.Run(d, 800, 600);
             const Box* box = l.BoxOf(&deepest);
             return box && box->width > 0 && l.BoxOf(deepest.parent) != nullptr;
         }},
        {"elements", 100'000,
         [](Document& d, Node&, int depth) {
             return d.Elements().size() == size_t(depth) + 4 &&
                    d.ByTag("SPAN").size() == size_t(depth / 2);
         }},
        {"free, keeping a subtree", 100'000,
         [](Document& d, Node&, int depth) {
             Node* half = d.Body();
             for (int i = 0; i < depth / 2; ++i) half = half->ElementChildren()[0];
             std::shared_ptr<Node> kept = half->shared_from_this();
             d.Root().RemoveChildren();
             int below = 0;
             for (Node* n = kept.get(); !n->ElementChildren().empty(); n = n->ElementChildren()[0])
                 ++below;
             return kept->parent == nullptr && below == depth / 2;
         }},
    };
    for (auto& c : cases) {
        Outcome o = RunBounded(
            [&] {
                return OnStackOf(256 << 10, [&] {
                    Node* deepest = nullptr;
                    auto doc = DeepPage(c.depth, deepest);
                    return c.check(*doc, *deepest, c.depth);
                });
            },
            60, 4096);
        EXPECT_EQ(o, Outcome::Passed) << c.walk << ": " << Name(o);
    }
}

} // namespace
