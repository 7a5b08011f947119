// The document tree as Internet Explorer 5.5 gives it to scripts: elements with tag names in
// capitals, their attributes, inline style and form state, text and comments.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "webview/css.h"

namespace webview {

class Node : public std::enable_shared_from_this<Node> {
  public:
    enum class Kind { Document, Element, Text, Comment };

    explicit Node(Kind k) : kind(k) {}
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    Kind kind;
    std::string tag;  // elements: upper case ("SPAN")
    std::string text; // text and comments
    Node* parent = nullptr;
    std::vector<std::shared_ptr<Node>> children; // shared: script objects keep removed nodes alive
    std::vector<std::pair<std::string, std::string>> attrs; // names lower case, source order
    Declarations style;                                     // the inline style attribute

    // Form state that scripts change without touching the markup.
    bool hasValue = false;
    std::string value;
    bool checked = false;
    bool hover = false; // set through SetHover
    int line = 0;       // source line of the start tag

    // A change that can alter which style rules match this element and those inside it: its
    // id, class, hover state or place in the tree.
    void SelectorsChanged() { stamp = NextStyleStamp(); }
    void SetHover(bool on) {
        hover = on;
        SelectorsChanged();
    }
    uint64_t stamp = 0;
    mutable std::shared_ptr<StyleMemo> styleMemo;

    bool IsElement() const { return kind == Kind::Element; }
    bool Is(std::string_view upperTag) const { return IsElement() && tag == upperTag; }
    bool HasAttr(std::string_view name) const;
    std::string Attr(std::string_view name) const;
    void SetAttr(std::string_view name, std::string_view value);
    void RemoveAttr(std::string_view name);
    std::string Id() const { return Attr("id"); }

    Node* Append(std::shared_ptr<Node> child);
    void Remove(Node* child);
    void RemoveChildren();
    std::vector<Node*> ElementChildren() const;
    Node* ParentElement() const;

    // Form values as the properties give them.
    std::string Value() const;
    void SetValue(std::string_view v);
};

std::shared_ptr<Node> MakeElement(std::string_view tag);
std::shared_ptr<Node> MakeText(std::string_view text);

// Elements whose markup has no end tag.
bool IsVoidTag(std::string_view upperTag);

// Walks the nodes below root in document order with a stack of its own, so that no depth of
// tree runs out of the host's. enter(node) says whether to go into the node's children;
// leave(node) comes after them, for each node gone into.
template <class N, class Enter, class Leave> void WalkTree(N& root, Enter&& enter, Leave&& leave) {
    std::vector<std::pair<N*, size_t>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto& [at, next] = stack.back();
        if (next < at->children.size()) {
            N* child = at->children[next++].get();
            if (enter(*child)) stack.emplace_back(child, 0);
            continue;
        }
        N* done = at;
        stack.pop_back();
        if (!stack.empty()) leave(*done);
    }
}

template <class N, class Enter> void WalkTree(N& root, Enter&& enter) {
    WalkTree(root, enter, [](N&) {});
}

// The elements below n in document order.
std::vector<Node*> ElementsBelow(Node& n);

class Document {
  public:
    Document();
    Node& Root() { return *root_; }
    const Node& Root() const { return *root_; }
    Node* Html() const;
    Node* Body() const;
    Node* Head() const;

    std::string Title() const;
    void SetTitle(std::string_view t);
    std::string url;

    // document.all(name): elements whose id or name equals name, case ignored, in order.
    std::vector<Node*> All(std::string_view name) const;
    Node* ById(std::string_view id) const;
    std::vector<Node*> ByTag(std::string_view upperTag) const;
    std::vector<Node*> Elements() const; // document order

    std::vector<StyleSheet> sheets; // from the page's STYLE blocks, first one first

    // Text of the page's script blocks and their language, in document order.
    struct Script {
        std::string language;
        std::string code;
        Node* node;
    };
    std::vector<Script> Scripts() const;

  private:
    std::shared_ptr<Node> root_;
};

} // namespace webview
