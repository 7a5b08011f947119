// Element, style and collection objects: the document tree as scripts use it.
#include <algorithm>

#include "controls.h"
#include "page.h"
#include "scriptbind.h"
#include "shellobjects.h"
#include "webview/html.h"
#include "webview/layout.h"
#include "webview/text.h"

#include "text/codepage.h"

namespace webview {

using vbs::Args;
using vbs::ScriptError;
using vbs::Value;

namespace {

bool IsEventName(std::string_view name) {
    // The bare word "on" is too short to count, but a longer name that starts with it passes,
    // whether or not such an event exists.
    return name.size() > 2 && EqualNoCase(name.substr(0, 2), "on");
}

// Looks for a handler object first, then for code text set by script, then for the inline
// attribute. An empty code entry means the handler was taken away, so it gives Null and hides the
// inline attribute.
Value HandlerValue(Page& page, const Node* n, std::string_view name) {
    auto it = page.handlers.find({n, Lower(name)});
    if (it != page.handlers.end() && it->second) return Value(it->second);
    auto code = page.codeHandlers.find({n, Lower(name)});
    if (code != page.codeHandlers.end())
        return code->second.empty() ? Value::Null() : Dom(code->second);
    if (n && n->HasAttr(Lower(name))) return Dom(n->Attr(Lower(name)));
    return Value::Null();
}

} // namespace

// Assigning onclick and the like: GetRef's object, code text, or "" / Nothing / Null to take
// the handler away (the inline attribute's too).
void SetHandler(Page& page, const Node* n, std::string_view name, const Value& v) {
    // The lower-case key makes onClick and onclick share one entry, matching the lookup in
    // HandlerValue.
    std::pair<const Node*, std::string> key{n, Lower(name)};
    // Both maps are cleared first, so a node and event have an entry in one of them at most.
    page.handlers.erase(key);
    page.codeHandlers.erase(key);
    // Nothing, Null and Empty store "" instead of leaving no entry, because without an entry
    // HandlerValue would fall back to the inline attribute. An empty string ends up as the same
    // marker through the last branch.
    if (v.isObject() && v.objectPtr())
        page.handlers[key] = v.object();
    else if (v.isObject() || v.isNull() || v.isEmpty())
        page.codeHandlers[key] = "";
    else
        page.codeHandlers[key] = DomText(v);
}

namespace {

// Writes go straight to the node's own style, so several of these objects for one node agree with
// each other. Sharing ownership of the node keeps a style object usable after its element has left
// the tree.
class StyleObject : public vbs::Object {
  public:
    StyleObject(Page& p, std::shared_ptr<Node> n) : p_(p), n_(std::move(n)) {}
    std::string TypeName() const override { return "HTMLStyle"; }
    Value Get(std::string_view name, Args) override {
        if (SameName(name, "cssText")) return Dom(n_->style.CssText());
        return Dom(n_->style.Get(CssName(name)));
    }
    void Let(std::string_view name, Args, const Value& v) override {
        if (SameName(name, "cssText"))
            n_->style.Parse(DomText(v));
        else
            n_->style.Set(CssName(name), Trim(DomText(v)));
        p_.Touch();
    }

  private:
    Page& p_;
    std::shared_ptr<Node> n_;
};

// A live collection: it stores only the root and works out its items afresh on each access. A
// script that changes the tree inside an index loop therefore sees length and positions shift, and
// each access costs another pass over the nodes.
class CollectionObject : public vbs::Object {
  public:
    CollectionObject(Page& p, std::shared_ptr<Node> root, bool childrenOnly)
        : p_(p), root_(std::move(root)), childrenOnly_(childrenOnly) {}
    std::string TypeName() const override { return "DispHTMLElementCollection"; }
    std::vector<Node*> Items() const {
        return childrenOnly_ ? root_->ElementChildren() : ElementsBelow(*root_);
    }
    Value Get(std::string_view name, Args args) override {
        if (SameName(name, "length")) return Int(long(Items().size()));
        if (SameName(name, "tags")) {
            if (args.empty()) throw ScriptError(450);
            std::string tag = UpperAscii(DomText(args[0]));
            std::vector<Node*> items;
            for (Node* n : Items())
                if (n->tag == tag) items.push_back(n);
            // The result of tags() is a fixed list and no longer follows the tree, unlike the
            // collection it came from.
            return List(items);
        }
        if (name.empty() || SameName(name, "item")) {
            // With no argument, both the default property and item give the collection itself.
            if (args.empty()) return Value(shared_from_this());
            return Lookup(args[0]);
        }
        // document.all.spnName
        return Lookup(Str(std::string(name)));
    }
    bool Enumerate(std::vector<Value>& items) override {
        for (Node* n : Items()) items.push_back(Value(p_.ElementObject(n)));
        return true;
    }

  private:
    Value List(const std::vector<Node*>& items);
    // A number is a position counted from 0, and anything else is matched against id and name.
    // With three items, 0 to 2 give an element while -1 and 3 give Null. For text, no match gives
    // Null, one gives the element and several give a ListObject. The string "2" is looked up as a
    // name, not as a position.
    Value Lookup(const Value& key) {
        std::vector<Node*> items = Items();
        if (key.isNumber()) {
            int32_t i = key.toLong();
            if (i < 0 || size_t(i) >= items.size()) return Value::Null();
            return Value(p_.ElementObject(items[size_t(i)]));
        }
        std::string k = DomText(key);
        std::vector<Node*> hits;
        // The HasAttr tests stop an empty key from matching the elements that have no id or name.
        for (Node* n : items)
            if ((n->HasAttr("id") && EqualNoCase(n->Attr("id"), k)) ||
                (n->HasAttr("name") && EqualNoCase(n->Attr("name"), k)))
                hits.push_back(n);
        if (hits.empty()) return Value::Null();
        if (hits.size() == 1) return Value(p_.ElementObject(hits[0]));
        return List(hits);
    }
    Page& p_;
    std::shared_ptr<Node> root_;
    bool childrenOnly_;
};

// A fixed list of elements (several elements of one name, tags()).
class ListObject : public vbs::Object {
  public:
    // The list owns its nodes, so they stay valid here even when a script removes them from the
    // tree.
    ListObject(Page& p, std::vector<std::shared_ptr<Node>> items)
        : p_(p), items_(std::move(items)) {}
    std::string TypeName() const override { return "DispHTMLElementCollection"; }
    Value Get(std::string_view name, Args args) override {
        if (SameName(name, "length")) return Int(long(items_.size()));
        if (name.empty() || SameName(name, "item")) {
            if (args.empty()) return Value(shared_from_this());
            int32_t i = args[0].toLong();
            if (i < 0 || size_t(i) >= items_.size()) return Value::Null();
            return Value(p_.ElementObject(items_[size_t(i)].get()));
        }
        // There is no lookup by name in a fixed list; a property other than length and item is an
        // error.
        throw ScriptError(438);
    }
    bool Enumerate(std::vector<Value>& items) override {
        for (auto& n : items_) items.push_back(Value(p_.ElementObject(n.get())));
        return true;
    }

  private:
    Page& p_;
    std::vector<std::shared_ptr<Node>> items_;
};

Value CollectionObject::List(const std::vector<Node*>& items) {
    std::vector<std::shared_ptr<Node>> keep;
    // The raw pointers are turned into owning ones at once, since the new list may outlive the
    // nodes' place in the tree.
    for (Node* n : items) keep.push_back(n->shared_from_this());
    return Value(std::make_shared<ListObject>(p_, std::move(keep)));
}

// A name on this list reads as "" when the attribute is missing, where an unknown name raises
// error 438, and assigning to it writes the attribute instead of an expando.
bool ReflectsAttribute(std::string_view name) {
    for (auto* a : {"wrap",     "href",    "src",       "name",    "type",   "cols",   "rows",
                    "align",    "target",  "language",  "classid", "alt",    "valign", "colSpan",
                    "tabIndex", "size",    "maxLength", "action",  "method", "for",    "event",
                    "htmlFor",  "content", "scroll",    "bgColor", "face",   "color",  "border"})
        if (EqualNoCase(name, a)) return true;
    return false;
}

// Turns a script's property name into the name used in markup: htmlFor becomes for, className
// becomes class, and the rest are just lowered, as colSpan to colspan.
std::string AttrName(std::string_view name) {
    if (EqualNoCase(name, "htmlFor")) return "for";
    if (EqualNoCase(name, "className")) return "class";
    return Lower(name);
}

// The script's view of one node. Reads, method calls and statements all arrive in Get, and
// assignments arrive in Let. Tree state lives in the node, while properties a script invents live
// in this object and do not show up in markup.
class ElementObj : public vbs::Object {
  public:
    ElementObj(Page& p, std::shared_ptr<Node> n) : p_(p), n_(std::move(n)) {}
    std::string TypeName() const override { return "Html" + n_->tag + "Element"; }
    Node* node() const { return n_.get(); }

    // The order of the tests decides who answers: built-in names first, then an attached control,
    // then the fields of a FORM or SELECT, then expandos and last the attributes. A new built-in
    // name placed here hides the same name in the later groups.
    Value Get(std::string_view name, Args args) override {
        Node& n = *n_;
        // An empty name asks for the default property: the control's own if there is one, the href
        // of an A, otherwise the element itself.
        if (name.empty()) {
            if (Control* c = p_.ControlOf(&n)) return c->Get(name, args);
            if (n.tag == "A") return Dom(n.Attr("href"));
            return Value(shared_from_this());
        }
        if (SameName(name, "id")) return Dom(n.Attr("id"));
        if (SameName(name, "className")) return Dom(n.Attr("class"));
        if (SameName(name, "tagName") || SameName(name, "nodeName")) return Dom(n.tag);
        if (SameName(name, "title")) return Dom(n.Attr("title"));
        if (SameName(name, "innerHTML")) return Dom(InnerHtml(n));
        if (SameName(name, "outerHTML")) return Dom(OuterHtml(n));
        if (SameName(name, "innerText") || SameName(name, "outerText")) return Dom(InnerText(n));
        if (SameName(name, "style") || SameName(name, "runtimeStyle"))
            return Value(std::make_shared<StyleObject>(p_, n_));
        if (SameName(name, "currentStyle")) return Value(std::make_shared<CurrentStyle>(p_, n_));
        if (SameName(name, "checked")) return Bool(n.checked);
        if (SameName(name, "value")) return Dom(n.Value());
        if (SameName(name, "disabled")) return Bool(n.HasAttr("disabled"));
        if (SameName(name, "readOnly")) return Bool(n.HasAttr("readonly"));
        if (SameName(name, "children") || SameName(name, "all")) {
            auto c = MakeCollection(p_, n_, SameName(name, "children"));
            return args.empty() ? Value(c) : c->Get("", args); // children(2)
        }
        if (SameName(name, "parentElement")) {
            Node* parent = n.ParentElement();
            if (!parent) return Value::Nothing();
            return Value(p_.ElementObject(parent));
        }
        if (SameName(name, "document")) return Value(p_.DocumentObject());
        if (SameName(name, "sourceIndex")) {
            auto all = p_.doc->Elements();
            return Int(long(std::find(all.begin(), all.end(), &n) - all.begin()));
        }
        for (auto* m : {"clientWidth", "clientHeight", "scrollHeight", "scrollWidth", "offsetWidth",
                        "offsetHeight", "offsetTop", "offsetLeft"})
            if (SameName(name, m)) return Int(Measure(m));
        if (SameName(name, "scrollTop") || SameName(name, "scrollLeft")) return Int(0);
        if (n.tag == "IMG" && (SameName(name, "complete") || SameName(name, "fileSize"))) {
            uint64_t size = 0;
            // An empty result from Resolve means the image was not found. Then complete is False
            // and fileSize is the text "-1".
            bool found = !p_.win.Resolve(n.Attr("src"), &size).empty();
            if (SameName(name, "complete")) return Bool(found);
            return Dom(found ? std::to_string(size) : "-1");
        }
        // For an element with a control the name is left to fall through to the control further
        // down.
        if (IsEventName(name) && !p_.ControlOf(&n)) return HandlerValue(p_, &n, name);
        if (SameName(name, "getAttribute")) {
            if (args.empty()) throw ScriptError(450);
            std::string a = AttrName(DomText(args[0]));
            // Null tells a script that the attribute is absent, as opposed to present but empty,
            // which gives "".
            if (!n.HasAttr(a)) return Value::Null();
            return Dom(n.Attr(a));
        }
        if (SameName(name, "setAttribute")) {
            if (args.size() < 2) throw ScriptError(450);
            std::string a = AttrName(DomText(args[0]));
            // A name that markup could not hold would add attributes when written out.
            if (a.empty() || a.find_first_of(" \t\r\n\f\"'<>/=`&") != std::string::npos ||
                std::any_of(a.begin(), a.end(), [](char c) { return (unsigned char)c < 32; }))
                throw ScriptError(5);
            std::string value = DomText(args[1]);
            vbs::ChargeCall(a.size() + value.size());
            n.SetAttr(a, value);
            p_.Touch();
            return Value();
        }
        if (SameName(name, "removeAttribute")) {
            if (args.empty()) throw ScriptError(450);
            std::string a = AttrName(DomText(args[0]));
            // Must be read before the removal, as it is the method's result.
            bool had = n.HasAttr(a);
            n.RemoveAttr(a);
            p_.Touch();
            return Bool(had);
        }
        if (SameName(name, "click")) {
            p_.FireEvent(&n, "click");
            return Value();
        }
        if (SameName(name, "focus")) {
            p_.MoveFocus(&n);
            return Value();
        }
        // Accepted without effect, so that scripts calling them carry on.
        if (SameName(name, "select") || SameName(name, "scrollIntoView")) return Value();
        if (SameName(name, "blur")) {
            // An element that has the focus gives it up through MoveFocus; for another element
            // just the event is fired.
            if (p_.Focused() == &n)
                p_.MoveFocus(nullptr);
            else
                p_.FireEvent(&n, "blur");
            return Value();
        }
        if (SameName(name, "contains")) {
            if (args.empty()) throw ScriptError(450);
            Node* other = args[0].isObject() ? NodeOfObject(args[0].objectPtr()) : nullptr;
            // Climbs from the argument towards the root, starting at the argument itself, so an
            // element contains itself. An argument that is not an element object leaves the loop
            // unentered and gives False.
            for (Node* cur = other; cur; cur = cur->parent)
                if (cur == &n) return Bool(true);
            return Bool(false);
        }
        if (SameName(name, "insertAdjacentHTML")) {
            if (args.size() < 2) throw ScriptError(450);
            InsertAdjacent(DomText(args[0]), DomText(args[1]));
            return Value();
        }
        // The control sees only names that nothing above has claimed; id, style or innerHTML are
        // answered from the node. The name "object" gives the control itself.
        if (Control* c = p_.ControlOf(&n)) {
            if (SameName(name, "object")) return Value(c->shared_from_this());
            return c->Get(name, args);
        }
        // Makes form.fieldName work. The first match in document order wins, and a field whose
        // name equals a built-in property, such as "title", cannot be reached this way because the
        // property has already answered.
        if (n.tag == "FORM" || n.tag == "SELECT") {
            std::vector<Node*> hits;
            for (Node* e : ElementsBelow(n))
                if (EqualNoCase(e->Attr("name"), Utf8FromAnsi(name)) ||
                    EqualNoCase(e->Attr("id"), Utf8FromAnsi(name)))
                    hits.push_back(e);
            if (!hits.empty()) return Value(p_.ElementObject(hits[0]));
        }
        auto ex = expandos_.find(Lower(name));
        if (ex != expandos_.end()) return ex->second;
        // On an element without attributes, href gives "" because it is on the reflected list,
        // while a made-up name raises 438. The made-up name is readable once the markup carries an
        // attribute of that name.
        if (ReflectsAttribute(name) || n.HasAttr(AttrName(name)))
            return Dom(n.Attr(AttrName(name)));
        throw ScriptError(438);
    }

    // A method called as a statement runs through Get and its result is dropped, which is why Get
    // holds code with side effects.
    void Call(std::string_view name, Args args) override { Get(name, args); }

    void Let(std::string_view name, Args args, const Value& v) override {
        Node& n = *n_;
        p_.Touch();
        vbs::ChargeCall(v.isString() ? v.text().size() : 16); // whatever is set is kept
        // Here the control comes before the node, the reverse of Get: all but these four names go
        // to it and return. A value assigned to such an element therefore never reaches
        // Node::SetValue below.
        if (Control* c = p_.ControlOf(&n)) {
            if (!SameName(name, "id") && !SameName(name, "className") && !SameName(name, "title") &&
                !SameName(name, "innerHTML"))
                return c->Let(name, args, v);
        }
        if (SameName(name, "id")) return n.SetAttr("id", DomText(v));
        if (SameName(name, "className")) return n.SetAttr("class", DomText(v));
        if (SameName(name, "title")) return n.SetAttr("title", DomText(v));
        if (SameName(name, "innerHTML")) {
            // A void element such as BR cannot hold children.
            if (IsVoidTag(n.tag)) throw ScriptError(kInvalidArgument, "Invalid argument.");
            std::string html = DomText(v);
            vbs::ChargeCall(html.size() * 3); // the nodes it becomes
            SetInnerHtml(n, html);
            return;
        }
        if (SameName(name, "innerText")) return SetInnerText(n, DomText(v));
        if (SameName(name, "outerHTML")) return ReplaceOuter(DomText(v));
        if (SameName(name, "checked")) {
            // Text counts as checked unless it is empty or "false" in any letter case, so the
            // string "0" checks the box while the number 0 goes through toBool and clears it.
            n.checked =
                v.isString() ? !v.str().empty() && !EqualNoCase(v.str(), "false") : v.toBool();
            return;
        }
        if (SameName(name, "value")) return n.SetValue(DomText(v));
        // The presence of the attribute is the state, and Get tests just that. Off must remove the
        // attribute, since storing "false" would still read as True.
        if (SameName(name, "disabled") || SameName(name, "readOnly")) {
            bool on = v.toBool();
            if (on)
                n.SetAttr(Lower(name), "");
            else
                n.RemoveAttr(Lower(name));
            return;
        }
        // These names cannot be assigned. Without the error the value would land among the
        // expandos, where Get would never find it behind the built-in name.
        if (SameName(name, "style") || SameName(name, "children") || SameName(name, "all") ||
            SameName(name, "parentElement") || SameName(name, "tagName"))
            throw ScriptError(kInvalidArgument, "Invalid argument.");
        if (SameName(name, "scrollTop") || SameName(name, "scrollLeft")) return;
        if (IsEventName(name)) return SetHandler(p_, &n, name, v);
        if (ReflectsAttribute(name)) return n.SetAttr(AttrName(name), DomText(v));
        // Keys are lowered because Get looks them up that way. An expando hides a markup attribute
        // of the same name on a plain read, but getAttribute still sees the attribute.
        expandos_[Lower(name)] = v;
    }
    void Set(std::string_view name, Args args, const Value& v) override { Let(name, args, v); }

    bool Enumerate(std::vector<Value>& items) override {
        if (Control* c = p_.ControlOf(n_.get())) return c->Enumerate(items);
        return false;
    }

  private:
    // Has no Let of its own and keeps no values: each read is worked out from the node and the
    // document's sheets as they are then.
    class CurrentStyle : public vbs::Object {
      public:
        CurrentStyle(Page& p, std::shared_ptr<Node> n) : p_(p), n_(std::move(n)) {}
        Value Get(std::string_view name, Args) override {
            std::string prop = CssName(name);
            if (prop == "display") return Dom(DisplayOf(*n_, p_.doc->sheets));
            return Dom(ComputedValue(*n_, prop, p_.doc->sheets));
        }

      private:
        Page& p_;
        std::shared_ptr<Node> n_;
    };

    long Measure(std::string_view m) {
        // An element with no box measures 0 in every direction.
        const Box* b = p_.Measure(n_.get());
        if (!b) return 0;
        // Inline elements have no client size, apart from the four tags named here. An inline SPAN
        // with a box 40 wide gives clientWidth 0 but offsetWidth 40.
        bool inlineBox = DisplayOf(*n_, p_.doc->sheets) == "inline" && n_->tag != "OBJECT" &&
                         n_->tag != "IMG" && n_->tag != "TEXTAREA" && n_->tag != "INPUT";
        if (m == std::string_view("clientWidth")) return inlineBox ? 0 : b->clientWidth;
        if (m == std::string_view("clientHeight")) return inlineBox ? 0 : b->clientHeight;
        if (m == std::string_view("scrollHeight")) return b->scrollHeight;
        if (m == std::string_view("scrollWidth")) return b->scrollWidth;
        if (m == std::string_view("offsetWidth")) return b->width;
        if (m == std::string_view("offsetHeight")) return b->height;
        if (m == std::string_view("offsetTop")) return b->y;
        // What remains is offsetLeft, as Get passes only the names in its own list.
        return b->x;
    }
    void ReplaceOuter(const std::string& html) {
        Node* parent = n_->parent;
        if (!parent) throw ScriptError(kInvalidArgument, "Invalid argument.");
        // The holder takes the parent's tag because the new nodes will become that parent's
        // children; directly below the document node a DIV stands in.
        auto holder = MakeElement(parent->IsElement() ? parent->tag : "DIV");
        vbs::ChargeCall(html.size() * 4);
        SetInnerHtml(*holder, html, parent);
        auto& kids = parent->children;
        auto pos =
            std::find_if(kids.begin(), kids.end(), [&](auto& c) { return c.get() == n_.get(); });
        if (pos == kids.end()) return;
        size_t at = size_t(pos - kids.begin());
        // This object's own pointer keeps the old node alive through the erase, so n_ can still be
        // used on the next lines.
        kids.erase(kids.begin() + long(at));
        n_->parent = nullptr;
        n_->SelectorsChanged();
        // The index moves on with each insert, which keeps the order: replacing child 1 with two
        // nodes puts them at 1 and 2, and the old child 2 moves to 3.
        for (auto& c : holder->children) {
            c->parent = parent;
            c->SelectorsChanged();
            kids.insert(kids.begin() + long(at++), c);
        }
        // Needed before the holder dies: its destructor sets the parent of its remaining children
        // to null, which would undo the links just made.
        holder->children.clear();
    }
    void InsertAdjacent(const std::string& where, const std::string& html) {
        auto holder = MakeElement(n_->tag);
        vbs::ChargeCall(html.size() * 4);
        SetInnerHtml(*holder, html, n_.get());
        // The nodes are copied out and the holder emptied for the same reason as in ReplaceOuter,
        // as its destructor would otherwise clear their parent links on return.
        std::vector<std::shared_ptr<Node>> nodes = holder->children;
        holder->children.clear();
        Node* parent = n_->parent;
        if (EqualNoCase(where, "beforeEnd") || EqualNoCase(where, "afterBegin")) {
            auto at = EqualNoCase(where, "afterBegin") ? n_->children.begin() : n_->children.end();
            for (auto& c : nodes) {
                c->parent = n_.get();
                c->SelectorsChanged();
            }
            n_->children.insert(at, nodes.begin(), nodes.end());
        } else if (parent &&
                   (EqualNoCase(where, "beforeBegin") || EqualNoCase(where, "afterEnd"))) {
            auto& kids = parent->children;
            auto pos = std::find_if(kids.begin(), kids.end(),
                                    [&](auto& c) { return c.get() == n_.get(); });
            // Insertion happens in front of pos. For an element at index 2, beforeBegin puts the
            // first new node at 2 and afterEnd at 3.
            if (EqualNoCase(where, "afterEnd")) ++pos;
            for (auto& c : nodes) {
                c->parent = parent;
                c->SelectorsChanged();
            }
            kids.insert(pos, nodes.begin(), nodes.end());
        } else {
            // Reached for an unknown position word, and also for beforeBegin and afterEnd on an
            // element without a parent, which has no siblings to join.
            throw ScriptError(kInvalidArgument, "Invalid argument.");
        }
        // This method is reached through Get, which does not call Touch for its callers as Let
        // does.
        p_.Touch();
    }
    Page& p_;
    std::shared_ptr<Node> n_;
    std::map<std::string, Value> expandos_;
};

} // namespace

// The tree holds UTF-8 and script strings are UTF-16; text crosses over here and comes back
// through DomText.
Value Dom(std::string_view utf8) {
    return Value(text::Utf8ToUtf16(utf8));
}

std::string DomText(const Value& v) {
    // Values that are not strings are first written out by toString, whose result needs a
    // different conversion from that of script strings.
    return v.isString() ? text::Utf16ToUtf8(v.text()) : Utf8FromAnsi(v.toString());
}

std::shared_ptr<vbs::Object> MakeElementObject(Page& page, std::shared_ptr<Node> n) {
    return std::make_shared<ElementObj>(page, std::move(n));
}

std::shared_ptr<vbs::Object> MakeCollection(Page& page, std::shared_ptr<Node> root,
                                            bool childrenOnly) {
    return std::make_shared<CollectionObject>(page, std::move(root), childrenOnly);
}

// Gives null for a null pointer and for objects that are not elements, such as collections and
// styles. The node is borrowed: it is sure to stay valid only while the object, or another owner,
// holds it.
Node* NodeOfObject(const vbs::Object* o) {
    auto* e = dynamic_cast<const ElementObj*>(o);
    return e ? e->node() : nullptr;
}

} // namespace webview
