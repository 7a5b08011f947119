// The Explorer window of Windows Millennium around the document: its frame, the title bar with
// the folder's name, the menu bar, the standard buttons, the address bar and the status bar,
// in the system's standard colours and its 8-point dialog font.
#include <string>

#include "render.h"
#include "webview/html.h"
#include "webview/namespace.h"
#include "webview/platform.h"
#include "webview/text.h"
#include "webview/window.h"

namespace webview {

std::string Text(const std::string& s) {
    std::string out;
    for (char c : EscapeHtml(Utf8FromAnsi(s), true)) {
        if (c == '\\')
            out += "&#92;";
        else
            out += c;
    }
    return out;
}

const char* FrameRules() {
    return R"(body { margin:0; background:#008080; overflow:hidden }
.w-frame { position:absolute; left:0; top:0; background:#c0c0c0; font:8pt Tahoma,"MS Sans Serif",sans-serif; color:#000; box-shadow:inset -1px -1px #000, inset 1px 1px #c0c0c0, inset -2px -2px #808080, inset 2px 2px #fff; overflow:hidden }
.w-raised { background:#c0c0c0; box-shadow:inset -1px -1px #000, inset 1px 1px #fff, inset -2px -2px #808080, inset 2px 2px #dfdfdf }
.w-sunken { box-shadow:inset 1px 1px #808080, inset -1px -1px #fff, inset 2px 2px #000, inset -2px -2px #dfdfdf }
.w-thin { box-shadow:inset 1px 1px #808080, inset -1px -1px #fff }
.w-title { position:absolute; left:4px; right:4px; top:4px; height:18px; background:linear-gradient(to right,#000080,#1084d0); color:#fff; font-weight:bold; white-space:nowrap; overflow:hidden }
.w-title .ic { position:absolute; left:2px; top:1px }
.w-caption { position:absolute; left:21px; top:3px; right:56px; overflow:hidden }
.w-cb { position:absolute; top:2px; width:16px; height:14px }
.w-cb i { position:absolute; background:#000 }
.w-band { position:absolute; left:4px; right:4px; box-shadow:inset 0 1px #fff, inset 0 -1px #808080 }
.w-row { position:absolute; left:9px; top:2px; display:flex; align-items:center; white-space:nowrap }
.w-menu span { padding:1px 6px 0 }
.w-grip { position:absolute; left:2px; top:3px; bottom:3px; width:3px; box-shadow:inset 1px 1px #fff, inset -1px -1px #808080 }
.w-tool { position:relative; height:22px; display:flex; align-items:center; padding:0 4px }
.w-tool span.label { padding-left:3px }
.w-drop { display:inline-block; margin-left:4px; width:0; height:0; border-left:3px solid transparent; border-right:3px solid transparent; border-top:3px solid #000 }
.w-sep { width:2px; height:22px; margin:0 3px; box-shadow:inset 1px 0 #808080, inset -1px 0 #fff }
.w-field { position:absolute; top:1px; height:20px; background:#fff }
.w-field .ic { position:absolute; left:4px; top:2px }
.w-field span { position:absolute; left:24px; top:4px; white-space:nowrap; overflow:hidden; right:20px }
.w-dropbtn { position:absolute; right:2px; top:2px; width:16px; height:16px }
.w-dropbtn .w-drop { position:absolute; margin:0; left:4px; top:6px; border-left-width:4px; border-right-width:4px; border-top-width:4px }
#webview-doc { position:absolute; overflow:hidden; background:#fff; color:#000 }
.w-edge { position:absolute }
.w-status { position:absolute; height:18px; white-space:nowrap; overflow:hidden }
.w-status span { position:absolute; left:4px; top:3px }
.w-status .ic { position:absolute; left:3px; top:1px }
.w-status .ic + span { left:24px }
)";
}

namespace {

std::string Px(int v) {
    return std::to_string(v) + "px";
}

std::string At(int left, int top, int width, int height) {
    return "left:" + Px(left) + ";top:" + Px(top) + ";width:" + Px(width) + ";height:" + Px(height);
}

Icon FolderIconOf(Window& w) {
    ShellFolder* f = w.Folder();
    if (!f) return Icon::Web;
    if (f->kind == ShellFolder::Kind::MyComputer) return Icon::Computer;
    if (f->kind == ShellFolder::Kind::Archive) return Icon::Archive;
    if (IsDriveRoot(f->path)) return Icon::HardDisk;
    return Icon::Folder;
}

// A glyph of rows of '#' at LEFT, TOP within its button, one shadow a pixel.
std::string Glyph(const char* const rows[], int n, int left, int top) {
    std::string shadows;
    for (int y = 0; y < n; ++y)
        for (int x = 0; rows[y][x]; ++x)
            if (rows[y][x] == '#')
                shadows += (shadows.empty() ? "" : ",") + Px(x + 1) + " " + Px(y + 1) + " #000";
    return "<i style=\"left:" + Px(left - 1) + ";top:" + Px(top - 1) +
           ";width:1px;height:1px;background:none;box-shadow:" + shadows + "\"></i>";
}

std::string TitleBar(Window& w, Picture& pic, int width) {
    std::string name = w.Folder() ? w.Folder()->title : w.Title();
    std::string out = "<div class=w-title id=webview-title>" + pic.IconTag(FolderIconOf(w), 16) +
                      "<span class=w-caption>" + Text(name) + "</span>";
    // Minimise, maximise and close, each a small raised button with its glyph.
    const int right = width - 8;
    static const char* const kMinimise[] = {"######", "######"};
    static const char* const kMaximise[] = {"#########", "#########", "#.......#",
                                            "#.......#", "#.......#", "#.......#",
                                            "#.......#", "#.......#", "#########"};
    static const char* const kClose[] = {"##....##", ".##..##.", "..####..", "...##...",
                                         "..####..", ".##..##.", "##....##"};
    const std::string glyphs[3] = {Glyph(kMinimise, 2, 4, 9), Glyph(kMaximise, 9, 3, 2),
                                   Glyph(kClose, 7, 4, 3)};
    const int lefts[3] = {right - 2 - 16 * 3 - 2, right - 2 - 16 * 2 - 2, right - 2 - 16};
    for (int i = 0; i < 3; ++i)
        out += "<span class=\"w-cb w-raised\" style=\"left:" + Px(lefts[i]) + "\">" + glyphs[i] +
               "</span>";
    return out + "</div>";
}

std::string MenuBar(int top) {
    std::string out = "<div class=\"w-band w-menu\" id=webview-menu style=\"top:" + Px(top) +
                      ";height:20px\"><i class=w-grip></i><div class=w-row>";
    for (const char* m : {"File", "Edit", "View", "Favorites", "Tools", "Help"})
        out += "<span><u>" + std::string(m, 1) + "</u>" + (m + 1) + "</span>";
    return out + "</div></div>";
}

struct Button {
    Icon icon;
    const char* label; // shown on its right, or nullptr
    bool drop, enabled;
};

std::string ToolBar(Window& w, Picture& pic, int top) {
    const bool canUp = w.Folder() && w.Folder()->kind != ShellFolder::Kind::Desktop;
    const Button buttons[] = {
        {Icon::Back, "Back", true, true},        {Icon::Forward, nullptr, true, false},
        {Icon::Up, nullptr, false, canUp},       {Icon::Search, "Search", false, true},
        {Icon::Folders, "Folders", false, true}, {Icon::History, "History", false, true},
        {Icon::MoveTo, nullptr, false, false},   {Icon::CopyTo, nullptr, false, false},
        {Icon::Delete, nullptr, false, false},   {Icon::Undo, nullptr, false, false},
        {Icon::Views, nullptr, true, true}};
    std::string out = "<div class=w-band id=webview-toolbar style=\"top:" + Px(top) +
                      ";height:26px\"><i class=w-grip></i><div class=w-row>";
    for (size_t i = 0; i < std::size(buttons); ++i) {
        const Button& b = buttons[i];
        if (i == 3 || i == 6 || i == 10) out += "<i class=w-sep></i>";
        out += std::string("<span class=w-tool") +
               (b.enabled ? "" : " style=\"filter:grayscale(1) opacity(0.55)\"") + ">" +
               pic.IconTag(b.icon, 16);
        if (b.label) out += "<span class=label>" + std::string(b.label) + "</span>";
        if (b.drop) out += "<i class=w-drop></i>";
        out += "</span>";
    }
    return out + "</div></div>";
}

std::string AddressBar(Window& w, Picture& pic, int top, int width) {
    std::string place = w.Folder() ? w.Folder()->path : w.Location();
    if (w.Folder() && place.rfind("::", 0) == 0) place = w.Folder()->title;
    const int field = 58, go = 42, fieldWidth = width - 8 - field - go - 8;
    return "<div class=w-band id=webview-address-bar style=\"top:" + Px(top) +
           ";height:24px\"><i class=w-grip></i><span style=\"position:absolute;left:11px;"
           "top:5px\">Address</span><div class=\"w-field w-sunken\" style=\"left:" +
           Px(field) + ";width:" + Px(fieldWidth) + "\">" + pic.IconTag(FolderIconOf(w), 16) +
           "<span id=webview-address>" + Text(place) +
           "</span><i class=\"w-dropbtn w-raised\"><i class=w-drop></i></i></div>"
           "<span class=w-tool style=\"position:absolute;top:1px;left:" +
           Px(field + fieldWidth + 4) + "\">" + pic.IconTag(Icon::Go, 16) +
           "<span class=label>Go</span></span></div>";
}

std::string StatusText(Window& w, std::string& size) {
    ShellFolder* f = w.Folder();
    if (!f) return "Done";
    auto selected = w.Selection();
    uint64_t bytes = 0;
    bool any = false;
    if (selected.empty()) {
        for (auto& it : f->items)
            if (!it.IsFolder()) bytes += it.size, any = true;
    } else {
        for (auto* it : selected)
            if (!it->IsFolder()) bytes += it->size, any = true;
    }
    if (f->kind != ShellFolder::Kind::MyComputer && (any || f->items.empty()))
        size = ByteSizeText(bytes);
    std::string n = std::to_string(selected.empty() ? f->items.size() : selected.size());
    return n + " object(s)" + (selected.empty() ? "" : " selected");
}

std::string StatusBar(Window& w, Picture& pic, int top, int width) {
    std::string size, text = StatusText(w, size);
    const int zone = 150, sizeWidth = 90, left = 4, textWidth = width - 8 - zone - sizeWidth - 4;
    std::string out = "<div class=\"w-status w-thin\" id=webview-status style=\"" +
                      At(left, top, textWidth, 18) + "\"><span>" + Text(text) + "</span></div>";
    out += "<div class=\"w-status w-thin\" style=\"" +
           At(left + textWidth + 2, top, sizeWidth, 18) + "\"><span>" + Text(size) +
           "</span></div>";
    out += "<div class=\"w-status w-thin\" style=\"" +
           At(left + textWidth + sizeWidth + 4, top, zone, 18) + "\">" +
           pic.IconTag(Icon::Computer, 16) + "<span>My Computer</span></div>";
    return out;
}

} // namespace

std::string WindowFrame(Window& w, Picture& pic, const std::string& doc) {
    const WindowOptions& o = w.options();
    const int width = o.outerWidth, height = o.outerHeight;
    const int docLeft = o.frameWidth / 2, docTop = o.frameTop;
    std::string out = "<div class=w-frame id=webview-window style=\"" + At(0, 0, width, height) +
                      "\">" + TitleBar(w, pic, width);
    // The bars that fit above the document area, from the top.
    if (docTop >= 44) out += MenuBar(23);
    if (docTop >= 72) out += ToolBar(w, pic, 44);
    if (docTop >= 98) out += AddressBar(w, pic, 71, width);
    out += "<div class=\"w-edge w-sunken\" style=\"" +
           At(docLeft - 2, docTop - 2, w.DocWidth() + 4, w.DocHeight() + 4) + "\"></div>";
    out += "<div id=webview-doc style=\"" + At(docLeft, docTop, w.DocWidth(), w.DocHeight()) +
           "\">" + doc + "</div>";
    if (o.frameBottom >= 22) out += StatusBar(w, pic, height - 4 - 18, width);
    return out + "</div>";
}

} // namespace webview
