// The controls of the folder view as they look: the file list as a list view in details mode,
// the folder icon, the thumbnail (a picture, or a drive's space as a pie), the media player;
// and the icons as style rules, each pixel a shadow of one small box.
#include <algorithm>
#include <cstdio>

#include "controls.h"
#include "page.h"
#include "render.h"
#include "webview/namespace.h"
#include "webview/platform.h"
#include "webview/text.h"
#include "webview/view.h"
#include "webview/window.h"

namespace webview {

std::string Picture::IconTag(Icon icon, int size) {
    icons.insert({icon, size});
    return "<span class=\"ic ic-" + std::to_string(int(icon)) + "-" + std::to_string(size) +
           "\"></span>";
}

std::string Picture::ImageTag(Pixels image) {
    images.push_back(std::move(image));
    return "<span class=\"ic icf-" + std::to_string(images.size() - 1) + "\"></span>";
}

namespace {

// The rule that draws P at K screen pixels a pixel under the class NAME.
std::string PixelRule(const std::string& name, const Pixels& p, int k) {
    std::string kpx = std::to_string(k) + "px";
    std::string out = name + " { width:" + std::to_string(p.w * k) +
                      "px; height:" + std::to_string(p.h * k) + "px }\n" + name +
                      "::before { width:" + kpx + "; height:" + kpx + "; left:-" + kpx + "; top:-" +
                      kpx + "; box-shadow:";
    bool first = true;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            uint32_t c = p.at(x, y);
            if (c == Pixels::kClear) continue;
            char buf[48];
            std::snprintf(buf, sizeof buf, "%s%dpx %dpx #%06x", first ? "" : ",", (x + 1) * k,
                          (y + 1) * k, unsigned(c & 0xFFFFFF));
            out += buf;
            first = false;
        }
    return out + (first ? "none }\n" : " }\n");
}

} // namespace

std::string Picture::IconRules() const {
    std::string out =
        ".ic { display:inline-block; position:relative; vertical-align:top; "
        "overflow:hidden; flex:none }\n.ic::before { content:\"\"; position:absolute }\n";
    for (auto& [icon, size] : icons) {
        const int base = size >= 32 ? 32 : 16;
        out += PixelRule(".ic-" + std::to_string(int(icon)) + "-" + std::to_string(size),
                         DrawIcon(icon, base), std::max(1, size / base));
    }
    for (size_t i = 0; i < images.size(); ++i)
        out += PixelRule(".icf-" + std::to_string(i), images[i], 1);
    return out;
}

const char* ControlRules() {
    return R"(.webview-control { display:inline-block; position:relative; overflow:hidden; vertical-align:bottom }
.lv { width:100%; height:100%; background:#fff; font:8pt Tahoma,"MS Sans Serif",sans-serif; color:#000; overflow:hidden; position:relative; text-align:left }
.lv-head { display:flex; height:17px; white-space:nowrap }
.lv-head span { flex:none; box-sizing:border-box; padding:2px 6px 0; height:17px; background:#c0c0c0; box-shadow:inset -1px -1px #000, inset 1px 1px #fff, inset -2px -2px #808080 }
.lv-head span.fill { flex:1 }
.lv-row { display:flex; height:16px; margin-top:1px; white-space:nowrap }
.lv-row > span { flex:none; box-sizing:border-box; padding:2px 6px 0; overflow:hidden; text-overflow:ellipsis }
.lv-row > span.first { padding:0 0 0 2px; display:flex }
.lv-name { padding:1px 2px 0; margin-left:2px; height:14px; overflow:hidden }
.lv-sel .lv-name { background:#000080; color:#fff; outline:1px dotted #ffff00; outline-offset:-1px }
.lv .num { text-align:right }
.fi { display:block }
.thumb { width:100%; height:100%; display:flex; align-items:center; justify-content:center; background:#fff }
.thumb img { max-width:100%; max-height:100%; image-rendering:auto }
.pie { position:relative; width:100%; height:100% }
.pie i { position:absolute; left:8%; width:84%; height:54%; border-radius:50% }
.player { width:100%; height:100%; background:#c0c0c0; position:relative; font:8pt Tahoma,"MS Sans Serif",sans-serif }
.player .screen { position:absolute; left:0; top:0; right:0; bottom:46px; background:#000 }
.player .track { position:absolute; left:6px; right:6px; top:6px; height:4px; box-shadow:inset 1px 1px #808080, inset -1px -1px #fff }
.player .knob { position:absolute; left:4px; top:1px; width:8px; height:14px }
.player .btns { position:absolute; left:4px; bottom:4px; display:flex }
.player .btns span { width:23px; height:18px; margin-right:1px; position:relative }
.player .btns i { position:absolute; left:8px; top:5px }
.player .time { position:absolute; right:6px; bottom:7px }
input[type=text], textarea { font:8pt Tahoma,"MS Sans Serif",sans-serif; border:none; padding:2px 3px; background:#fff; box-shadow:inset 1px 1px #808080, inset -1px -1px #fff, inset 2px 2px #000, inset -2px -2px #dfdfdf; resize:none; outline:none }
textarea { font:9pt "Courier New",monospace; overflow:auto }
input[type=button], button { font:8pt Tahoma,"MS Sans Serif",sans-serif; color:#000; background:#c0c0c0; border:none; border-radius:0; padding:0 6px; box-shadow:inset -1px -1px #000, inset 1px 1px #fff, inset -2px -2px #808080, inset 2px 2px #dfdfdf }
input[type=checkbox], input[type=radio] { appearance:none; width:13px; height:13px; margin:3px 3px 3px 4px; vertical-align:middle; background:#fff; box-shadow:inset 1px 1px #808080, inset -1px -1px #fff, inset 2px 2px #000, inset -2px -2px #dfdfdf; position:relative }
input[type=radio] { border-radius:50% }
input[type=checkbox]:checked::after { content:""; position:absolute; left:2px; top:2px; width:1px; height:1px; box-shadow:7px 3px #000,6px 4px #000,7px 4px #000,5px 5px #000,6px 5px #000,7px 5px #000,1px 5px #000,1px 6px #000,2px 6px #000,4px 6px #000,5px 6px #000,6px 6px #000,1px 7px #000,2px 7px #000,3px 7px #000,4px 7px #000,5px 7px #000,2px 8px #000,3px 8px #000,4px 8px #000,3px 9px #000 }
::-webkit-scrollbar { width:16px; height:16px; background:conic-gradient(#fff 25%, #c0c0c0 0 50%, #fff 0 75%, #c0c0c0 0) 0 0/2px 2px }
::-webkit-scrollbar-thumb, ::-webkit-scrollbar-button { background-color:#c0c0c0; box-shadow:inset -1px -1px #000, inset 1px 1px #dfdfdf, inset -2px -2px #808080, inset 2px 2px #fff }
::-webkit-scrollbar-button:single-button { display:block; width:16px; height:16px }
::-webkit-scrollbar-button:vertical:decrement { background:linear-gradient(#000,#000) 7px 6px/1px 1px no-repeat, linear-gradient(#000,#000) 6px 7px/3px 1px no-repeat, linear-gradient(#000,#000) 5px 8px/5px 1px no-repeat, linear-gradient(#000,#000) 4px 9px/7px 1px no-repeat, #c0c0c0 }
::-webkit-scrollbar-button:vertical:increment { background:linear-gradient(#000,#000) 4px 6px/7px 1px no-repeat, linear-gradient(#000,#000) 5px 7px/5px 1px no-repeat, linear-gradient(#000,#000) 6px 8px/3px 1px no-repeat, linear-gradient(#000,#000) 7px 9px/1px 1px no-repeat, #c0c0c0 }
::-webkit-scrollbar-button:horizontal:decrement { background:linear-gradient(#000,#000) 6px 7px/1px 1px no-repeat, linear-gradient(#000,#000) 7px 6px/1px 3px no-repeat, linear-gradient(#000,#000) 8px 5px/1px 5px no-repeat, linear-gradient(#000,#000) 9px 4px/1px 7px no-repeat, #c0c0c0 }
::-webkit-scrollbar-button:horizontal:increment { background:linear-gradient(#000,#000) 6px 4px/1px 7px no-repeat, linear-gradient(#000,#000) 7px 5px/1px 5px no-repeat, linear-gradient(#000,#000) 8px 6px/1px 3px no-repeat, linear-gradient(#000,#000) 9px 7px/1px 1px no-repeat, #c0c0c0 }
::-webkit-scrollbar-corner { background:#c0c0c0 }
)";
}

namespace {

bool IsNumberColumn(const std::string& header) {
    return header.find("Size") != std::string::npos || header.find("Free") != std::string::npos;
}

int ColumnWidth(const std::string& header) {
    if (header == "Name") return 150;
    if (IsNumberColumn(header)) return 72;
    if (header == "Type") return 110;
    return 118;
}

} // namespace

std::string ListView(Window& w, Picture& pic) {
    ShellFolder* f = w.Folder();
    if (!f) return {};
    std::vector<std::string> headers;
    for (int c = 0; c < 4; ++c) {
        std::string h = w.shell().DetailsOf(*f, nullptr, c);
        if (h.empty()) break;
        headers.push_back(h);
    }
    std::string out = "<div class=lv-head>";
    for (auto& h : headers)
        out += "<span" + std::string(IsNumberColumn(h) ? " class=num" : "") +
               " style=\"width:" + std::to_string(ColumnWidth(h)) + "px\">" + Text(h) + "</span>";
    out += "<span class=fill></span></div>\n";
    const auto& sel = w.SelectedIndices();
    for (size_t i = 0; i < f->items.size(); ++i) {
        const ShellItem& it = f->items[i];
        bool s = std::find(sel.begin(), sel.end(), int(i)) != sel.end();
        out += std::string("<div class=\"lv-row") + (s ? " lv-sel" : "") + "\">";
        for (size_t c = 0; c < headers.size(); ++c) {
            std::string width =
                " style=\"width:" + std::to_string(ColumnWidth(headers[c])) + "px\"";
            if (c == 0) {
                Icon icon =
                    IconOfItem(it.type, it.name, it.IsFolder(), it.kind == ShellItem::Kind::Drive);
                if (it.kind == ShellItem::Kind::MyComputer) icon = Icon::Computer;
                out += "<span class=first" + width + ">" + pic.IconTag(icon, 16) +
                       "<span class=lv-name>" + Text(it.name) + "</span></span>";
            } else {
                out += std::string("<span") + (IsNumberColumn(headers[c]) ? " class=num" : "") +
                       width + ">" + Text(w.shell().DetailsOf(*f, &it, int(c))) + "</span>";
            }
        }
        out += "</div>\n";
    }
    return out;
}

namespace {

// The picture types a browser decodes without running anything, known by their first bytes;
// nullptr for any other file.
const char* PictureType(const std::string& data) {
    if (data.rfind("BM", 0) == 0) return "image/bmp";
    if (data.rfind("GIF87a", 0) == 0 || data.rfind("GIF89a", 0) == 0) return "image/gif";
    if (data.rfind("\x89PNG\r\n\x1a\n", 0) == 0) return "image/png";
    if (data.rfind("\xff\xd8\xff", 0) == 0) return "image/jpeg";
    return nullptr;
}

const uint64_t kLargestPicture = 4 << 20;

std::string ThumbnailPicture(Window& w, const std::string& file) {
    FileEntry e;
    std::string data;
    if (!w.platform().Stat(file, e) || e.size > kLargestPicture ||
        !w.platform().ReadFile(file, data))
        return {};
    const char* type = PictureType(data);
    if (!type) return "<div class=thumb></div>";
    return "<div class=thumb><img alt=\"\" src=\"data:" + std::string(type) + ";base64," +
           Base64(data) + "\"></div>";
}

// The drive's space as Explorer draws it: a flat pie with an edge, used space blue, free
// space magenta, the free part starting at three o'clock.
std::string DriveChart(double usedShare) {
    int deg = int(usedShare * 360 + 0.5);
    std::string top = "conic-gradient(from 90deg,#ff00ff 0deg " + std::to_string(360 - deg) +
                      "deg,#0000ff " + std::to_string(360 - deg) + "deg 360deg)";
    std::string side = "conic-gradient(from 90deg,#800080 0deg " + std::to_string(360 - deg) +
                       "deg,#000080 " + std::to_string(360 - deg) + "deg 360deg)";
    std::string out = "<div class=pie>";
    for (int y = 30; y > 20; --y)
        out += "<i style=\"top:" + std::to_string(y) + "%;background:" + side + "\"></i>";
    out += "<i style=\"top:20%;background:" + top + "\"></i></div>";
    return out;
}

// The icon that a customised folder's desktop.ini names (its first image only), as Explorer
// shows it for the folder.
bool OwnIcon(Window& w, int size, Pixels& out) {
    ShellFolder* f = w.Folder();
    FileEntry e;
    std::string ini, data;
    if (!f || f->kind != ShellFolder::Kind::FileSystem || !w.platform().Stat(f->path, e) ||
        !(e.attributes & (kReadOnly | kSystem)) ||
        !w.platform().ReadFile(JoinPath(f->path, "desktop.ini"), ini))
        return false;
    std::string file = Trim(IniValue(ini, ".ShellClassInfo", "IconFile")),
                index = Trim(IniValue(ini, ".ShellClassInfo", "IconIndex"));
    if (file.empty() || !(index.empty() || index == "0")) return false;
    if (!(file.size() > 2 && file[1] == ':')) file = JoinPath(f->path, file);
    return w.platform().Stat(file, e) && !e.IsDir() && e.size <= kLargestPicture &&
           w.platform().ReadFile(file, data) && ReadIconFile(data, size, out);
}

std::string Player(bool video, bool playing) {
    std::string out = "<div class=player>";
    if (video) out += "<div class=screen></div>";
    out += "<div style=\"position:absolute;left:0;right:0;bottom:26px;height:16px\">"
           "<i class=track></i><i class=\"knob w-raised\"></i></div><div class=btns>";
    // Play, pause, stop: their glyphs drawn with borders.
    out += std::string("<span class=w-") + (playing ? "sunken" : "raised") +
           "><i style=\"border-left:6px solid #000;border-top:4px solid transparent;"
           "border-bottom:4px solid transparent;left:9px\"></i></span>"
           "<span class=w-raised><i style=\"width:2px;height:8px;border-left:2px solid #000;"
           "border-right:2px solid #000\"></i></span>"
           "<span class=w-raised><i style=\"width:7px;height:7px;background:#000;left:8px\">"
           "</i></span></div><span class=time>00:00</span></div>";
    return out;
}

} // namespace

std::string ControlPicture(const Node& n, Window& w, Picture& pic, const std::string& id,
                           const std::string& style) {
    Page* page = w.page();
    Control* c = page ? page->ControlOf(const_cast<Node*>(&n)) : nullptr;
    std::string size;
    for (const char* dim : {"width", "height"}) {
        std::string v = Trim(n.Attr(dim));
        if (!v.empty() && std::all_of(v.begin(), v.end(), [](char ch) {
                return (ch >= '0' && ch <= '9') || ch == '%';
            }))
            size += std::string(dim) + ":" + v + (v.back() == '%' ? "" : "px") + ";";
    }
    std::string out = "<div class=webview-control" + (id.empty() ? "" : " id=" + id) + " style=\"" +
                      size + style + "\">";
    std::string cls = Upper(n.Attr("classid"));
    ControlView v = c ? c->View() : ControlView{};
    if (cls.find(kFileListClsid) != std::string::npos) {
        out += "<div class=lv>" + ListView(w, pic) + "</div>";
    } else if (cls.find(kFolderIconClsid) != std::string::npos) {
        int scale = std::atoi(v.scale.c_str());
        int px = std::clamp(32 * (scale > 0 ? scale : 100) / 100, 16, 128);
        Icon icon = Icon::Folder;
        if (ShellFolder* f = w.Folder()) {
            if (f->kind == ShellFolder::Kind::MyComputer) icon = Icon::Computer;
            if (IsDriveRoot(f->path)) icon = Icon::HardDisk;
        }
        Pixels own(0, 0);
        out += "<span class=fi>" +
               (OwnIcon(w, px >= 32 ? 32 : 16, own)
                    ? pic.ImageTag(std::move(own))
                    : pic.IconTag(icon, px >= 32 ? px / 32 * 32 : 16)) +
               "</span>";
    } else if (cls.find(kThumbnailClsid) != std::string::npos) {
        if (v.drive)
            out += DriveChart(v.total ? double(v.total - v.free) / double(v.total) : 0);
        else if (v.ready)
            out += ThumbnailPicture(w, v.file);
    } else if (cls.find(kMediaPlayerClsid) != std::string::npos) {
        std::string ext = Lower(Extension(LeafName(v.file)));
        bool video = false;
        for (const char* e : {"avi", "mpg", "mpeg", "mpe", "asf", "wmv", "mov", "m1v"})
            video = video || ext == e;
        out += Player(video, v.playing);
    }
    return out + "</div>";
}

} // namespace webview
