// Style declarations, style sheets, selectors and the cascade.
#include "webview/css.h"

#include <algorithm>
#include <cctype>

#include "webview/dom.h"
#include "webview/text.h"

namespace webview {

namespace {

// Splits on `sep` outside parentheses and quotes.
std::vector<std::string> SplitTop(std::string_view s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    char quote = 0;
    for (char c : s) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (c == sep && depth == 0) {
            out.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    out.push_back(cur);
    return out;
}

std::string StripComments(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 2, "/*") == 0) {
            size_t e = s.find("*/", i + 2);
            if (e == std::string_view::npos) break;
            i = e + 1;
        } else if (s.compare(i, 4, "<!--") == 0) {
            i += 3;
        } else if (s.compare(i, 3, "-->") == 0) {
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool ParseSimple(std::string_view s, SimpleSelector& out, int& weight) {
    size_t i = 0;
    auto ident = [&]() {
        size_t b = i;
        while (i < s.size() &&
               (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '-' || s[i] == '_'))
            ++i;
        return std::string(s.substr(b, i - b));
    };
    if (i < s.size() && s[i] == '*') {
        ++i;
    } else if (i < s.size() && std::isalpha(static_cast<unsigned char>(s[0]))) {
        out.tag = Upper(ident());
        weight += 1;
    }
    while (i < s.size()) {
        char c = s[i++];
        std::string name = ident();
        if (name.empty()) return false;
        if (c == '#') {
            out.id = name;
            weight += 100;
        } else if (c == '.') {
            out.classes.push_back(name);
            weight += 10;
        } else if (c == ':') {
            std::string p = Lower(name);
            if (p == "hover") {
                out.hover = true;
            } else if (p != "link" && p != "visited") {
                return false; // :active and the rest never match a still page
            }
            weight += 10;
        } else {
            return false;
        }
    }
    return true;
}

bool MatchSimple(const SimpleSelector& s, const Node& n) {
    if (!n.IsElement()) return false;
    if (!s.tag.empty() && s.tag != n.tag) return false;
    // Internet Explorer matches ids and classes in style rules without regard to case.
    if (!s.id.empty() && !(n.HasAttr("id") && EqualNoCase(n.Attr("id"), s.id))) return false;
    if (!s.classes.empty()) {
        std::string cls = " " + Lower(n.Attr("class")) + " ";
        for (char& c : cls)
            if (c == '\t' || c == '\n' || c == '\r') c = ' ';
        for (auto& c : s.classes)
            if (cls.find(" " + Lower(c) + " ") == std::string::npos) return false;
    }
    if (s.hover && !n.hover) return false;
    return true;
}

bool Inherited(std::string_view p) {
    static const char* const kInherited[] = {
        "color",       "font",         "font-size",      "font-family", "font-weight",
        "font-style",  "text-align",   "visibility",     "cursor",      "line-height",
        "white-space", "font-variant", "letter-spacing", "word-spacing"};
    for (auto* k : kInherited)
        if (p == k) return true;
    return false;
}

// The shorthand that also sets a property, if any.
std::string ShorthandOf(std::string_view p) {
    if (p.rfind("background-", 0) == 0) return "background";
    if (p.rfind("font-", 0) == 0) return "font";
    if (p.rfind("margin-", 0) == 0) return "margin";
    if (p.rfind("padding-", 0) == 0) return "padding";
    if (p.rfind("border-", 0) == 0 && p.find("width") != std::string_view::npos) return "border";
    return {};
}

struct Winner {
    int inlineLevel = -1;
    int weight = -1;
    size_t order = 0;
    std::string value;
    std::string from; // the property name that set it
    bool Beats(int il, int sp, size_t ord) const {
        if (il != inlineLevel) return il > inlineLevel;
        if (sp != weight) return sp > weight;
        return ord >= order;
    }
};

void Consider(Winner& w, const Declarations& d, std::string_view p, std::string_view sh, int il,
              int sp, size_t& order) {
    for (auto& [name, value] : d.Items()) {
        ++order;
        if (name == p || (!sh.empty() && name == sh)) {
            if (w.Beats(il, sp, order)) {
                w.inlineLevel = il;
                w.weight = sp;
                w.order = order;
                w.value = value;
                w.from = name;
            }
        }
    }
}

std::vector<std::string> Words(std::string_view v) {
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    for (char c : v) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (std::isspace(static_cast<unsigned char>(c)) && depth == 0) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// The part of a shorthand value that a longhand gets ("margin: 1px 2px" -> margin-left 2px).
std::string Longhand(std::string_view sh, std::string_view value, std::string_view p) {
    auto w = Words(value);
    // "5 px" is read as "5px": the pages write a few lengths that way.
    std::vector<std::string> v;
    for (auto& x : w) {
        if (!v.empty() && (x == "px" || x == "pt" || x == "em" || x == "%") &&
            std::isdigit(static_cast<unsigned char>(v.back().back())))
            v.back() += x;
        else
            v.push_back(x);
    }
    if (sh == "margin" || sh == "padding") {
        if (v.empty()) return {};
        size_t side = p.find("top") != std::string_view::npos      ? 0
                      : p.find("right") != std::string_view::npos  ? 1
                      : p.find("bottom") != std::string_view::npos ? 2
                                                                   : 3;
        static const size_t kPick[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
        return v[kPick[std::min<size_t>(v.size(), 4) - 1][side]];
    }
    if (sh == "background") {
        if (p == "background-image") {
            for (auto& x : v)
                if (Lower(x).rfind("url(", 0) == 0) return x;
            return "none";
        }
        if (p != "background-color") return {};
        for (auto& x : v) {
            std::string l = Lower(x);
            if (l.rfind("url(", 0) == 0 || l == "repeat" || l == "no-repeat" || l == "repeat-x" ||
                l == "repeat-y" || l == "scroll" || l == "fixed" || l == "none" || l == "top" ||
                l == "left" || l == "center" || l == "bottom" || l == "right" ||
                std::isdigit(static_cast<unsigned char>(l[0])))
                continue;
            return x;
        }
        return "transparent";
    }
    if (sh == "font") {
        // "font: menu" and the other system fonts: 8pt, normal weight.
        if (v.size() == 1) {
            if (p == "font-size") return "8pt";
            if (p == "font-weight") return "normal";
            if (p == "font-family") return v[0];
            return {};
        }
        for (size_t i = 0; i < v.size(); ++i) {
            std::string l = Lower(v[i]);
            bool sizeLike = std::isdigit(static_cast<unsigned char>(l[0])) ||
                            l.find("small") != std::string::npos ||
                            l.find("large") != std::string::npos || l == "medium";
            if (sizeLike) {
                if (p == "font-size") return v[i].substr(0, v[i].find('/'));
                if (p == "font-family") {
                    std::string r;
                    for (size_t k = i + 1; k < v.size(); ++k) r += (r.empty() ? "" : " ") + v[k];
                    return r;
                }
            } else if (p == "font-weight" && (l == "bold" || l == "bolder" || l == "normal" ||
                                              std::isdigit(static_cast<unsigned char>(l[0])))) {
                return v[i];
            } else if (p == "font-style" && (l == "italic" || l == "oblique")) {
                return v[i];
            }
        }
        return p == "font-weight" ? "normal" : "";
    }
    if (sh == "border") {
        for (auto& x : v) {
            std::string l = Lower(x);
            if (std::isdigit(static_cast<unsigned char>(l[0])) || l == "thin" || l == "medium" ||
                l == "thick")
                return x;
        }
        return "medium";
    }
    return {};
}

} // namespace

// A rule that matches an element: its declarations and the weight of its best selector.
struct MatchedRule {
    int weight;
    const Declarations* decls;
};

namespace {

std::vector<MatchedRule> Match(const Node& n, const std::vector<StyleSheet>& sheets) {
    std::vector<MatchedRule> out;
    for (auto& sheet : sheets)
        for (auto& rule : sheet.Rules()) {
            int best = -1;
            for (auto& sel : rule.selectors)
                if (sel.specificity > best && sel.Matches(n)) best = sel.specificity;
            if (best >= 0) out.push_back({best, &rule.decls});
        }
    return out;
}

// The highest stamp of an element and its ancestors: it grows whenever one of them changes
// in a way that can change which rules match.
uint64_t ChainStamp(const Node& n) {
    uint64_t top = 0;
    for (const Node* cur = &n; cur; cur = cur->parent) top = std::max(top, cur->stamp);
    return top;
}

uint64_t SheetsVersion(const std::vector<StyleSheet>& sheets) {
    uint64_t top = 0;
    for (auto& s : sheets) top = std::max(top, s.version);
    return top;
}

} // namespace

struct StyleMemo {
    const StyleSheet* sheets = nullptr;
    size_t sheetCount = 0;
    uint64_t sheetsVersion = 0, chain = 0, inlineVersion = 0;
    std::vector<MatchedRule> rules;
    std::vector<std::pair<std::string, std::string>> values; // property: declared value
    std::vector<std::string> names; // the properties its rules and inline style declare
    bool borders = false;           // whether one of them is a border's

    // Whether a declared property can give p: p itself or a shorthand of it ("padding").
    bool Declares(std::string_view p) const {
        for (auto& n : names)
            if (p.size() >= n.size() && p.compare(0, n.size(), n) == 0 &&
                (p.size() == n.size() || p[n.size()] == '-'))
                return true;
        return false;
    }
};

namespace {

// The element's memo, made afresh when what it was made from has changed.
StyleMemo& MemoOf(const Node& n, const std::vector<StyleSheet>& sheets) {
    uint64_t chain = ChainStamp(n), version = SheetsVersion(sheets);
    auto& memo = n.styleMemo;
    if (!memo || memo->sheets != sheets.data() || memo->sheetCount != sheets.size() ||
        memo->sheetsVersion != version || memo->chain != chain) {
        if (!memo) memo = std::make_shared<StyleMemo>();
        memo->sheets = sheets.data();
        memo->sheetCount = sheets.size();
        memo->sheetsVersion = version;
        memo->chain = chain;
        memo->rules = Match(n, sheets);
        memo->inlineVersion = ~n.style.version; // the values and borders are looked up anew
    }
    if (memo->inlineVersion != n.style.version) {
        memo->inlineVersion = n.style.version;
        memo->values.clear();
        memo->names.clear();
        auto add = [&](const Declarations& d) {
            for (auto& item : d.Items())
                if (std::find(memo->names.begin(), memo->names.end(), item.first) ==
                    memo->names.end())
                    memo->names.push_back(item.first);
        };
        add(n.style);
        for (auto& m : memo->rules) add(*m.decls);
        memo->borders = std::any_of(memo->names.begin(), memo->names.end(), [](auto& name) {
            return name == "border" || name.rfind("border-", 0) == 0;
        });
    }
    return *memo;
}

std::string Declared(const Node& n, std::string_view p, const std::vector<StyleSheet>& sheets) {
    StyleMemo& memo = MemoOf(n, sheets);
    if (!memo.Declares(p)) return {};
    for (auto& [name, value] : memo.values)
        if (name == p) return value;
    std::string sh = ShorthandOf(p);
    Winner w;
    size_t order = 0;
    for (auto& m : memo.rules) Consider(w, *m.decls, p, sh, 0, m.weight, order);
    Consider(w, n.style, p, sh, 1, 0, order);
    std::string v = w.from.empty() ? std::string()
                    : w.from == p  ? w.value
                                   : Longhand(sh, w.value, p);
    memo.values.emplace_back(std::string(p), v);
    return v;
}

} // namespace

uint64_t NextStyleStamp() {
    static uint64_t last = 0;
    return ++last;
}

void Declarations::Parse(std::string_view text) {
    items_.clear();
    version = NextStyleStamp();
    for (auto& part : SplitTop(StripComments(text), ';')) {
        size_t colon = part.find(':');
        if (colon == std::string::npos) continue;
        std::string name = Lower(Trim(part.substr(0, colon)));
        std::string value = Trim(part.substr(colon + 1));
        if (name.empty()) continue;
        Set(name, value);
    }
}

std::string Declarations::Get(std::string_view name) const {
    for (auto& [n, v] : items_)
        if (n == name) return v;
    return {};
}

bool Declarations::Has(std::string_view name) const {
    for (auto& [n, v] : items_)
        if (n == name) return true;
    return false;
}

void Declarations::Set(std::string_view name, std::string_view value) {
    version = NextStyleStamp();
    std::string n = Lower(name);
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->first == n) {
            if (value.empty())
                items_.erase(it);
            else
                it->second = std::string(value);
            return;
        }
    if (!value.empty()) items_.emplace_back(n, std::string(value));
}

std::string Declarations::CssText() const {
    std::string out;
    for (auto& [n, v] : items_) {
        if (!out.empty()) out += "; ";
        out += Upper(n) + ": " + v;
    }
    return out;
}

std::string CssName(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (std::isupper(static_cast<unsigned char>(c))) {
            out += '-';
            out += char(std::tolower(static_cast<unsigned char>(c)));
        } else {
            out += c;
        }
    }
    return out;
}

bool Selector::Matches(const Node& n) const {
    if (parts.empty() || !MatchSimple(parts.back(), n)) return false;
    const Node* cur = n.parent;
    for (size_t i = parts.size() - 1; i-- > 0;) {
        while (cur && !MatchSimple(parts[i], *cur)) cur = cur->parent;
        if (!cur) return false;
        cur = cur->parent;
    }
    return true;
}

bool ParseSelectorList(std::string_view text, std::vector<Selector>& out) {
    out.clear();
    for (auto& one : SplitTop(text, ',')) {
        Selector sel;
        for (auto& w : Words(one)) {
            SimpleSelector s;
            if (!ParseSimple(w, s, sel.specificity)) return false;
            sel.parts.push_back(s);
        }
        if (sel.parts.empty()) return false;
        out.push_back(sel);
    }
    return !out.empty();
}

void StyleSheet::Parse(std::string_view text) {
    std::string s = StripComments(text);
    size_t i = 0;
    while (i < s.size()) {
        size_t open = s.find('{', i);
        if (open == std::string::npos) break;
        size_t close = s.find('}', open);
        if (close == std::string::npos) close = s.size();
        std::string sel = Trim(s.substr(i, open - i));
        std::string body = s.substr(open + 1, close - open - 1);
        i = close + 1;
        if (!sel.empty() && sel[0] == '@') continue;
        AddRule(sel, body);
    }
}

bool StyleSheet::AddRule(std::string_view selector, std::string_view declarations) {
    Rule r;
    r.selectorText = Trim(selector);
    if (!ParseSelectorList(r.selectorText, r.selectors)) return false;
    r.decls.Parse(declarations);
    rules_.push_back(std::move(r));
    version = NextStyleStamp();
    return true;
}

namespace {

// The property's name in lower case; most callers give it so already.
std::string_view LowerName(std::string_view property, std::string& buffer) {
    for (char c : property)
        if (c >= 'A' && c <= 'Z') return buffer = Lower(property);
    return property;
}

} // namespace

bool SetsBorder(const Node& n, const std::vector<StyleSheet>& sheets) {
    return MemoOf(n, sheets).borders;
}

std::string DeclaredValue(const Node& n, std::string_view property,
                          const std::vector<StyleSheet>& sheets) {
    std::string buffer;
    return Declared(n, LowerName(property, buffer), sheets);
}

std::string ComputedValue(const Node& n, std::string_view property,
                          const std::vector<StyleSheet>& sheets) {
    std::string buffer;
    std::string_view p = LowerName(property, buffer);
    const Node* cur = &n;
    while (cur && cur->IsElement()) {
        std::string v = Declared(*cur, p, sheets);
        if (!v.empty() && !EqualNoCase(v, "inherit")) return v;
        if (!Inherited(p)) return {};
        cur = cur->parent;
    }
    return {};
}

std::string UrlOf(std::string_view value) {
    std::string v = Trim(value);
    if (Lower(v).rfind("url(", 0) != 0 || v.back() != ')') return {};
    v = Trim(v.substr(4, v.size() - 5));
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
        v = v.substr(1, v.size() - 2);
    return v;
}

} // namespace webview
