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

double BlockLayout(const Node& n, Ctx& c, double x, double y, double avail, double font,
                   double containerH);

// The characters of a UTF-8 text (its bytes that begin one).
size_t Characters(std::string_view utf8) {
    size_t n = 0;
    for (char ch : utf8) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

// containerH: the height that percentages of the content resolve against (0: none given).
void InlineContent(const Node& n, Ctx& c, Lines& lines, double font, double x, double y,
                   double avail, double containerH, bool pre) {
    int bold = -1; // the element's weight, looked up at its first text
    for (auto& child : n.children) {
        if (child->kind == Node::Kind::Text) {
            if (bold < 0) bold = Bold(n, c);
            double cw = font * (bold ? 0.6 : 0.55);
            double lh = std::ceil(font * 1.2);
            const std::string& t = child->text;
            std::string word;
            auto flush = [&](bool space) {
                if (!word.empty()) lines.Place(Characters(word) * cw, lh);
                if (space && lines.used > 0) lines.used += cw * 0.5;
                word.clear();
            };
            for (char ch : t) {
                if (ch == '\n' && pre) {
                    flush(false);
                    lines.Break(lh);
                } else if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
                    flush(true);
                } else {
                    word += ch;
                }
            }
            flush(false);
            continue;
        }
        if (!child->IsElement()) continue;
        const Node& e = *child;
        std::string disp = DisplayOf(e, c.sheets);
        if (disp == "none") continue;
        double f = FontSize(e, c, font);
        if (e.tag == "BR") {
            lines.Break(std::ceil(f * 1.2));
            continue;
        }
        if (disp == "block" || disp == "list-item" || disp == "table") {
            double h0 = lines.Finish();
            double h = BlockLayout(e, c, x, y + h0, avail, font, containerH);
            lines.height = h0 + h;
            lines.any = true;
            continue;
        }
        Box box;
        if (IsReplaced(e.tag)) {
            double w = 0, h = 0;
            if (!Length(DeclaredValue(e, "width", c.sheets), avail, f, w))
                if (!Length(e.Attr("width"), avail, f, w)) {
                    w = e.tag == "TEXTAREA"
                            ? std::max(1, std::atoi(e.Attr("cols").c_str())) * f * 0.6 + 20
                        : e.tag == "INPUT" ? (EqualNoCase(e.Attr("type"), "checkbox") ? 13 : 150)
                                           : 0;
                }
            double hBase = containerH > 0 ? containerH : c.viewH;
            if (!Length(DeclaredValue(e, "height", c.sheets), hBase, f, h))
                if (!Length(e.Attr("height"), hBase, f, h)) {
                    h = e.tag == "TEXTAREA"
                            ? std::max(1, std::atoi(e.Attr("rows").c_str())) * std::ceil(f * 1.2) +
                                  6
                        : e.tag == "INPUT" ? (EqualNoCase(e.Attr("type"), "checkbox") ? 13 : 21)
                                           : 0;
                }
            box.x = int(x + lines.used);
            box.y = int(y + lines.height);
            box.width = int(std::lround(w));
            box.height = int(std::lround(h));
            box.clientWidth = box.scrollWidth = box.width;
            box.clientHeight = box.scrollHeight = box.height;
            c.boxes[&e] = box;
            lines.Place(w, h);
            continue;
        }
        double before = lines.used;
        double h0 = lines.height;
        lines.used += Side(e, c, "padding-left", avail, f) + Side(e, c, "margin-left", avail, f);
        InlineContent(e, c, lines, f, x, y, avail, containerH, pre || e.tag == "PRE");
        lines.used += Side(e, c, "padding-right", avail, f) + Side(e, c, "margin-right", avail, f);
        box.x = int(x + before);
        box.y = int(y + h0);
        box.width = int(lines.used - before);
        box.height = int(lines.height - h0 + lines.lineH);
        box.scrollHeight = box.height;
        c.boxes[&e] = box;
    }
}

double BlockLayout(const Node& n, Ctx& c, double x, double y, double avail, double parentFont,
                   double containerH) {
    double font = FontSize(n, c, parentFont);
    double ml = Side(n, c, "margin-left", avail, font),
           mr = Side(n, c, "margin-right", avail, font);
    double mt = Side(n, c, "margin-top", avail, font),
           mb = Side(n, c, "margin-bottom", avail, font);
    std::string t = n.tag;
    if ((t == "P" || t == "UL" || t == "OL" || t == "PRE" || t == "BLOCKQUOTE" ||
         (t.size() == 2 && t[0] == 'H' && std::isdigit(t[1]))) &&
        !DeclaredValue(n, "margin-top", c.sheets).size())
        mt = mb = font;
    if ((t == "UL" || t == "OL") && DeclaredValue(n, "margin-left", c.sheets).empty()) ml = 40;
    double pl = Side(n, c, "padding-left", avail, font),
           pr = Side(n, c, "padding-right", avail, font);
    double pt = Side(n, c, "padding-top", avail, font),
           pb = Side(n, c, "padding-bottom", avail, font);
    double bl = BorderWidth(n, c, "left"), br = BorderWidth(n, c, "right");
    double bt = BorderWidth(n, c, "top"), bb = BorderWidth(n, c, "bottom");
    if (t == "HR") {
        bt = bb = 1;
        mt = mb = std::max(mt, 7.0);
    }
    bool absolute = Lower(DeclaredValue(n, "position", c.sheets)) == "absolute";
    double base = absolute ? c.viewW : avail;
    double left = x + ml, top = y + mt;
    if (absolute) {
        double v = 0;
        left = Length(DeclaredValue(n, "left", c.sheets), c.viewW, font, v) ? v : 0;
        top = Length(DeclaredValue(n, "top", c.sheets), c.viewH, font, v) ? v : 0;
        left += ml;
        top += mt;
    }
    double w;
    if (!Length(DeclaredValue(n, "width", c.sheets), base, font, w))
        w = (absolute ? c.viewW - left : avail - ml - mr) - pl - pr - bl - br;
    else if (t == "TABLE" || t == "TD" || t == "TH")
        w -= pl + pr + bl + br;
    w = std::max(0.0, w);
    double hv = 0;
    double hBase = absolute ? c.viewH : containerH;
    std::string hText = Trim(DeclaredValue(n, "height", c.sheets));
    bool percent = !hText.empty() && hText.back() == '%';
    bool fixedH = (hBase > 0 || !percent) && Length(hText, hBase, font, hv);
    bool overflowAuto = Lower(DeclaredValue(n, "overflow", c.sheets)) == "auto" ||
                        Lower(DeclaredValue(n, "overflow", c.sheets)) == "scroll";

    auto content = [&](double width) {
        double cy = top + bt + pt;
        if (t == "TR") {
            auto cells = n.ElementChildren();
            double rowH = 0, cx = left + bl + pl;
            double each = cells.empty() ? 0 : width / cells.size();
            for (Node* cell : cells) {
                if (DisplayOf(*cell, c.sheets) == "none") continue;
                double cw = each, v;
                if (Length(cell->Attr("width"), width, font, v)) cw = v;
                rowH = std::max(rowH, BlockLayout(*cell, c, cx, cy, cw, font, 0));
                cx += cw;
            }
            return rowH;
        }
        Lines lines{width};
        // A set height holds the padding, as IE's box model has it; the content gets the rest.
        double inside = fixedH ? std::max(1.0, hv - pt - pb) : 0;
        InlineContent(n, c, lines, font, left + bl + pl, cy, width, inside, t == "PRE");
        return lines.Finish();
    };
    double inner = content(w);
    bool bar = false;
    if (overflowAuto && fixedH && inner + pt + pb > hv) {
        bar = true;
        inner = content(std::max(0.0, w - kScrollbar));
    }
    double h = fixedH ? hv : inner + pt + pb;
    Box box;
    box.x = int(left);
    box.y = int(top);
    box.width = int(std::lround(w + pl + pr + bl + br));
    box.height = int(std::lround(h + bt + bb));
    box.clientWidth = int(std::lround(w + pl + pr - (bar ? kScrollbar : 0)));
    box.clientHeight = int(std::lround(fixedH ? hv : h));
    // The content's height, also when it is less than the box's.
    box.scrollHeight = int(std::lround(inner + pt + pb));
    box.scrollWidth = box.clientWidth;
    box.scrollbar = bar;
    c.boxes[&n] = box;
    if (absolute) return 0;
    return mt + box.height + mb;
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
    InlineContent(*body, c, lines, bodyFont, ml, mt, width - 2 * ml, height, false);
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
