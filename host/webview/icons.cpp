// The shell's icons, and the images of icon files. Each icon is drawn on a grid of 16 cells, a
// cell being one pixel at 16 x 16 and two at 32 x 32, with outlines one pixel wide at either
// size so that both stay crisp.
#include "icons.h"

namespace webview {

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

enum : uint32_t {
    Black = 0x000000,
    White = 0xFFFFFF,
    Silver = 0xC0C0C0,
    Grey = 0x808080,
    Maroon = 0x800000,
    Red = 0xFF0000,
    Green = 0x008000,
    Lime = 0x00FF00,
    Olive = 0x808000,
    Yellow = 0xFFFF00,
    Navy = 0x000080,
    Blue = 0x0000FF,
    Teal = 0x008080,
    Cyan = 0x00FFFF,
    Purple = 0x800080,
    FolderFill = 0xFFCC33,
    FolderLight = 0xFFFF99,
    FolderShade = 0xCC9900,
    FolderEdge = 0x996600,
};

class Pen {
  public:
    Pen(Pixels& p, int size) : p_(p), u_(size / 16) {}
    int u() const { return u_; }
    // A cell rectangle filled.
    void Fill(int x, int y, int w, int h, uint32_t c) {
        p_.rect(x * u_, y * u_, w * u_, h * u_, c);
    }
    // A cell rectangle with a one-pixel edge.
    void Box(int x, int y, int w, int h, uint32_t edge, uint32_t fill) {
        Fill(x, y, w, h, edge);
        p_.rect(x * u_ + 1, y * u_ + 1, w * u_ - 2, h * u_ - 2, fill);
    }
    // One-pixel lines along a cell rectangle's sides.
    void Top(int x, int y, int w, uint32_t c) { p_.rect(x * u_, y * u_, w * u_, 1, c); }
    void Left(int x, int y, int h, uint32_t c) { p_.rect(x * u_, y * u_, 1, h * u_, c); }
    void Bottom(int x, int y, int w, uint32_t c) {
        p_.rect(x * u_, (y + 1) * u_ - 1, w * u_, 1, c);
    }
    void Right(int x, int y, int h, uint32_t c) { p_.rect((x + 1) * u_ - 1, y * u_, 1, h * u_, c); }
    void Dot(int x, int y, uint32_t c) { Fill(x, y, 1, 1, c); }
    // A horizontal line one pixel high, in cells.
    void HLine(int x, int y, int w, uint32_t c) { p_.rect(x * u_, y * u_ + u_ / 2, w * u_, 1, c); }

  private:
    Pixels& p_;
    int u_;
};

void Folder(Pen& d) {
    d.Box(1, 2, 6, 3, FolderEdge, FolderLight);
    d.Box(0, 4, 15, 11, FolderEdge, FolderFill);
    d.Top(1, 5, 13, FolderLight);
    d.Left(1, 5, 9, FolderLight);
    d.Bottom(1, 13, 13, FolderShade);
    d.Right(13, 5, 9, FolderShade);
    d.Fill(15, 5, 1, 10, Grey); // its shadow
}

// A page with its corner folded; the mark goes inside.
void Page(Pen& d) {
    d.Box(2, 0, 11, 16, Black, White);
    d.Box(9, 0, 4, 4, Black, Silver);
    d.Fill(12, 0, 1, 1, Pixels::kClear);
    d.Fill(13, 1, 1, 15, Grey);
}

void Lines(Pen& d, int from, uint32_t c) {
    for (int y = from; y < 14; y += 2) d.HLine(4, y, y == from ? 5 : 7, c);
}

void Computer(Pen& d) {
    d.Box(1, 0, 14, 11, Black, Silver);
    d.Box(3, 2, 10, 7, Grey, Teal);
    d.Top(4, 3, 4, Cyan);
    d.Fill(6, 11, 4, 1, Grey);
    d.Box(2, 12, 12, 4, Black, Silver);
    d.Fill(10, 13, 2, 1, Lime);
}

void HardDisk(Pen& d) {
    d.Box(0, 4, 16, 8, Black, Silver);
    d.Fill(1, 5, 14, 2, White); // the top, lit
    d.Top(1, 7, 14, Grey);
    d.Fill(2, 9, 6, 1, Grey);
    d.Fill(12, 9, 2, 1, Lime);
    d.Fill(1, 12, 15, 1, Grey); // its shadow
}

void Floppy(Pen& d) {
    d.Box(1, 1, 14, 14, Black, Navy);
    d.Box(4, 1, 8, 5, Black, Silver);
    d.Fill(9, 2, 2, 3, Navy);
    d.Box(3, 9, 10, 6, Black, White);
}

void CdDrive(Pen& d) {
    HardDisk(d);
    d.Fill(2, 9, 6, 1, Silver);
    d.Fill(2, 8, 9, 1, Black);
    d.Fill(2, 10, 9, 1, White);
}

void Arrow(Pen& d, bool left, uint32_t fill) {
    // The head from its tip, widening by a row each side a cell; the shaft to the far side.
    auto headX = [&](int i) { return left ? 2 + i : 13 - i; };
    for (int i = 0; i < 6; ++i) d.Fill(headX(i), 7 - i, 1, 2 * i + 2, fill);
    const int shaft = left ? 8 : 2;
    d.Fill(shaft, 5, 6, 6, fill);
    d.Top(shaft, 5, 6, Black);
    d.Bottom(shaft, 10, 6, Black);
    if (left)
        d.Right(13, 5, 6, Black);
    else
        d.Left(2, 5, 6, Black);
    for (int i = 0; i < 6; ++i) {
        d.Dot(headX(i), 7 - i, Black);
        d.Dot(headX(i), 8 + i, Black);
    }
    d.Fill(headX(0), 7, 1, 2, Black);
}

void Magnifier(Pen& d) {
    d.Box(1, 1, 9, 9, Black, Cyan);
    d.Fill(3, 3, 2, 2, White);
    for (int i = 0; i < 6; ++i) d.Fill(8 + i, 8 + i, 2, 2, Maroon);
}

void Clock(Pen& d) {
    d.Box(1, 1, 14, 14, Black, White);
    d.Fill(1, 1, 1, 1, Pixels::kClear);
    d.Fill(14, 1, 1, 1, Pixels::kClear);
    d.Fill(1, 14, 1, 1, Pixels::kClear);
    d.Fill(14, 14, 1, 1, Pixels::kClear);
    d.Fill(7, 3, 1, 5, Black);
    d.Fill(7, 7, 4, 1, Black);
    d.Fill(7, 2, 1, 1, Red);
}

void Views(Pen& d) {
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) d.Box(1 + 6 * x, 2 + 6 * y, 5, 5, Navy, x == y ? Cyan : White);
}

void Mark(Pen& d, int x, int y, uint32_t c) {
    // The product's mark: a "C" and a "W" side by side.
    d.Fill(x, y + 1, 1, 3, c);
    d.Fill(x + 1, y, 2, 1, c);
    d.Fill(x + 1, y + 4, 2, 1, c);
    d.Fill(x + 4, y, 1, 4, c);
    d.Fill(x + 5, y + 3, 1, 2, c);
    d.Fill(x + 6, y + 2, 1, 2, c);
    d.Fill(x + 7, y + 3, 1, 2, c);
    d.Fill(x + 8, y, 1, 4, c);
}

} // namespace

Pixels DrawIcon(Icon icon, int size) {
    Pixels p(size, size);
    Pen d(p, size);
    switch (icon) {
    case Icon::Folder:
        Folder(d);
        break;
    case Icon::Product:
        Folder(d);
        Mark(d, 3, 7, Blue);
        break;
    case Icon::Archive:
        Folder(d);
        d.Fill(7, 4, 2, 11, Grey);
        for (int y = 5; y < 15; y += 2) d.Dot(7, y, White);
        break;
    case Icon::HardDisk:
        HardDisk(d);
        break;
    case Icon::Floppy:
        Floppy(d);
        break;
    case Icon::CdDrive:
        CdDrive(d);
        break;
    case Icon::Computer:
        Computer(d);
        break;
    case Icon::Text:
        Page(d);
        Lines(d, 4, Grey);
        break;
    case Icon::Document:
        Page(d);
        d.Fill(4, 5, 6, 1, Blue);
        Lines(d, 7, Grey);
        break;
    case Icon::Picture:
        Page(d);
        d.Box(4, 5, 7, 7, Black, Cyan);
        d.Fill(5, 9, 5, 2, Green);
        d.Fill(8, 6, 2, 2, Yellow);
        break;
    case Icon::Sound:
        Page(d);
        d.Fill(8, 4, 1, 7, Black);
        d.Fill(9, 4, 2, 1, Black);
        d.Box(5, 10, 4, 3, Black, Purple);
        break;
    case Icon::Program:
        d.Box(0, 2, 16, 12, Black, White);
        d.Fill(1, 3, 14, 2, Navy);
        d.Fill(12, 3, 2, 1, Silver);
        break;
    case Icon::System:
        Page(d);
        d.Box(5, 6, 5, 5, Black, Silver);
        d.Dot(7, 5, Black);
        d.Dot(7, 11, Black);
        d.Dot(4, 8, Black);
        d.Dot(10, 8, Black);
        d.Dot(7, 8, Grey);
        break;
    case Icon::Web:
        Page(d);
        d.Box(4, 5, 7, 7, Navy, Blue);
        d.Fill(5, 7, 3, 2, Lime);
        d.Fill(8, 9, 2, 2, Lime);
        break;
    case Icon::Back:
        Arrow(d, true, Green);
        break;
    case Icon::Forward:
        Arrow(d, false, Green);
        break;
    case Icon::Go:
        Arrow(d, false, Lime);
        break;
    case Icon::Up:
        Folder(d);
        d.Fill(7, 6, 2, 7, Black);
        d.Fill(5, 8, 6, 1, Black);
        d.Fill(6, 7, 4, 1, Black);
        break;
    case Icon::Search:
        Magnifier(d);
        break;
    case Icon::Folders:
        d.Fill(2, 2, 1, 11, Grey);
        d.Fill(2, 6, 4, 1, Grey);
        d.Fill(2, 12, 4, 1, Grey);
        d.Box(0, 0, 6, 4, FolderEdge, FolderFill);
        d.Box(6, 4, 8, 5, FolderEdge, FolderFill);
        d.Box(6, 10, 8, 5, FolderEdge, FolderFill);
        break;
    case Icon::History:
        Clock(d);
        break;
    case Icon::MoveTo:
    case Icon::CopyTo:
        Folder(d);
        if (icon == Icon::CopyTo) d.Box(8, 0, 6, 8, Black, White);
        d.Fill(3, 8, 7, 2, Blue);
        d.Fill(9, 6, 1, 6, Blue);
        d.Fill(10, 7, 1, 4, Blue);
        d.Fill(11, 8, 1, 2, Blue);
        break;
    case Icon::Delete:
        for (int i = 0; i < 12; ++i) {
            d.Fill(2 + i, 2 + i, 2, 1, Red);
            d.Fill(12 - i, 2 + i, 2, 1, Red);
        }
        break;
    case Icon::Undo:
        d.Fill(5, 4, 6, 2, Navy);
        d.Fill(11, 5, 2, 6, Navy);
        d.Fill(6, 10, 6, 2, Navy);
        for (int i = 0; i < 4; ++i) d.Fill(2 + i, 4 - i, 1, 2 * i + 2, Navy);
        break;
    case Icon::Views:
        Views(d);
        break;
    }
    return p;
}

namespace {

// A little-endian number of BYTES bytes at AT; the caller has checked the bounds.
uint32_t Le(const std::string& d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | uint8_t(d[at + size_t(i)]);
    return v;
}

} // namespace

bool ReadIconFile(const std::string& data, int size, Pixels& out) {
    // ICONDIR: reserved 0, type 1, count; then 16-byte entries.
    if (data.size() < 6 || Le(data, 0, 2) != 0 || Le(data, 2, 2) != 1) return false;
    const size_t count = Le(data, 4, 2);
    if (count == 0 || data.size() < 6 + 16 * count) return false;
    size_t pick = 0;
    for (size_t i = 0; i < count; ++i) {
        int w = uint8_t(data[6 + 16 * i]);
        if ((w == 0 ? 256 : w) == size) pick = i;
    }
    const size_t entry = 6 + 16 * pick;
    const size_t length = Le(data, entry + 8, 4), at = Le(data, entry + 12, 4);
    if (at >= data.size() || length > data.size() - at || length < 40) return false;
    const std::string img = data.substr(at, length);
    const uint32_t header = Le(img, 0, 4);
    const int w = int(Le(img, 4, 4)), h2 = int(Le(img, 8, 4)), bpp = int(Le(img, 14, 2));
    if (header < 40 || header > length || Le(img, 16, 4) != 0 || w <= 0 || w > 256 || h2 <= 0 ||
        h2 % 2 || h2 / 2 > 256 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32))
        return false;
    const int h = h2 / 2;
    size_t colours = bpp <= 8 ? Le(img, 32, 4) : 0;
    if (bpp <= 8 && (colours == 0 || colours > (1u << bpp))) colours = size_t(1) << bpp;
    const size_t palAt = header, bitsAt = palAt + 4 * colours;
    const size_t xorRow = (size_t(w) * size_t(bpp) + 31) / 32 * 4,
                 andRow = (size_t(w) + 31) / 32 * 4;
    const size_t andAt = bitsAt + xorRow * size_t(h);
    if (andAt + andRow * size_t(h) > img.size()) return false;
    Pixels p(w, h);
    for (int y = 0; y < h; ++y) {
        const size_t row = bitsAt + xorRow * size_t(h - 1 - y),
                     mask = andAt + andRow * size_t(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            if (uint8_t(img[mask + size_t(x) / 8]) & (0x80 >> (x % 8))) continue;
            uint32_t c;
            if (bpp <= 8) {
                size_t bit = size_t(x) * size_t(bpp);
                size_t index =
                    (uint8_t(img[row + bit / 8]) >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                if (index >= colours) continue;
                size_t q = palAt + 4 * index;
                c = uint32_t(uint8_t(img[q + 2])) << 16 | uint32_t(uint8_t(img[q + 1])) << 8 |
                    uint8_t(img[q]);
            } else {
                size_t q = row + size_t(x) * size_t(bpp / 8);
                if (bpp == 32 && uint8_t(img[q + 3]) < 128) continue;
                c = uint32_t(uint8_t(img[q + 2])) << 16 | uint32_t(uint8_t(img[q + 1])) << 8 |
                    uint8_t(img[q]);
            }
            p.dot(x, y, c);
        }
    }
    out = std::move(p);
    return true;
}

Icon IconOfItem(const std::string& type, const std::string& name, bool folder, bool drive) {
    std::string t = Lower(type);
    if (drive) {
        if (t.find("floppy") != std::string::npos) return Icon::Floppy;
        if (t.find("cd") != std::string::npos) return Icon::CdDrive;
        return Icon::HardDisk;
    }
    if (t.find("compressed") != std::string::npos || t.find("cabinet") != std::string::npos)
        return Icon::Archive;
    if (folder) return Icon::Folder;
    std::string n = Lower(name);
    std::string ext = n.rfind('.') == std::string::npos ? "" : n.substr(n.rfind('.') + 1);
    for (const char* e : {"txt", "log", "ini", "inf"})
        if (ext == e) return Icon::Text;
    for (const char* e : {"bmp", "gif", "jpg", "jpeg", "png", "ico", "tif", "tiff", "wmf"})
        if (ext == e) return Icon::Picture;
    for (const char* e : {"wav", "mp3", "mid", "midi", "wma", "avi", "mpg", "mpeg", "asf"})
        if (ext == e) return Icon::Sound;
    for (const char* e : {"exe", "com"})
        if (ext == e) return Icon::Program;
    for (const char* e : {"sys", "dll", "bat", "vxd", "drv"})
        if (ext == e) return Icon::System;
    for (const char* e : {"htm", "html", "htt", "mht"})
        if (ext == e) return Icon::Web;
    return Icon::Document;
}

} // namespace webview
