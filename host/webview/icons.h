// The shell's icons, drawn pixel by pixel in the 16 colours of the classic Windows look: the
// items of the file list, the folder icon, the tool bar's buttons and the product's own folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace webview {

enum class Icon {
    Folder,
    HardDisk,
    Floppy,
    CdDrive,
    Computer,
    Text,
    Document,
    Picture,
    Sound,
    Program,
    System,
    Archive,
    Web,
    Back,
    Forward,
    Up,
    Search,
    Folders,
    History,
    MoveTo,
    CopyTo,
    Delete,
    Undo,
    Views,
    Go,
    Product, // the folder with the product's mark
};

// Pixels as 0xRRGGBB, top row first; kClear where the icon is see-through.
struct Pixels {
    static constexpr uint32_t kClear = 0xFFFFFFFF;
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    Pixels(int width, int height) : w(width), h(height), px(size_t(width) * height, kClear) {}
    uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
    void dot(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
    }
    void rect(int x, int y, int rw, int rh, uint32_t c) {
        for (int j = y; j < y + rh; ++j)
            for (int i = x; i < x + rw; ++i) dot(i, j, c);
    }
};

// SIZE is 16 or 32.
Pixels DrawIcon(Icon icon, int size);

// The image of SIZE pixels square of an icon file (.ico), or its first when it has none of that
// size; false for data that are no icon file or that end short of what they claim.
bool ReadIconFile(const std::string& data, int size, Pixels& out);

// The icon that the shell shows for an item of this type text and file name.
Icon IconOfItem(const std::string& type, const std::string& name, bool folder, bool drive);

} // namespace webview
