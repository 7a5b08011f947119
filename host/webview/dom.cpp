// The document tree: nodes, attributes, form state and the lookups scripts make.
#include "webview/dom.h"

#include <algorithm>

#include "webview/text.h"

namespace webview {

// Children that nothing else holds are freed here one after another, each with its
// children taken away first, so that freeing a deep tree takes no deeper stack.
Node::~Node() {
    // The list owns a node between losing its parent and being freed, so nodes from different
    // depths wait side by side instead of one destructor calling the next.
    std::vector<std::shared_ptr<Node>> orphans;
    auto release = [&](Node& n) {
        for (auto& c : n.children) {
            c->parent = nullptr;
            // A count of one means this vector was the last owner. A node that is also held
            // elsewhere is only cut loose and lives on with its own subtree intact.
            if (c.use_count() == 1) orphans.push_back(std::move(c));
        }
        n.children.clear();
    };
    release(*this);
    while (!orphans.empty()) {
        // The pointer is moved out before the pop, and the node dies at the end of this turn with
        // its children already gone, so its own destructor finds nothing to release.
        std::shared_ptr<Node> n = std::move(orphans.back());
        orphans.pop_back();
        release(*n);
    }
}

bool Node::HasAttr(std::string_view name) const {
    for (auto& a : attrs)
        if (EqualNoCase(a.first, name)) return true;
    return false;
}

std::string Node::Attr(std::string_view name) const {
    // Inline style is kept parsed in its own member, so its text is built on request and the entry
    // in attrs is never read for it.
    if (EqualNoCase(name, "style")) return style.CssText();
    for (auto& a : attrs)
        if (EqualNoCase(a.first, name)) return a.second;
    // A missing attribute and one set to "" look the same here; callers that must tell them apart
    // ask HasAttr as well.
    return {};
}

void Node::SetAttr(std::string_view name, std::string_view v) {
    if (EqualNoCase(name, "style")) {
        style.Parse(v);
        // The empty entry is a marker that makes HasAttr("style") true; the text itself comes from
        // the style member.
        if (!HasAttr("style")) attrs.emplace_back("style", "");
        return;
    }
    // Of the attributes, just id and class report a selector change, here and in RemoveAttr.
    if (EqualNoCase(name, "id") || EqualNoCase(name, "class")) SelectorsChanged();
    for (auto& a : attrs)
        if (EqualNoCase(a.first, name)) {
            a.second = std::string(v);
            return;
        }
    // New names are stored in lower case, which Document::All relies on when it compares with "id"
    // and "name" exactly.
    attrs.emplace_back(LowerAscii(name), std::string(v));
}

void Node::RemoveAttr(std::string_view name) {
    if (EqualNoCase(name, "id") || EqualNoCase(name, "class")) SelectorsChanged();
    attrs.erase(std::remove_if(attrs.begin(), attrs.end(),
                               [&](auto& a) { return EqualNoCase(a.first, name); }),
                attrs.end());
}

// The child is not taken out of an earlier parent's list, so pass a node that has none. The
// returned pointer is borrowed; the children vector owns the node.
Node* Node::Append(std::shared_ptr<Node> child) {
    child->parent = this;
    child->SelectorsChanged();
    children.push_back(std::move(child));
    return children.back().get();
}

void Node::Remove(Node* child) {
    for (auto it = children.begin(); it != children.end(); ++it)
        if (it->get() == child) {
            // The parent link is cleared before the erase, because the erase may free the child.
            child->parent = nullptr;
            child->SelectorsChanged();
            children.erase(it);
            return;
        }
}

void Node::RemoveChildren() {
    for (auto& c : children) {
        // Script objects may still hold these nodes, and a parent pointer left in place would
        // dangle once this node is freed.
        c->parent = nullptr;
        c->SelectorsChanged();
    }
    children.clear();
}

std::vector<Node*> Node::ElementChildren() const {
    std::vector<Node*> r;
    for (auto& c : children)
        if (c->IsElement()) r.push_back(c.get());
    return r;
}

Node* Node::ParentElement() const {
    // The HTML element hangs below the document node, which is not an element, so it has no parent
    // element.
    return parent && parent->IsElement() ? parent : nullptr;
}

std::string Node::Value() const {
    // Once SetValue has run, even with "", the markup is no longer consulted. Before that a
    // TEXTAREA answers with its text children and other elements with the value attribute.
    if (hasValue) return value;
    if (tag == "TEXTAREA") {
        std::string s;
        for (auto& c : children)
            if (c->kind == Kind::Text) s += c->text;
        // The parser drops one leading line break of a TEXTAREA; so does the value.
        return s;
    }
    return Attr("value");
}

void Node::SetValue(std::string_view v) {
    hasValue = true;
    value = std::string(v);
}

std::shared_ptr<Node> MakeElement(std::string_view tag) {
    auto n = std::make_shared<Node>(Node::Kind::Element);
    // Tags are kept in upper case, since ByTag and IsVoidTag compare them exactly: "br" would not
    // count as void, "BR" does.
    n->tag = UpperAscii(tag);
    return n;
}

std::shared_ptr<Node> MakeText(std::string_view text) {
    auto n = std::make_shared<Node>(Node::Kind::Text);
    n->text = std::string(text);
    return n;
}

bool IsVoidTag(std::string_view t) {
    static const std::string_view kVoid[] = {"AREA",  "BASE",  "BASEFONT", "BR",  "COL",
                                             "EMBED", "FRAME", "HR",       "IMG", "INPUT",
                                             "LINK",  "META",  "PARAM",    "WBR", "ISINDEX"};
    for (auto v : kVoid)
        if (t == v) return true;
    return false;
}

Document::Document() : root_(std::make_shared<Node>(Node::Kind::Document)) {}

namespace {

// f for each element below n, in document order.
template <class F> void Walk(Node& n, F&& f) {
    WalkTree(n, [&](Node& c) {
        if (!c.IsElement()) return false;
        f(c);
        return true;
    });
}

Node* ChildByTag(const Node* n, std::string_view tag) {
    // Passing null through lets Body and Head hand over the result of Html without checking it.
    if (!n) return nullptr;
    for (auto& c : n->children)
        if (c->Is(tag)) return c.get();
    return nullptr;
}

} // namespace

Node* Document::Html() const {
    return ChildByTag(root_.get(), "HTML");
}
Node* Document::Body() const {
    return ChildByTag(Html(), "BODY");
}
Node* Document::Head() const {
    return ChildByTag(Html(), "HEAD");
}

std::string Document::Title() const {
    auto t = ByTag("TITLE");
    if (t.empty()) return {};
    std::string s;
    for (auto& c : t[0]->children)
        if (c->kind == Node::Kind::Text) s += c->text;
    return Trim(s);
}

void Document::SetTitle(std::string_view t) {
    auto v = ByTag("TITLE");
    Node* title = v.empty() ? nullptr : v[0];
    if (!title) {
        Node* head = Head();
        // Without a HEAD there is nowhere to put a new TITLE, and the call leaves the tree as it
        // was.
        if (!head) return;
        title = head->Append(MakeElement("TITLE"));
    }
    title->RemoveChildren();
    title->Append(MakeText(t));
}

std::vector<Node*> Document::All(std::string_view name) const {
    std::vector<Node*> r;
    Walk(*root_, [&](Node& n) {
        for (auto& a : n.attrs)
            if ((a.first == "id" || a.first == "name") && EqualNoCase(a.second, name)) {
                r.push_back(&n);
                // An element whose id and name both match is listed once.
                break;
            }
    });
    return r;
}

Node* Document::ById(std::string_view id) const {
    Node* found = nullptr;
    Walk(*root_, [&](Node& n) {
        // HasAttr matters for an empty id: Attr gives "" for elements without one, and they would
        // match. The first match in document order wins.
        if (!found && EqualNoCase(n.Attr("id"), id) && n.HasAttr("id")) found = &n;
    });
    return found;
}

std::vector<Node*> Document::ByTag(std::string_view tag) const {
    std::vector<Node*> r;
    Walk(*root_, [&](Node& n) {
        if (n.tag == tag) r.push_back(&n);
    });
    return r;
}

std::vector<Node*> Document::Elements() const {
    return ElementsBelow(*root_);
}

std::vector<Node*> ElementsBelow(Node& n) {
    std::vector<Node*> r;
    Walk(n, [&](Node& e) { r.push_back(&e); });
    return r;
}

std::vector<Document::Script> Document::Scripts() const {
    std::vector<Script> r;
    for (Node* n : ByTag("SCRIPT")) {
        std::string code;
        for (auto& c : n->children)
            if (c->kind == Node::Kind::Text) code += c->text;
        std::string lang = n->Attr("language");
        // The type attribute is used only when language is missing or empty.
        if (lang.empty()) lang = n->Attr("type");
        r.push_back({lang, code, n});
    }
    return r;
}

} // namespace webview
