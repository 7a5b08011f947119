// imgenc: writes the package's pictures under a source tree ROOT. The icons are drawn here,
// from the shell's drawings of the product's folder: payload/Folder.ico and the program's icon
// as resource data (setup/res/icon32.bin, icon16.bin, icongroup.bin). Given the renders of the
// two windows as PPM files, it also writes payload/calyra.bmp (RLE8 on a palette chosen for the
// picture) and setup/res/logo.bmp (24 bits per pixel, reduced already).
#include "picture.h"
#include "rle8.h"

#include <cstdio>
#include <fstream>
#include <string>

using Bytes = std::vector<uint8_t>;

static void le16(Bytes& b, unsigned v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

static void le32(Bytes& b, uint32_t v) {
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
}

static const int PixelsPerMetre = 3780; // 96 dots per inch

// The preview bitmap's content: 67,134 bytes, the size that the catalogue gives it. Its runs
// are split (which draws the same pixels) until it is that long, when it encodes shorter.
static const size_t PreviewSize = 67134;

static void infoHeader(Bytes& b, int w, int h, int bpp, int compression, size_t imageSize,
                       int ppm) {
    le32(b, 40);
    le32(b, uint32_t(w));
    le32(b, uint32_t(h));
    le16(b, 1);
    le16(b, unsigned(bpp));
    le32(b, uint32_t(compression));
    le32(b, uint32_t(imageSize));
    le32(b, uint32_t(ppm));
    le32(b, uint32_t(ppm));
    le32(b, 0); // all 256 colours used
    le32(b, 0);
}

static void paletteQuads(Bytes& b, const std::vector<picture::Rgb>& pal) {
    for (const picture::Rgb& c : pal) {
        b.push_back(c.b);
        b.push_back(c.g);
        b.push_back(c.r);
        b.push_back(0);
    }
}

static void fileHeader(Bytes& b, size_t fileSize, size_t bitsOffset) {
    b.push_back('B');
    b.push_back('M');
    le32(b, uint32_t(fileSize));
    le32(b, 0);
    le32(b, uint32_t(bitsOffset));
}

// An icon image as RT_ICON stores it: header of double height, palette, colour rows, mask rows.
static Bytes iconImage(const picture::Image& img) {
    const size_t xorRow = size_t(img.w + 3) / 4 * 4, andRow = size_t(img.w + 31) / 32 * 4;
    Bytes b;
    infoHeader(b, img.w, img.h * 2, 8, 0, (xorRow + andRow) * img.h, 0);
    paletteQuads(b, img.pal);
    for (int y = img.h - 1; y >= 0; --y) {
        for (int x = 0; x < img.w; ++x)
            b.push_back(img.at(x, y) == picture::Key ? 0 : img.at(x, y));
        b.resize(b.size() + xorRow - img.w, 0);
    }
    for (int y = img.h - 1; y >= 0; --y) {
        Bytes row(andRow, 0);
        for (int x = 0; x < img.w; ++x)
            if (img.at(x, y) == picture::Key) row[x / 8] |= uint8_t(0x80 >> (x % 8));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// The fields shared by an icon file's directory entry and a group icon entry.
static void iconEntry(Bytes& b, const picture::Image& img, size_t size) {
    b.push_back(uint8_t(img.w));
    b.push_back(uint8_t(img.h));
    b.push_back(0); // 0: 256 colours or more
    b.push_back(0);
    le16(b, 1);
    le16(b, 8);
    le32(b, uint32_t(size));
}

static Bytes iconFile(const picture::Image& img) {
    Bytes image = iconImage(img), b;
    le16(b, 0);
    le16(b, 1);
    le16(b, 1);
    iconEntry(b, img, image.size());
    le32(b, uint32_t(b.size() + 4));
    b.insert(b.end(), image.begin(), image.end());
    return b;
}

static Bytes iconGroup(const picture::Image& big, const picture::Image& small) {
    Bytes b;
    le16(b, 0);
    le16(b, 1);
    le16(b, 2);
    iconEntry(b, big, iconImage(big).size());
    le16(b, 30001);
    iconEntry(b, small, iconImage(small).size());
    le16(b, 30002);
    return b;
}

static Bytes bitmapRle8(const picture::Image& img, size_t fileSize) {
    const size_t offset = 14 + 40 + 1024;
    Bytes bits = rle8::encode(img.px, img.w, img.h);
    if (offset + bits.size() < fileSize) rle8::lengthen(bits, fileSize - offset);
    Bytes b;
    fileHeader(b, offset + bits.size(), offset);
    infoHeader(b, img.w, img.h, 8, 1 /* BI_RLE8 */, bits.size(), PixelsPerMetre);
    paletteQuads(b, img.pal);
    b.insert(b.end(), bits.begin(), bits.end());
    return b;
}

static Bytes bitmap24(const picture::RgbImage& img) {
    const size_t row = size_t(img.w * 3 + 3) / 4 * 4, offset = 14 + 40;
    Bytes b;
    fileHeader(b, offset + row * img.h, offset);
    infoHeader(b, img.w, img.h, 24, 0, row * img.h, PixelsPerMetre);
    for (int y = img.h - 1; y >= 0; --y) {
        for (int x = 0; x < img.w; ++x) {
            const picture::Rgb& c = img.px[size_t(y) * img.w + x];
            b.push_back(c.b);
            b.push_back(c.g);
            b.push_back(c.r);
        }
        b.resize(b.size() + row - img.w * 3, 0);
    }
    return b;
}

static bool save(const std::string& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()))) {
        std::fprintf(stderr, "imgenc: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %zu bytes\n", path.c_str(), data.size());
    return true;
}

static bool load(const std::string& path, int w, int h, picture::RgbImage& img) {
    std::string error;
    if (!picture::readPpm(path, img, error)) {
        std::fprintf(stderr, "imgenc: %s\n", error.c_str());
        return false;
    }
    if (img.w != w || img.h != h) {
        std::fprintf(stderr, "imgenc: %s is %dx%d, not %dx%d\n", path.c_str(), img.w, img.h, w, h);
        return false;
    }
    return true;
}

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: imgenc ROOT [PREVIEW.ppm LOGO.ppm]\n");
        return 2;
    }
    const std::string root = argv[1];
    const picture::Image big = picture::icon(webview::DrawIcon(webview::Icon::Product, 32)),
                         small = picture::icon(webview::DrawIcon(webview::Icon::Product, 16));
    bool ok = save(root + "/payload/Folder.ico", iconFile(big));
    ok = save(root + "/setup/res/icon32.bin", iconImage(big)) && ok;
    ok = save(root + "/setup/res/icon16.bin", iconImage(small)) && ok;
    ok = save(root + "/setup/res/icongroup.bin", iconGroup(big, small)) && ok;
    if (argc == 4) {
        picture::RgbImage preview, logo;
        if (!load(argv[2], 680, 567, preview) || !load(argv[3], 230, 215, logo)) return 1;
        picture::Image reduced = picture::reduce(preview);
        ok = save(root + "/payload/calyra.bmp", bitmapRle8(reduced, PreviewSize)) && ok;
        ok = save(root + "/setup/res/logo.bmp", bitmap24(logo)) && ok;
    }
    return ok ? 0 : 1;
}
