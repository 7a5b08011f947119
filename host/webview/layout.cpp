// Block-flow layout: blocks stack, inline text wraps at the width, hidden elements take no
// room. Text is measured with average character widths of the page's font sizes.
#include "webview/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "webview/text.h"

namespace webview {

namespace {

const int kScrollbar = 16;

bool IsReplaced(const std::string& t) {
    return t == "OBJECT" || t == "IMG" || t == "TEXTAREA" || t == "INPUT" || t == "SELECT" ||
           t == "BUTTON" || t == "EMBED" || t == "IFRAME";
}

std::string DefaultDisplay(const std::string& t) {
    static const std::unordered_map<std::string, const char*> kDisplays = [] {
        std::unordered_map<std::string, const char*> m;
        for (const char* b : {"HTML",       "BODY",   "DIV",   "P",  "H1", "H2",      "H3",    "H4",
                              "H5",         "H6",     "UL",    "OL", "LI", "PRE",     "FORM",  "HR",
                              "BLOCKQUOTE", "CENTER", "DL",    "DT", "DD", "ADDRESS", "TABLE", "TR",
                              "TBODY",      "THEAD",  "TFOOT", "TD", "TH"})
            m[b] = "block";
        for (const char* n : {"HEAD", "SCRIPT", "STYLE", "TITLE", "META", "LINK", "PARAM"})
            m[n] = "none";
        return m;
    }();
    auto it = kDisplays.find(t);
    return it == kDisplays.end() ? "inline" : it->second;
}

struct Ctx {
    const std::vector<StyleSheet>& sheets;
    std::unordered_map<const Node*, Box>& boxes;
    int viewW, viewH;
};

// A length in pixels; percentages of `base`. "5 px" counts as "5px".
bool Length(std::string v, double base, double font, double& out) {
    v = Lower(Trim(v));
    v.erase(std::remove(v.begin(), v.end(), ' '), v.end());
    if (v.empty() || v == "auto") return false;
    char* end = nullptr;
    double n = std::strtod(v.c_str(), &end);
    if (end == v.c_str()) {
        if (v == "thin") return out = 1, true;
        if (v == "medium") return out = 3, true;
        if (v == "thick") return out = 5, true;
        return false;
    }
    std::string unit(end);
    if (unit == "px" || unit.empty())
        out = n;
    else if (unit == "pt")
        out = n * 96 / 72;
    else if (unit == "%")
        out = n * base / 100;
    else if (unit == "em")
        out = n * font;
    else if (unit == "ex")
        out = n * font / 2;
    else if (unit == "in")
        out = n * 96;
    else if (unit == "cm")
        out = n * 96 / 2.54;
    else if (unit == "mm")
        out = n * 96 / 25.4;
    else
        return false;
    return true;
}

double FontSize(const Node& n, const Ctx& c, double parent) {
    std::string v = DeclaredValue(n, "font-size", c.sheets);
    double px = parent;
    if (v.empty()) {
        if (n.tag == "H1") return parent * 2;
        if (n.tag == "H2") return parent * 1.5;
        if (n.tag == "H3") return parent * 1.17;
        if (n.tag == "H5") return parent * 0.83;
        if (n.tag == "H6") return parent * 0.67;
        return parent;
    }
    std::string l = Lower(v);
    static const std::pair<const char*, double> kNamed[] = {
        {"xx-small", 7.5}, {"x-small", 10}, {"small", 13},   {"medium", 16},
        {"large", 18},     {"x-large", 24}, {"xx-large", 32}};
    for (auto& [name, size] : kNamed)
        if (l == name) return size;
    if (Length(v, parent, parent, px)) return px;
    return parent;
}

bool Bold(const Node& n, const Ctx& c) {
    std::string w = Lower(ComputedValue(n, "font-weight", c.sheets));
    if (w.empty()) {
        for (const Node* p = &n; p && p->IsElement(); p = p->parent)
            if (p->tag == "B" || p->tag == "STRONG" || p->tag == "TH" ||
                (p->tag.size() == 2 && p->tag[0] == 'H' && std::isdigit(p->tag[1])))
                return true;
        return false;
    }
    return w == "bold" || w == "bolder" || std::atoi(w.c_str()) >= 600;
}

double Side(const Node& n, const Ctx& c, const char* prop, double base, double font) {
    double v = 0;
    Length(DeclaredValue(n, prop, c.sheets), base, font, v);
    return v;
}

double BorderWidth(const Node& n, const Ctx& c, const char* side) {
    if (!SetsBorder(n, c.sheets)) return 0;
    std::string style = Lower(DeclaredValue(n, "border", c.sheets) +
                              DeclaredValue(n, std::string("border-") + side, c.sheets));
    if (style.empty() || style.find("none") != std::string::npos) {
        double w = 0;
        if (Length(DeclaredValue(n, std::string("border-") + side + "-width", c.sheets), 0, 0, w))
            return w;
        return 0;
    }
    double w = 3;
    for (auto word : {"thin", "medium", "thick"})
        if (style.find(word) != std::string::npos) Length(word, 0, 0, w);
    size_t px = style.find("px");
    if (px != std::string::npos) {
        size_t b = px;
        while (b > 0 &&
               (std::isdigit(static_cast<unsigned char>(style[b - 1])) || style[b - 1] == '.'))
            --b;
        if (b < px) w = std::atof(style.substr(b, px - b).c_str());
    }
    return w;
}

// Lines of inline content: the current line's used width and height, and the total height.
struct Lines {
    double width;     // available
    double used = 0;  // on the current line
    double lineH = 0; // of the current line
    double height = 0;
    double widest = 0;
    bool any = false;

    void Place(double w, double h) {
        if (used > 0 && used + w > width) NewLine();
        used += w;
        lineH = std::max(lineH, h);
        widest = std::max(widest, used);
        any = true;
    }
    void NewLine() {
        height += lineH;
        used = 0;
        lineH = 0;
    }
    void Break(double h) {
        if (lineH == 0) lineH = h;
        NewLine();
        any = true;
    }
    double Finish() {
        if (used > 0 || lineH > 0) NewLine();
        return height;
    }
};

// The characters of a UTF-8 text (its bytes that begin one).
size_t Characters(std::string_view utf8) {
    size_t n = 0;
    for (char ch : utf8) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

// A block being laid out: its measures, and how far its content has got. The content is
// inline content on lines, or for a table row its cells side by side.
struct Block {
    const Node* n = nullptr; // none for the content the pass was started with
    double font = 0, mt = 0, mb = 0, pl = 0, pr = 0, pt = 0, pb = 0;
    double bl = 0, br = 0, bt = 0, bb = 0, left = 0, top = 0, w = 0, hv = 0;
    bool absolute = false, fixedH = false, overflowAuto = false, bar = false;
    // Where the content goes: x and y of its first line, its width, and the height that
    // percentages of it resolve against (0: none given).
    double x = 0, y = 0, avail = 0, containerH = 0;
    Lines lines{0};
    size_t base = 0; // the place of the block's own element among the open ones
    std::vector<Node*> cells;
    size_t next = 0; // the row's next cell
    double rowH = 0, cx = 0, each = 0;

    bool Row() const { return n && n->tag == "TR"; }
};

// An element whose children are being laid out on the lines of the innermost block.
struct Open {
    const Node* n;
    double font;
    bool pre;
    size_t next = 0;
    int bold = -1;             // the element's weight, looked up at its first text
    double before = 0, h0 = 0; // where an inline element's box begins
};

// The block-flow pass, with stacks of its own so that no depth of tree runs out of the host's.
class Flow {
  public:
    explicit Flow(Ctx& c) : c_(c) {}

    // Lays n's children out on `lines`, from (x, y), as content `avail` wide.
    void Content(const Node& n, Lines& lines, double font, double x, double y, double avail,
                 double containerH) {
        Block outer;
        outer.lines = lines;
        outer.x = x;
        outer.y = y;
        outer.avail = avail;
        outer.containerH = containerH;
        blocks_.push_back(std::move(outer));
        opens_.push_back({&n, font, false});
        for (;;) {
            Block& b = blocks_.back();
            if (b.Row()) {
                if (b.next < b.cells.size())
                    Cell(b, *b.cells[b.next++]);
                else
                    Done(b.rowH);
                continue;
            }
            Open& o = opens_.back();
            if (o.next < o.n->children.size()) {
                Child(*o.n->children[o.next++]);
            } else if (opens_.size() - 1 > b.base) {
                EndInline();
            } else {
                opens_.pop_back();
                if (!b.n) break;
                Done(b.lines.Finish());
            }
        }
        lines = blocks_.back().lines;
        blocks_.clear();
    }

  private:
    void Child(const Node& child);
    void EndInline();
    void Cell(Block& row, const Node& cell);
    void StartBlock(const Node& n, double x, double y, double avail, double parentFont,
                    double containerH);
    void StartContent(Block& b, double width);
    void Done(double inner);

    Ctx& c_;
    std::vector<Block> blocks_;
    std::vector<Open> opens_;
};

// One child of the innermost open element.
void Flow::Child(const Node& child) {
    Block& b = blocks_.back();
    Open& o = opens_.back();
    Lines& lines = b.lines;
    if (child.kind == Node::Kind::Text) {
        if (o.bold < 0) o.bold = Bold(*o.n, c_);
        double cw = o.font * (o.bold ? 0.6 : 0.55);
        double lh = std::ceil(o.font * 1.2);
        std::string word;
        auto flush = [&](bool space) {
            if (!word.empty()) lines.Place(Characters(word) * cw, lh);
            if (space && lines.used > 0) lines.used += cw * 0.5;
            word.clear();
        };
        for (char ch : child.text) {
            if (ch == '\n' && o.pre) {
                flush(false);
                lines.Break(lh);
            } else if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
                flush(true);
            } else {
                word += ch;
            }
        }
        flush(false);
        return;
    }
    if (!child.IsElement()) return;
    const Node& e = child;
    std::string disp = DisplayOf(e, c_.sheets);
    if (disp == "none") return;
    double f = FontSize(e, c_, o.font);
    if (e.tag == "BR") {
        lines.Break(std::ceil(f * 1.2));
        return;
    }
    if (disp == "block" || disp == "list-item" || disp == "table") {
        double h0 = lines.Finish();
        StartBlock(e, b.x, b.y + h0, b.avail, o.font, b.containerH);
        return;
    }
    if (IsReplaced(e.tag)) {
        double w = 0, h = 0;
        if (!Length(DeclaredValue(e, "width", c_.sheets), b.avail, f, w))
            if (!Length(e.Attr("width"), b.avail, f, w)) {
                w = e.tag == "TEXTAREA"
                        ? std::max(1, std::atoi(e.Attr("cols").c_str())) * f * 0.6 + 20
                    : e.tag == "INPUT" ? (EqualNoCase(e.Attr("type"), "checkbox") ? 13 : 150)
                                       : 0;
            }
        double hBase = b.containerH > 0 ? b.containerH : c_.viewH;
        if (!Length(DeclaredValue(e, "height", c_.sheets), hBase, f, h))
            if (!Length(e.Attr("height"), hBase, f, h)) {
                h = e.tag == "TEXTAREA"
                        ? std::max(1, std::atoi(e.Attr("rows").c_str())) * std::ceil(f * 1.2) + 6
                    : e.tag == "INPUT" ? (EqualNoCase(e.Attr("type"), "checkbox") ? 13 : 21)
                                       : 0;
            }
        Box box;
        box.x = int(b.x + lines.used);
        box.y = int(b.y + lines.height);
        box.width = int(std::lround(w));
        box.height = int(std::lround(h));
        box.clientWidth = box.scrollWidth = box.width;
        box.clientHeight = box.scrollHeight = box.height;
        c_.boxes[&e] = box;
        lines.Place(w, h);
        return;
    }
    Open in{&e, f, o.pre || e.tag == "PRE"};
    in.before = lines.used;
    in.h0 = lines.height;
    lines.used += Side(e, c_, "padding-left", b.avail, f) + Side(e, c_, "margin-left", b.avail, f);
    opens_.push_back(in);
}

// The innermost open element, an inline one, ends: its box spans the lines it took.
void Flow::EndInline() {
    Open o = opens_.back();
    opens_.pop_back();
    Block& b = blocks_.back();
    Lines& lines = b.lines;
    const Node& e = *o.n;
    lines.used += Side(e, c_, "padding-right", b.avail, o.font) +
                  Side(e, c_, "margin-right", b.avail, o.font);
    Box box;
    box.x = int(b.x + o.before);
    box.y = int(b.y + o.h0);
    box.width = int(lines.used - o.before);
    box.height = int(lines.height - o.h0 + lines.lineH);
    box.scrollHeight = box.height;
    c_.boxes[&e] = box;
}

void Flow::Cell(Block& row, const Node& cell) {
    if (DisplayOf(cell, c_.sheets) == "none") return;
    double cw = row.each, v;
    if (Length(cell.Attr("width"), row.avail, row.font, v)) cw = v;
    double x = row.cx;
    row.cx += cw;
    StartBlock(cell, x, row.y, cw, row.font, 0);
}

void Flow::StartBlock(const Node& n, double x, double y, double avail, double parentFont,
                      double containerH) {
    Block b;
    b.n = &n;
    double font = b.font = FontSize(n, c_, parentFont);
    double ml = Side(n, c_, "margin-left", avail, font),
           mr = Side(n, c_, "margin-right", avail, font);
    b.mt = Side(n, c_, "margin-top", avail, font);
    b.mb = Side(n, c_, "margin-bottom", avail, font);
    const std::string& t = n.tag;
    if ((t == "P" || t == "UL" || t == "OL" || t == "PRE" || t == "BLOCKQUOTE" ||
         (t.size() == 2 && t[0] == 'H' && std::isdigit(t[1]))) &&
        !DeclaredValue(n, "margin-top", c_.sheets).size())
        b.mt = b.mb = font;
    if ((t == "UL" || t == "OL") && DeclaredValue(n, "margin-left", c_.sheets).empty()) ml = 40;
    b.pl = Side(n, c_, "padding-left", avail, font);
    b.pr = Side(n, c_, "padding-right", avail, font);
    b.pt = Side(n, c_, "padding-top", avail, font);
    b.pb = Side(n, c_, "padding-bottom", avail, font);
    b.bl = BorderWidth(n, c_, "left");
    b.br = BorderWidth(n, c_, "right");
    b.bt = BorderWidth(n, c_, "top");
    b.bb = BorderWidth(n, c_, "bottom");
    if (t == "HR") {
        b.bt = b.bb = 1;
        b.mt = b.mb = std::max(b.mt, 7.0);
    }
    b.absolute = Lower(DeclaredValue(n, "position", c_.sheets)) == "absolute";
    double base = b.absolute ? c_.viewW : avail;
    b.left = x + ml;
    b.top = y + b.mt;
    if (b.absolute) {
        double v = 0;
        b.left = Length(DeclaredValue(n, "left", c_.sheets), c_.viewW, font, v) ? v : 0;
        b.top = Length(DeclaredValue(n, "top", c_.sheets), c_.viewH, font, v) ? v : 0;
        b.left += ml;
        b.top += b.mt;
    }
    double& w = b.w;
    if (!Length(DeclaredValue(n, "width", c_.sheets), base, font, w))
        w = (b.absolute ? c_.viewW - b.left : avail - ml - mr) - b.pl - b.pr - b.bl - b.br;
    else if (t == "TABLE" || t == "TD" || t == "TH")
        w -= b.pl + b.pr + b.bl + b.br;
    w = std::max(0.0, w);
    double hBase = b.absolute ? c_.viewH : containerH;
    std::string hText = Trim(DeclaredValue(n, "height", c_.sheets));
    bool percent = !hText.empty() && hText.back() == '%';
    b.fixedH = (hBase > 0 || !percent) && Length(hText, hBase, font, b.hv);
    std::string overflow = Lower(DeclaredValue(n, "overflow", c_.sheets));
    b.overflowAuto = overflow == "auto" || overflow == "scroll";
    blocks_.push_back(std::move(b));
    StartContent(blocks_.back(), blocks_.back().w);
}

void Flow::StartContent(Block& b, double width) {
    b.y = b.top + b.bt + b.pt;
    b.avail = width;
    if (b.Row()) {
        b.cells = b.n->ElementChildren();
        b.next = 0;
        b.rowH = 0;
        b.cx = b.left + b.bl + b.pl;
        b.each = b.cells.empty() ? 0 : width / b.cells.size();
        return;
    }
    b.x = b.left + b.bl + b.pl;
    b.lines = Lines{width};
    // A set height holds the padding, as IE's box model has it; the content gets the rest.
    b.containerH = b.fixedH ? std::max(1.0, b.hv - b.pt - b.pb) : 0;
    b.base = opens_.size();
    opens_.push_back({b.n, b.font, b.n->tag == "PRE"});
}

// The innermost block's content is laid out, `inner` high: once more narrower when it needs
// a scroll bar, else the block's box, and its height goes to the block around it.
void Flow::Done(double inner) {
    Block& b = blocks_.back();
    if (b.overflowAuto && b.fixedH && !b.bar && inner + b.pt + b.pb > b.hv) {
        b.bar = true;
        StartContent(b, std::max(0.0, b.w - kScrollbar));
        return;
    }
    double h = b.fixedH ? b.hv : inner + b.pt + b.pb;
    Box box;
    box.x = int(b.left);
    box.y = int(b.top);
    box.width = int(std::lround(b.w + b.pl + b.pr + b.bl + b.br));
    box.height = int(std::lround(h + b.bt + b.bb));
    box.clientWidth = int(std::lround(b.w + b.pl + b.pr - (b.bar ? kScrollbar : 0)));
    box.clientHeight = int(std::lround(b.fixedH ? b.hv : h));
    // The content's height, also when it is less than the box's.
    box.scrollHeight = int(std::lround(inner + b.pt + b.pb));
    box.scrollWidth = box.clientWidth;
    box.scrollbar = b.bar;
    c_.boxes[b.n] = box;
    double taken = b.absolute ? 0 : b.mt + box.height + b.mb;
    blocks_.pop_back();
    Block& around = blocks_.back();
    if (around.Row()) {
        around.rowH = std::max(around.rowH, taken);
    } else {
        around.lines.height += taken;
        around.lines.any = true;
    }
}

} // namespace

std::string DisplayOf(const Node& n, const std::vector<StyleSheet>& sheets) {
    std::string d = Lower(Trim(DeclaredValue(n, "display", sheets)));
    return d.empty() ? DefaultDisplay(n.tag) : d;
}

bool IsShown(const Node& n, const std::vector<StyleSheet>& sheets) {
    for (const Node* p = &n; p && p->IsElement(); p = p->parent)
        if (DisplayOf(*p, sheets) == "none") return false;
    return Lower(ComputedValue(n, "visibility", sheets)) != "hidden";
}

void Layout::Run(const Document& doc, int width, int height) {
    boxes_.clear();
    Node* body = doc.Body();
    if (!body) return;
    Ctx c{doc.sheets, boxes_, width, height};
    double font = 16;
    if (Node* html = doc.Html()) font = FontSize(*html, c, 16);
    // The body fills the document area; its margins default to 15px 10px as in the browser.
    double ml = 10, mt = 15;
    std::string m = DeclaredValue(*body, "margin-left", doc.sheets);
    double v;
    if (Length(m, width, font, v)) ml = v;
    if (Length(DeclaredValue(*body, "margin-top", doc.sheets), height, font, v)) mt = v;
    double mb = mt;
    if (Length(DeclaredValue(*body, "margin-bottom", doc.sheets), height, font, v)) mb = v;
    double bodyFont = FontSize(*body, c, font);
    Lines lines{double(width - 2 * ml)};
    // The body is as high as the document area; percentages of its content resolve against it.
    Flow(c).Content(*body, lines, bodyFont, ml, mt, width - 2 * ml, height);
    double contentH = lines.Finish();
    Box b;
    b.x = int(ml);
    b.y = int(mt);
    b.width = width;
    b.height = height;
    b.clientWidth = width;
    b.clientHeight = height;
    b.scrollHeight = int(contentH + mt + mb);
    b.scrollWidth = width;
    boxes_[body] = b;
}

const Box* Layout::BoxOf(const Node* n) const {
    auto it = boxes_.find(n);
    return it == boxes_.end() ? nullptr : &it->second;
}

} // namespace webview
