// Pages into the document tree (parsed by gumbo), and the tree back to markup and text.
#include "webview/html.h"

#include <gumbo.h>

#include <cctype>
#include <vector>

#include "webview/text.h"

namespace webview {

namespace {

std::string TagName(const GumboElement& e) {
    if (e.tag != GUMBO_TAG_UNKNOWN) return Upper(gumbo_normalized_tagname(e.tag));
    // For a tag that gumbo does not know, only the source text is kept, such as "<foo a=1>";
    // gumbo_tag_from_original_text narrows the copied piece to "foo". It points into the parsed
    // buffer, which must still be alive here.
    GumboStringPiece p = e.original_tag;
    gumbo_tag_from_original_text(&p);
    return UpperAscii(std::string_view(p.data, p.length));
}

// Deeper markup is flattened onto the deepest allowed element: a bound on the depth of the
// tree, whose style lookups go through each element's ancestors.
const int kMaxDepth = 512;

// The node itself counts: 1 for a node without a parent, 0 for null.
int DepthOf(const Node* n) {
    int d = 0;
    for (; n; n = n->parent) ++d;
    return d;
}

// The text of a too deep subtree, walked without recursion.
void FlattenText(const GumboNode* g, Node& into) {
    std::vector<const GumboNode*> stack{g};
    std::string text;
    while (!stack.empty()) {
        const GumboNode* n = stack.back();
        stack.pop_back();
        if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE ||
            n->type == GUMBO_NODE_CDATA) {
            text += n->v.text.text;
        } else if (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE) {
            const GumboVector& kids = n->v.element.children;
            // Children are pushed last to first, so that the first is popped first and the text
            // keeps document order. The test before the decrement ends the unsigned loop at 0
            // without wrapping.
            for (unsigned i = kids.length; i-- > 0;)
                stack.push_back(static_cast<const GumboNode*>(kids.data[i]));
        }
    }
    // All the text becomes a single node; comments are dropped, and a subtree without text adds
    // nothing.
    if (!text.empty()) into.Append(MakeText(text));
}

bool NameIs(std::string_view name, std::initializer_list<const char*> list) {
    for (const char* n : list)
        if (EqualNoCase(name, n)) return true;
    return false;
}

// Start tags past a depth of nesting are left out, and as many end tags after them: gumbo
// looks through its stack of open elements at most tags, so that deeper markup would take
// quadratic time. The count is rough (tags that close their like, and void ones, do not
// count) and the limit well above the tree's own.
std::string CapNesting(std::string_view html, int limit) {
    std::string out;
    out.reserve(html.size());
    // `depth` is the number of counted elements open in the output, `dropped` the number of start
    // tags left out whose end tags are still to come.
    int depth = 0, dropped = 0;
    size_t i = 0;
    auto isAlpha = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    while (i < html.size()) {
        size_t lt = html.find('<', i);
        if (lt == std::string_view::npos) lt = html.size();
        out.append(html.substr(i, lt - i));
        i = lt;
        if (i >= html.size()) break;
        bool end = i + 1 < html.size() && html[i + 1] == '/';
        size_t nameAt = i + (end ? 2 : 1);
        // Comments are copied whole, so tags inside them do not count. One that is never closed
        // runs to the end of the input.
        if (html.compare(i, 4, "<!--") == 0) {
            size_t e = html.find("-->", i + 4);
            e = e == std::string_view::npos ? html.size() : e + 3;
            out.append(html.substr(i, e - i));
            i = e;
            continue;
        }
        // No tag name follows, as in "a < 3" or "<!DOCTYPE": only the '<' is copied, and the scan
        // goes on with the next character.
        if (nameAt >= html.size() || !isAlpha(html[nameAt])) {
            out += '<';
            ++i;
            continue;
        }
        size_t nameEnd = nameAt;
        while (nameEnd < html.size() && std::isalnum(static_cast<unsigned char>(html[nameEnd])))
            ++nameEnd;
        std::string_view name = html.substr(nameAt, nameEnd - nameAt);
        size_t e = nameEnd;
        char quote = 0;
        for (; e < html.size(); ++e) {
            char c = html[e];
            if (quote) {
                // A '>' inside a quoted value does not end the tag, as in title="x>y". A quote
                // opens only straight after '=', so a stray apostrophe elsewhere in the tag does
                // not swallow the '>'.
                if (c == quote) quote = 0;
            } else if ((c == '"' || c == '\'') && html[e - 1] == '=') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        e = e < html.size() ? e + 1 : e;
        std::string_view tag = html.substr(i, e - i);
        i = e;
        // The listed tags often come without an end tag, so counting them would push the depth up
        // along a long flat list of LI or BR.
        bool counts = !NameIs(
            name, {"p",     "li",    "dt",     "dd",       "td",    "th",     "tr",   "tbody",
                   "thead", "tfoot", "option", "optgroup", "a",     "html",   "head", "body",
                   "br",    "img",   "input",  "hr",       "meta",  "link",   "area", "base",
                   "col",   "param", "embed",  "wbr",      "frame", "source", "track"});
        if (end) {
            // Tags left out are the innermost, so the next counted end tags belong to them. With a
            // limit of 2, three nested DIVs around "x" lose the third start tag and the first end
            // tag, and two balanced DIVs remain.
            if (counts && dropped > 0) {
                --dropped;
                continue;
            }
            // An end tag with nothing open leaves the depth at 0 and is still copied; what to do
            // with it is the parser's affair.
            if (counts && depth > 0) --depth;
            out.append(tag);
            continue;
        }
        if (counts && depth >= limit) {
            ++dropped;
            continue;
        }
        if (counts) ++depth;
        out.append(tag);
        if (NameIs(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed",
                          "noframes", "noscript"})) {
            // Raw text up to the element's end tag, taken as it is.
            size_t f = i;
            for (; f < html.size(); ++f)
                if (html[f] == '<' && f + 1 < html.size() && html[f + 1] == '/' &&
                    f + 2 + name.size() <= html.size() &&
                    EqualNoCase(html.substr(f + 2, name.size()), name))
                    break;
            out.append(html.substr(i, f - i));
            i = f;
        } else if (NameIs(name, {"plaintext"})) {
            // PLAINTEXT has no end tag: all that follows is text.
            out.append(html.substr(i));
            break;
        }
    }
    return out;
}

// Null for kinds that have no children. The child list sits in a different member of gumbo's union
// for elements and for the document, so the type must be tested first.
const GumboVector* ChildrenOf(const GumboNode* g) {
    if (g->type == GUMBO_NODE_ELEMENT || g->type == GUMBO_NODE_TEMPLATE)
        return &g->v.element.children;
    if (g->type == GUMBO_NODE_DOCUMENT) return &g->v.document.children;
    return nullptr;
}

// The parsed nodes below g into the tree below `into`, which stands at `depth`.
void Convert(const GumboNode* g, Node& into, int depth) {
    // One level of the walk: the child list being read, the next child in it, and the tree node
    // that receives the children. The explicit stack keeps deep markup from using up the call
    // stack.
    struct Open {
        const GumboVector* kids;
        unsigned next;
        Node* into;
        int depth;
    };
    std::vector<Open> stack;
    if (auto* kids = ChildrenOf(g)) stack.push_back({kids, 0, &into, depth});
    while (!stack.empty()) {
        Open& o = stack.back();
        if (o.next == o.kids->length) {
            stack.pop_back();
            continue;
        }
        auto* c = static_cast<const GumboNode*>(o.kids->data[o.next++]);
        // `o` refers into the vector, and the push_back below may move its elements. What is
        // needed from it is taken out here, and `o` is not used after the push.
        Node& to = *o.into;
        int at = o.depth;
        switch (c->type) {
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            auto el = MakeElement(TagName(c->v.element));
            const GumboVector& attrs = c->v.element.attributes;
            for (unsigned k = 0; k < attrs.length; ++k) {
                auto* a = static_cast<const GumboAttribute*>(attrs.data[k]);
                el->SetAttr(LowerAscii(a->name), a->value);
            }
            // The attribute only sets the starting state; from here on `checked` is held apart
            // from it, and WriteStart writes the state.
            if (el->tag == "INPUT") el->checked = el->HasAttr("checked");
            el->line = int(c->v.element.start_pos.line);
            // Children of the root are at 0, so elements at 0 to 511 are kept. One at 512 is
            // thrown away with its tag, and its text goes to the parent.
            if (at >= kMaxDepth) {
                FlattenText(c, to);
                break;
            }
            stack.push_back({ChildrenOf(c), 0, to.Append(std::move(el)), at + 1});
            break;
        }
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA: {
            std::string t = c->v.text.text;
            // Neighbouring runs of text, blanks and CDATA become one text node; an element or a
            // comment in between starts a new one.
            if (!to.children.empty() && to.children.back()->kind == Node::Kind::Text)
                to.children.back()->text += t;
            else
                to.Append(MakeText(t));
            break;
        }
        case GUMBO_NODE_COMMENT: {
            auto n = std::make_shared<Node>(Node::Kind::Comment);
            n->text = c->v.text.text;
            to.Append(std::move(n));
            break;
        }
        case GUMBO_NODE_DOCUMENT:
            break;
        }
    }
}

// Direct text children only, without escaping: the content of a script or style as it was written.
std::string RawText(const Node& n) {
    std::string s;
    for (auto& c : n.children)
        if (c->kind == Node::Kind::Text) s += c->text;
    return s;
}

// An empty value needs quotes, or nothing would follow the '='. "a-1.gif" can stand bare; "a b"
// and "x=1" cannot. The loop variable is unsigned because isalnum must not be given a negative
// value.
bool NeedsQuotes(std::string_view v) {
    if (v.empty()) return true;
    for (unsigned char c : v)
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == ':' || c == '#' ||
              c == '%' || c == '/' || c == '(' || c == ')' || c == '+'))
            return true;
    return false;
}

bool IsBooleanAttr(std::string_view n) {
    return n == "checked" || n == "disabled" || n == "readonly" || n == "selected" ||
           n == "nowrap" || n == "noshade" || n == "multiple";
}

bool RawTag(std::string_view t) {
    return t == "SCRIPT" || t == "STYLE" || t == "XMP" || t == "PLAINTEXT";
}

void WriteAttr(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    // An empty `checked` is written as a bare CHECKED; one that has a value is written as
    // name=value like the rest.
    if (IsBooleanAttr(name) && value.empty()) {
        out += Upper(name);
        return;
    }
    out += name;
    out += '=';
    if (NeedsQuotes(value)) {
        out += '"';
        out += EscapeHtml(value, true);
        out += '"';
    } else {
        out += value;
    }
}

// A node's markup up to its content; all of it for a node whose content is not its children.
// True when the children follow, and then WriteEnd.
bool WriteStart(const Node& n, std::string& out) {
    switch (n.kind) {
    case Node::Kind::Text:
        out += EscapeHtml(n.text);
        return false;
    case Node::Kind::Comment:
        out += "<!--" + n.text + "-->";
        return false;
    case Node::Kind::Document:
        return true;
    case Node::Kind::Element:
        break;
    }
    out += '<';
    out += n.tag;
    bool checkable = n.tag == "INPUT" && (EqualNoCase(n.Attr("type"), "checkbox") ||
                                          EqualNoCase(n.Attr("type"), "radio"));
    // An input's value and an element's style can differ from their attributes. The current one is
    // written in the attribute's place, and the flags tell whether it must still be added after
    // the loop.
    bool wroteValue = false, wroteStyle = false;
    for (auto& a : n.attrs) {
        if (a.first == "style") {
            wroteStyle = true;
            if (!n.style.Empty()) WriteAttr(out, "style", n.style.CssText());
        } else if (a.first == "checked" && checkable) {
            continue;
        } else if (a.first == "value" && n.tag == "INPUT") {
            WriteAttr(out, "value", n.Value());
            wroteValue = true;
        } else {
            WriteAttr(out, a.first, a.second);
        }
    }
    if (n.tag == "INPUT" && n.hasValue && !wroteValue) WriteAttr(out, "value", n.value);
    if (!wroteStyle && !n.style.Empty()) WriteAttr(out, "style", n.style.CssText());
    if (checkable && n.checked) WriteAttr(out, "checked", "");
    out += '>';
    if (IsVoidTag(n.tag)) return false;
    // Script and style text goes out unescaped, since a parser does not decode entities there and
    // "a<b" would come back as "a&lt;b". A TEXTAREA's content is its current value, not its
    // children.
    if (n.tag == "TEXTAREA")
        out += EscapeHtml(n.Value());
    else if (RawTag(n.tag))
        out += RawText(n);
    else
        return true;
    // The end tag is written here because a false result means that WriteEnd is not called.
    out += "</" + n.tag + ">";
    return false;
}

void WriteEnd(const Node& n, std::string& out) {
    // A Document also has its children written but has no tags of its own, hence the test.
    if (n.IsElement()) out += "</" + n.tag + ">";
}

void WriteChildren(const Node& n, std::string& out) {
    // The walk starts below n: OuterHtml writes n's own tags around it.
    WalkTree(
        n, [&](const Node& c) { return WriteStart(c, out); },
        [&](const Node& c) { WriteEnd(c, out); });
}

bool IsBlockTag(std::string_view t) {
    static const std::string_view kBlock[] = {
        "DIV",        "P",      "H1", "H2",    "H3", "H4",      "H5",   "H6",
        "UL",         "OL",     "LI", "TABLE", "TR", "PRE",     "FORM", "HR",
        "BLOCKQUOTE", "CENTER", "DL", "DT",    "DD", "ADDRESS", "BODY"};
    for (auto b : kBlock)
        if (t == b) return true;
    return false;
}

// Builds text much as a page shows it. A blank is only noted when met and written once another
// character follows on the same line, so runs collapse to one and lines neither start nor end with
// one.
struct TextWriter {
    std::string out;
    bool space = false; // a collapsed blank is pending

    // Ends the line unless the text is empty or already at a line's start. Blocks that open or
    // close together thus share one break: a P in a DIV followed by another DIV gives "a", one
    // line end, "b".
    void Break() {
        space = false;
        while (!out.empty() && out.back() == ' ') out.pop_back();
        if (!out.empty() && (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0))
            out += "\r\n";
    }
    void Text(std::string_view t, bool pre) {
        for (char c : t) {
            if (pre) {
                // '\r' is dropped and '\n' becomes "\r\n", so text with either kind of line end
                // comes out the same, without doubled returns.
                if (c == '\n') {
                    out += "\r\n";
                } else if (c != '\r') {
                    out += c;
                }
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
                space = true;
                continue;
            }
            if (space && !out.empty() && out.back() != '\n') out += ' ';
            space = false;
            out += c;
        }
    }
    void Walk(const Node& n, bool pre) {
        // A count and not a flag, so that leaving an inner PRE does not end an outer one. It
        // starts at 1 when n itself is a PRE, because the walk does not enter n.
        int preDepth = pre; // PRE elements open around the text
        auto enter = [&](const Node& c) {
            if (c.kind == Node::Kind::Text) Text(c.text, preDepth > 0);
            if (!c.IsElement() || RawTag(c.tag)) return false;
            // Each BR adds a line end, even right after another, so two in a row leave an empty
            // line where Break would not.
            if (c.tag == "BR") {
                space = false;
                out += "\r\n";
                return false;
            }
            if (c.tag == "TEXTAREA") {
                Text(c.Value(), true);
                return false;
            }
            if (IsBlockTag(c.tag)) Break();
            preDepth += c.tag == "PRE";
            return true;
        };
        auto leave = [&](const Node& c) {
            preDepth -= c.tag == "PRE";
            if (IsBlockTag(c.tag)) Break();
            // The pending blank parts the cells of a row, "a" and "b" giving "a b"; after the last
            // cell the TR's Break discards it.
            if (c.tag == "TD" || c.tag == "TH") space = true;
        };
        WalkTree(n, enter, leave);
    }
};

} // namespace

std::string EscapeHtml(std::string_view text, bool attribute) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both bytes are compared, since other characters also begin with C2; the extra step of i
        // passes the second byte.
        if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') { // UTF-8 no-break space
            out += "&nbsp;";
            ++i;
            continue;
        }
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        // WriteAttr encloses values in double quotes, so a quote inside one would end it early. In
        // text it may stand as it is.
        case '"':
            if (attribute)
                out += "&quot;";
            else
                out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool DeclaresUtf8(std::string_view html) {
    // Only the first 1024 bytes are searched, in lower case, so the case of the markup does not
    // matter.
    std::string head = Lower(html.substr(0, 1024));
    for (size_t at = head.find("<meta"); at != std::string::npos; at = head.find("<meta", at + 5)) {
        size_t end = head.find('>', at);
        // For a tag without '>' the length is huge and substr cuts it at the end of the text.
        std::string_view tag = std::string_view(head).substr(at, end - at);
        size_t c = tag.find("charset");
        if (c == std::string_view::npos) continue;
        c += 7;
        // This covers charset=utf-8, charset="utf-8" and the form inside content="text/html;
        // charset=utf-8".
        while (c < tag.size() &&
               (tag[c] == ' ' || tag[c] == '=' || tag[c] == '"' || tag[c] == '\''))
            ++c;
        std::string_view name = tag.substr(c, tag.find_first_of(" \"';/>", c) - c);
        // The first META with a charset decides; later ones are not looked at.
        return name == "utf-8" || name == "utf8";
    }
    return false;
}

std::unique_ptr<Document> ParseDocument(std::string_view html, std::string_view url) {
    auto doc = std::make_unique<Document>();
    doc->url = std::string(url);
    // 4 * 512 = 2048 levels, so the tree's own limit is the one that shapes the result.
    std::string capped = CapNesting(html, kMaxDepth * 4);
    // A page that does not declare UTF-8 is read as ANSI. gumbo's nodes point into this string, so
    // it must outlive Convert.
    std::string utf8 = DeclaresUtf8(html) ? capped : Utf8FromAnsi(capped);
    GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.data(), utf8.size());
    Convert(out->document, doc->Root(), 0);
    // Convert has copied what the tree needs. The output must be freed with the options it was
    // parsed with, since they hold the allocator.
    gumbo_destroy_output(&kGumboDefaultOptions, out);
    for (Node* s : doc->ByTag("STYLE")) {
        doc->sheets.emplace_back();
        doc->sheets.back().Parse(RawText(*s));
    }
    return doc;
}

void SetInnerHtml(Node& parent, std::string_view html, const Node* place) {
    // Unlike a page, this markup is not converted and is taken to be UTF-8 already.
    std::string utf8 = CapNesting(html, kMaxDepth * 4);
    GumboOptions opt = kGumboDefaultOptions;
    GumboTag ctx = gumbo_tag_enum(Lower(parent.tag).c_str());
    // The parent decides how the parser reads the fragment: a "<tr>" is kept inside a TBODY but
    // dropped inside a SPAN. Tags that gumbo does not know are parsed as if in a SPAN.
    opt.fragment_context = ctx == GUMBO_TAG_UNKNOWN ? GUMBO_TAG_SPAN : ctx;
    opt.fragment_namespace = GUMBO_NAMESPACE_HTML;
    GumboOutput* out = gumbo_parse_with_options(&opt, utf8.data(), utf8.size());
    // The markup has been copied by now, so `html` may be a view of text that the removed children
    // own.
    parent.RemoveChildren();
    // For a fragment, gumbo puts the nodes below a root of its own, so only that root's children
    // are taken. Starting from the real depth keeps repeated calls, each nesting a little more,
    // from growing the tree past kMaxDepth. `place`, when given, is the node whose depth counts
    // instead of the parent's.
    Convert(out->root, parent, DepthOf(place ? place : &parent));
    gumbo_destroy_output(&opt, out);
}

std::string InnerHtml(const Node& n) {
    // The same special cases as in WriteStart, which is not called for n itself here.
    if (n.tag == "TEXTAREA") return EscapeHtml(n.Value());
    if (RawTag(n.tag)) return RawText(n);
    std::string out;
    WriteChildren(n, out);
    return out;
}

std::string OuterHtml(const Node& n) {
    std::string out;
    if (WriteStart(n, out)) {
        WriteChildren(n, out);
        WriteEnd(n, out);
    }
    return out;
}

std::string InnerText(const Node& n) {
    if (n.tag == "TEXTAREA") return n.Value();
    TextWriter w;
    w.Walk(n, n.tag == "PRE");
    // An inline element keeps its last blank ("a " stays "a "); blocks end without one.
    if (w.space && !w.out.empty() && w.out.back() != '\n' && !IsBlockTag(n.tag)) w.out += ' ';
    // All the line ends at the close go, those of BR elements included: "a" followed by two BRs
    // gives "a".
    while (w.out.size() >= 2 && w.out.compare(w.out.size() - 2, 2, "\r\n") == 0)
        w.out.resize(w.out.size() - 2);
    return w.out;
}

void SetInnerText(Node& n, std::string_view text) {
    if (n.tag == "TEXTAREA") {
        n.SetValue(text);
        return;
    }
    n.RemoveChildren();
    std::string line;
    // i runs one past the end so that the last line is added too; the size is tested before
    // text[i] is read.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            if (!line.empty()) n.Append(MakeText(line));
            line.clear();
            if (i == text.size()) break;
            // "\r\n" counts as one line end. "a\r\n\nb" becomes a, BR, BR, b: the empty line adds
            // no text node, only its BR.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            n.Append(MakeElement("BR"));
        } else {
            line += text[i];
        }
    }
}

} // namespace webview
