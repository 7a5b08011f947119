// A static picture of the window as an HTML page: the Explorer window around the document as
// it stands (scripts and handlers left out), its controls drawn as they look.
//
// The picture is written from lists of what is known to be inert: elements, attributes and
// style properties outside them are left out, and every value is read and written afresh
// rather than copied, so that nothing a page or a folder name holds can run or fetch anything
// where the picture is shown.
#include <algorithm>
#include <cctype>
#include <set>

#include "controls.h"
#include "page.h"
#include "render.h"
#include "webview/commands.h"
#include "webview/html.h"
#include "webview/text.h"

namespace webview {

namespace {

const std::set<std::string, std::less<>> kElements = {
    "A",        "ADDRESS",  "B",      "BIG",      "BLOCKQUOTE", "BR",    "BUTTON", "CAPTION",
    "CENTER",   "CODE",     "COL",    "COLGROUP", "DD",         "DIV",   "DL",     "DT",
    "EM",       "FIELDSET", "FONT",   "H1",       "H2",         "H3",    "H4",     "H5",
    "H6",       "HR",       "I",      "IMG",      "INPUT",      "LABEL", "LEGEND", "LI",
    "NOBR",     "OL",       "OPTION", "P",        "PRE",        "S",     "SELECT", "SMALL",
    "SPAN",     "STRIKE",   "STRONG", "SUB",      "SUP",        "TABLE", "TBODY",  "TD",
    "TEXTAREA", "TFOOT",    "TH",     "THEAD",    "TR",         "TT",    "U",      "UL"};

// Elements left out with all they hold; any other element not listed above is left out but
// its content stays.
const std::set<std::string, std::less<>> kDropped = {
    "APPLET", "AUDIO",    "BASE",    "CANVAS",    "EMBED",   "FRAME",    "FRAMESET",
    "IFRAME", "LINK",     "MATH",    "META",      "NOEMBED", "NOFRAMES", "NOSCRIPT",
    "OBJECT", "PARAM",    "PICTURE", "PLAINTEXT", "SCRIPT",  "SOURCE",   "STYLE",
    "SVG",    "TEMPLATE", "TITLE",   "TRACK",     "VIDEO",   "XMP"};

// Attributes and the kind of value each may hold.
enum class AttrKind { Name, Number, Colour, Text, Flag };

const std::pair<const char*, AttrKind> kAttributes[] = {{"id", AttrKind::Name},
                                                        {"class", AttrKind::Text},
                                                        {"title", AttrKind::Text},
                                                        {"align", AttrKind::Name},
                                                        {"valign", AttrKind::Name},
                                                        {"width", AttrKind::Number},
                                                        {"height", AttrKind::Number},
                                                        {"colspan", AttrKind::Number},
                                                        {"rowspan", AttrKind::Number},
                                                        {"border", AttrKind::Number},
                                                        {"cellpadding", AttrKind::Number},
                                                        {"cellspacing", AttrKind::Number},
                                                        {"size", AttrKind::Number},
                                                        {"cols", AttrKind::Number},
                                                        {"rows", AttrKind::Number},
                                                        {"maxlength", AttrKind::Number},
                                                        {"bgcolor", AttrKind::Colour},
                                                        {"color", AttrKind::Colour},
                                                        {"face", AttrKind::Text},
                                                        {"alt", AttrKind::Text},
                                                        {"value", AttrKind::Text},
                                                        {"type", AttrKind::Name},
                                                        {"nowrap", AttrKind::Flag},
                                                        {"noshade", AttrKind::Flag},
                                                        {"disabled", AttrKind::Flag},
                                                        {"readonly", AttrKind::Flag},
                                                        {"selected", AttrKind::Flag},
                                                        {"multiple", AttrKind::Flag},
                                                        {"dir", AttrKind::Name},
                                                        {"wrap", AttrKind::Name},
                                                        {"clear", AttrKind::Name}};

// Input types that neither fetch nor send anything.
const std::set<std::string, std::less<>> kInputTypes = {"text",  "password", "checkbox",
                                                        "radio", "button",   "hidden"};

bool IsNameChar(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_';
}

bool AllOf(std::string_view s, bool (*ok)(unsigned char)) {
    for (unsigned char c : s)
        if (!ok(c)) return false;
    return true;
}

bool IsNumberChar(unsigned char c) {
    return std::isdigit(c) || c == '%' || c == '.';
}

// An attribute's value written afresh for its kind; empty when it may not appear.
bool AttributeValue(AttrKind kind, std::string_view v, std::string& out) {
    std::string t = Trim(v);
    switch (kind) {
    case AttrKind::Name:
        if (t.empty() || !AllOf(t, IsNameChar)) return false;
        out = t;
        return true;
    case AttrKind::Number:
        if (t.empty() || !AllOf(t, IsNumberChar)) return false;
        out = t;
        return true;
    case AttrKind::Colour:
        if (t.size() > 1 && t[0] == '#' &&
            AllOf(t.substr(1), [](unsigned char c) { return std::isxdigit(c) != 0; })) {
            out = t;
            return true;
        }
        if (t.empty() || !AllOf(t, [](unsigned char c) { return std::isalpha(c) != 0; }))
            return false;
        out = t;
        return true;
    case AttrKind::Text:
        out = "\"" + EscapeHtml(v, true) + "\"";
        return true;
    case AttrKind::Flag:
        out.clear();
        return true;
    }
    return false;
}

// Style properties that only place, size and colour what is there.
const std::set<std::string, std::less<>> kProperties = {"background",
                                                        "background-color",
                                                        "border",
                                                        "border-bottom",
                                                        "border-collapse",
                                                        "border-color",
                                                        "border-left",
                                                        "border-right",
                                                        "border-style",
                                                        "border-top",
                                                        "border-width",
                                                        "bottom",
                                                        "clear",
                                                        "color",
                                                        "display",
                                                        "float",
                                                        "font",
                                                        "font-family",
                                                        "font-size",
                                                        "font-style",
                                                        "font-variant",
                                                        "font-weight",
                                                        "height",
                                                        "left",
                                                        "letter-spacing",
                                                        "line-height",
                                                        "list-style-type",
                                                        "margin",
                                                        "margin-bottom",
                                                        "margin-left",
                                                        "margin-right",
                                                        "margin-top",
                                                        "max-height",
                                                        "max-width",
                                                        "min-height",
                                                        "min-width",
                                                        "overflow",
                                                        "overflow-x",
                                                        "overflow-y",
                                                        "padding",
                                                        "padding-bottom",
                                                        "padding-left",
                                                        "padding-right",
                                                        "padding-top",
                                                        "position",
                                                        "right",
                                                        "table-layout",
                                                        "text-align",
                                                        "text-decoration",
                                                        "text-indent",
                                                        "text-transform",
                                                        "top",
                                                        "vertical-align",
                                                        "visibility",
                                                        "white-space",
                                                        "width",
                                                        "word-spacing",
                                                        "word-wrap",
                                                        "z-index"};

// A property's value read as words, numbers, colours, commas, slashes and quoted font names,
// and written again from those; anything else (functions, escapes, "!") drops the property.
bool CssValue(std::string_view v, std::string& out) {
    out.clear();
    size_t i = 0;
    while (i < v.size()) {
        unsigned char c = v[i];
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        if (!out.empty() && c != ',') out += ' ';
        if (c == ',' || c == '/') {
            out += char(c);
            ++i;
        } else if (c == '"' || c == '\'') {
            size_t e = v.find(char(c), i + 1);
            if (e == std::string_view::npos) return false;
            std::string_view name = v.substr(i + 1, e - i - 1);
            for (unsigned char n : name)
                if (!std::isalnum(n) && n != ' ' && n != '-' && n != '_') return false;
            out += "\"" + std::string(name) + "\"";
            i = e + 1;
        } else if (std::isalnum(c) || c == '#' || c == '-' || c == '.' || c == '+') {
            size_t s = i;
            while (i < v.size() &&
                   (std::isalnum(static_cast<unsigned char>(v[i])) || v[i] == '#' || v[i] == '-' ||
                    v[i] == '.' || v[i] == '%' || v[i] == '+' || v[i] == '_'))
                ++i;
            out += v.substr(s, i - s);
        } else {
            return false;
        }
    }
    return !out.empty();
}

// The system's colours and fonts as Windows Millennium's standard scheme has them, so that the
// browser that draws the picture does not put its own in their place.
const std::pair<const char*, const char*> kSystemColours[] = {{"activeborder", "#c0c0c0"},
                                                              {"activecaption", "#000080"},
                                                              {"appworkspace", "#808080"},
                                                              {"background", "#008080"},
                                                              {"buttonface", "#c0c0c0"},
                                                              {"buttonhighlight", "#ffffff"},
                                                              {"buttonshadow", "#808080"},
                                                              {"buttontext", "#000000"},
                                                              {"captiontext", "#ffffff"},
                                                              {"graytext", "#808080"},
                                                              {"highlight", "#000080"},
                                                              {"highlighttext", "#ffffff"},
                                                              {"inactiveborder", "#c0c0c0"},
                                                              {"inactivecaption", "#808080"},
                                                              {"inactivecaptiontext", "#c0c0c0"},
                                                              {"infobackground", "#ffffe1"},
                                                              {"infotext", "#000000"},
                                                              {"menu", "#c0c0c0"},
                                                              {"menutext", "#000000"},
                                                              {"scrollbar", "#c0c0c0"},
                                                              {"threeddarkshadow", "#000000"},
                                                              {"threedface", "#c0c0c0"},
                                                              {"threedhighlight", "#ffffff"},
                                                              {"threedlightshadow", "#dfdfdf"},
                                                              {"threedshadow", "#808080"},
                                                              {"window", "#ffffff"},
                                                              {"windowframe", "#000000"},
                                                              {"windowtext", "#000000"}};

const char* SystemFont(std::string_view word) {
    if (EqualNoCase(word, "caption")) return "bold 8pt Tahoma";
    for (const char* f : {"icon", "menu", "message-box", "small-caption", "status-bar"})
        if (EqualNoCase(word, f)) return "8pt Tahoma";
    return nullptr;
}

std::string SystemValues(const std::string& name, const std::string& value) {
    if (name == "font" || name == "font-family") {
        const char* f = SystemFont(value);
        if (f) return name == "font" ? f : "Tahoma";
    }
    std::string out, word;
    auto flush = [&] {
        for (auto& [n, hex] : kSystemColours)
            if (EqualNoCase(word, n)) word = hex;
        out += word;
        word.clear();
    };
    for (char c : value) {
        if (c == ' ' || c == ',') {
            flush();
            out += c;
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

// A background picture that the declarations name, as a data address of the picture's bytes
// read from the machine: the page keeps its picture and still fetches nothing.
std::string PictureCss(const Declarations& d, Window& w) {
    std::string url = UrlOf(d.Get("background-image"));
    if (url.empty()) {
        std::string bg = d.Get("background");
        size_t at = Lower(bg).find("url(");
        size_t end = at == std::string::npos ? at : bg.find(')', at);
        if (end != std::string::npos) url = UrlOf(bg.substr(at, end - at + 1));
    }
    if (url.empty()) return {};
    static const std::pair<const char*, const char*> kTypes[] = {{"bmp", "image/bmp"},
                                                                 {"gif", "image/gif"},
                                                                 {"jpg", "image/jpeg"},
                                                                 {"jpeg", "image/jpeg"},
                                                                 {"png", "image/png"}};
    const char* type = nullptr;
    for (auto& [ext, mime] : kTypes)
        if (EqualNoCase(Extension(url), ext)) type = mime;
    uint64_t size = 0;
    std::string file = type ? w.Resolve(url, &size) : "";
    std::string data;
    if (file.empty() || size > (4u << 20) || !w.platform().ReadFile(file, data)) return {};
    return std::string("background-image: url(data:") + type + ";base64," + Base64(data) + ")";
}

std::string CssText(const Declarations& d) {
    std::string out, value;
    for (auto& [name, v] : d.Items()) {
        if (!kProperties.count(name) || !CssValue(v, value)) continue;
        value = SystemValues(name, value);
        if (!out.empty()) out += "; ";
        out += name + ": " + value;
    }
    return out;
}

// The declarations as CssText gives them, with their background picture.
std::string CssWithPicture(const Declarations& d, Window& w) {
    std::string css = CssText(d), picture = PictureCss(d, w);
    if (!picture.empty()) css += (css.empty() ? "" : "; ") + picture;
    return css;
}

// A selector written again from its parsed parts, within the document's area (BODY is the
// element that stands for it there); empty when a part holds anything but a plain name.
std::string SelectorText(const std::vector<Selector>& list) {
    std::string out;
    for (auto& sel : list) {
        std::string one = "#webview-doc";
        for (auto& p : sel.parts) {
            if (!AllOf(p.tag, IsNameChar) || !AllOf(p.id, IsNameChar)) return {};
            one += ' ';
            if (EqualNoCase(p.tag, "HTML")) {
                one.pop_back();
                continue;
            }
            if (EqualNoCase(p.tag, "BODY"))
                one += ".webview-body";
            else
                one += p.tag.empty() && p.id.empty() && p.classes.empty() ? "*" : Lower(p.tag);
            if (!p.id.empty()) one += "#" + p.id;
            for (auto& c : p.classes) {
                if (c.empty() || !AllOf(c, IsNameChar)) return {};
                one += "." + c;
            }
            if (p.hover) one += ":hover";
        }
        if (!out.empty()) out += ", ";
        out += one;
    }
    return out;
}

std::string SheetText(const Document& d, Window& w) {
    std::string out;
    for (auto& s : d.sheets)
        for (auto& r : s.Rules()) {
            std::string sel = SelectorText(r.selectors), css = CssWithPicture(r.decls, w);
            if (!sel.empty() && !css.empty()) out += sel + " { " + css + " }\n";
        }
    return out;
}

std::string StartTag(const Node& n, const std::string& tag, Window& w) {
    std::string out = "<" + tag;
    std::string value;
    for (auto& [name, kind] : kAttributes) {
        if (!n.HasAttr(name) || !AttributeValue(kind, n.Attr(name), value)) continue;
        if (std::string_view(name) == "type" &&
            !(n.Is("INPUT") && kInputTypes.count(Lower(value))) &&
            !(n.Is("BUTTON") && EqualNoCase(value, "button")))
            continue;
        if (std::string_view(name) == "value" && n.Is("INPUT")) continue;
        out += " " + std::string(name) + (value.empty() ? "" : "=" + value);
    }
    if (n.Is("INPUT") && kInputTypes.count(Lower(n.Attr("type"))) == 0) out += " type=text";
    if (n.Is("INPUT")) out += " value=\"" + EscapeHtml(n.Value(), true) + "\"";
    if (n.Is("BUTTON") && !n.HasAttr("type")) out += " type=button";
    std::string css = CssWithPicture(n.style, w);
    if (!css.empty()) out += " style=\"" + EscapeHtml(css, true) + "\"";
    if (n.Is("INPUT") && n.checked) out += " checked";
    return out + ">";
}

// The tag an element is written with; empty for one that goes while its content stays.
std::string ShownTag(const Node& n) {
    bool asDiv = n.tag == "BODY" || n.tag == "HTML" || n.tag == "HEAD" || n.tag == "FORM";
    std::string tag = asDiv ? "DIV" : n.tag;
    return kElements.count(tag) ? tag : "";
}

// The body's content, walked with a stack of its own so that no depth of tree runs out of
// the host's.
void Static(const Node& root, Window& w, Picture& pic, std::string& out) {
    auto enter = [&](const Node& n) {
        if (n.kind == Node::Kind::Text) out += EscapeHtml(n.text);
        if (!n.IsElement()) return false;
        if (n.Is("OBJECT")) {
            std::string id;
            if (n.HasAttr("id") && !AttributeValue(AttrKind::Name, n.Id(), id)) id.clear();
            out += ControlPicture(n, w, pic, id, EscapeHtml(CssText(n.style), true));
            return false;
        }
        if (kDropped.count(n.tag)) return false;
        std::string tag = ShownTag(n);
        if (tag.empty()) return true;
        out += StartTag(n, tag, w);
        if (IsVoidTag(tag)) return false;
        if (n.tag != "TEXTAREA") return true;
        out += EscapeHtml(n.Value()) + "</TEXTAREA>";
        return false;
    };
    auto leave = [&](const Node& n) {
        std::string tag = ShownTag(n);
        if (!tag.empty()) out += "</" + tag + ">";
    };
    WalkTree(root, enter, leave);
}

} // namespace

std::string RenderWindow(Window& w) {
    Picture pic;
    std::string doc;
    Document* d = w.Doc();
    if (d && d->Body()) {
        const Node& body = *d->Body();
        doc = "<DIV class=webview-body style=\"" + EscapeHtml(CssText(body.style), true) +
              (EqualNoCase(Trim(body.Attr("scroll")), "no") ? ";overflow:hidden" : "") + "\">";
        Static(body, w, pic, doc);
        doc += "</DIV>";
    } else {
        // The plain list view: the file list fills the window.
        doc = "<div class=lv>" + ListView(w, pic) + "</div>";
    }
    std::string frame = WindowFrame(w, pic, doc);
    // No document type: the browser lays the page out in its quirks mode, as Explorer's
    // folder view does.
    std::string out = "<html><head><meta charset=\"utf-8\">"
                      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                      "style-src 'unsafe-inline'; img-src data:\"><title>" +
                      Text(w.Title()) + "</title>\n<style>\n" + FrameRules() + ControlRules() +
                      pic.IconRules() +
                      "#webview-doc .webview-body { margin:15px 10px; height:100%; overflow:auto; "
                      "font:12pt \"Times New Roman\",serif; position:relative }\n"
                      // Explorer draws a rule as a line in its colour, in a box a little taller.
                      "#webview-doc hr { border:0; border-bottom:6px solid transparent; "
                      "height:1px; background:currentColor; background-clip:content-box }\n";
    if (d) out += SheetText(*d, w);
    out += "</style></head>\n<body>\n" + frame + "\n</body></html>\n";
    return out;
}

} // namespace webview
