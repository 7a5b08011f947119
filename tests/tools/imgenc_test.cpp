// Tests of the picture files: the RLE8 encoder against a decoder of its own, the palette chosen
// for a picture, and the committed pictures read back field by field and pixel by pixel.
#include "picture.h"
#include "rle8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes source(const std::string& rel) {
    return readFile(std::string(CALYRA_SOURCE_DIR) + "/" + rel);
}

uint32_t u16(const Bytes& b, size_t at) {
    return b.at(at) | b.at(at + 1) << 8;
}
uint32_t u32(const Bytes& b, size_t at) {
    return u16(b, at) | u16(b, at + 2) << 16;
}

// Decodes BI_RLE8 data into a top-down image; nothing on malformed data, on pixels written past
// a line or the bitmap, or on data that stops before its end-of-bitmap.
std::optional<Bytes> decodeRle8(const Bytes& d, int w, int h) {
    Bytes px(size_t(w) * h, 0);
    int x = 0, y = h - 1;
    auto put = [&](uint8_t v) {
        if (x >= w || y < 0) return false;
        px[size_t(y) * w + x++] = v;
        return true;
    };
    size_t i = 0;
    while (i + 1 < d.size()) {
        uint8_t a = d[i], b = d[i + 1];
        i += 2;
        if (a > 0) {
            for (int k = 0; k < a; ++k)
                if (!put(b)) return std::nullopt;
        } else if (b == 0) {
            x = 0;
            --y;
        } else if (b == 1) {
            return i == d.size() ? std::optional<Bytes>(px) : std::nullopt;
        } else if (b == 2) {
            if (i + 1 >= d.size()) return std::nullopt;
            x += d[i];
            y -= d[i + 1];
            i += 2;
        } else {
            if (i + b + (b & 1) > d.size()) return std::nullopt;
            for (int k = 0; k < b; ++k)
                if (!put(d[i + k])) return std::nullopt;
            i += b + (b & 1);
        }
    }
    return std::nullopt;
}

Bytes line(std::initializer_list<std::pair<int, uint8_t>> runs) {
    Bytes px;
    for (auto [n, v] : runs) px.insert(px.end(), size_t(n), v);
    return px;
}

TEST(Rle8, LineEncodings) {
    Bytes noRuns;
    for (int i = 0; i < 256; ++i) noRuns.push_back(uint8_t(i));
    Bytes noRunsCode = {0, 255};
    noRunsCode.insert(noRunsCode.end(), noRuns.begin(), noRuns.end() - 1);
    noRunsCode.insert(noRunsCode.end(), {0, 1, 255});
    struct Case {
        const char* what;
        Bytes px, code;
    } cases[] = {
        {"one pixel", {7}, {1, 7}},
        {"two differing pixels stay encoded", {1, 2}, {1, 1, 1, 2}},
        {"a run", line({{5, 9}}), {5, 9}},
        {"a run of 255 and more is split", line({{300, 9}}), {255, 9, 45, 9}},
        {"a run of exactly 510", line({{510, 4}}), {255, 4, 255, 4}},
        {"odd absolute run is padded", {1, 2, 3}, {0, 3, 1, 2, 3, 0}},
        {"even absolute run is not", {1, 2, 3, 4}, {0, 4, 1, 2, 3, 4}},
        {"so is one of five", {1, 2, 3, 4, 5}, {0, 5, 1, 2, 3, 4, 5, 0}},
        {"and one of six not", {1, 2, 3, 4, 5, 6}, {0, 6, 1, 2, 3, 4, 5, 6}},
        {"absolute run ends where a run begins",
         line({{1, 1}, {1, 2}, {1, 3}, {4, 5}}),
         {0, 3, 1, 2, 3, 0, 4, 5}},
        {"too short for absolute before a run", line({{1, 1}, {1, 2}, {4, 3}}), {1, 1, 1, 2, 4, 3}},
        {"absolute runs hold 255 at most", noRuns, noRunsCode},
    };
    for (const Case& c : cases) {
        Bytes out;
        rle8::encodeLine(c.px.data(), int(c.px.size()), out);
        EXPECT_EQ(out, c.code) << c.what;
    }
}

TEST(Rle8, ImagesDecodeToTheirPixels) {
    // Odd widths, long runs, odd absolute runs, a column of single pixels, pseudo-random noise.
    struct Fixture {
        int w, h;
        Bytes px;
    };
    std::vector<Fixture> fixtures;
    fixtures.push_back({1, 3, {1, 2, 3}});
    Bytes mixed;
    for (int y = 0; y < 4; ++y) {
        Bytes row = line({{300, uint8_t(y)}, {1, 7}, {1, 8}, {1, 9}, {2, 1}, {3, 2}});
        mixed.insert(mixed.end(), row.begin(), row.end());
    }
    fixtures.push_back({int(mixed.size() / 4), 4, mixed});
    Bytes noise;
    uint32_t seed = 12345;
    for (int i = 0; i < 37 * 9; ++i) {
        seed = seed * 1103515245 + 12345;
        noise.push_back(uint8_t(seed >> 28)); // 16 values: short runs are common
    }
    fixtures.push_back({37, 9, noise});
    for (const Fixture& f : fixtures) {
        Bytes code = rle8::encode(f.px, f.w, f.h);
        ASSERT_GE(code.size(), 2u);
        EXPECT_EQ(code[code.size() - 2], 0);
        EXPECT_EQ(code.back(), 1);
        EXPECT_EQ(decodeRle8(code, f.w, f.h), f.px) << f.w << "x" << f.h;
        // Lengthened by a split run or by many, it draws the same.
        for (size_t more : {size_t(2), size_t(40)}) {
            Bytes longer = code;
            if (!rle8::lengthen(longer, code.size() + more)) continue; // too few runs to split
            EXPECT_EQ(longer.size(), code.size() + more);
            EXPECT_EQ(decodeRle8(longer, f.w, f.h), f.px) << f.w << "x" << f.h << " +" << more;
        }
    }
    Bytes runs = rle8::encode(line({{9, 1}, {9, 2}}), 18, 1);
    EXPECT_FALSE(rle8::lengthen(runs, runs.size() + 1)) << "odd sizes cannot be reached";
    EXPECT_FALSE(rle8::lengthen(runs, runs.size() + 100)) << "not that many runs to split";
}

TEST(Rle8, DecoderRejectsBrokenData) {
    EXPECT_FALSE(decodeRle8({3, 1, 0, 1}, 2, 1)) << "run past the line";
    EXPECT_FALSE(decodeRle8({2, 1, 0, 0}, 2, 1)) << "no end of bitmap";
    EXPECT_FALSE(decodeRle8({0, 3, 1, 2}, 3, 1)) << "absolute run cut short";
    EXPECT_TRUE(decodeRle8({2, 1, 0, 1}, 2, 1));
}

TEST(Palette, FlatColoursStayExactAndTheRestAreNear) {
    // Flat window colours over most of the picture, and a gradient of 600 colours in a strip.
    picture::RgbImage img;
    img.w = 600;
    img.h = 20;
    const picture::Rgb flat[] = {{192, 192, 192}, {0, 0, 128}, {255, 255, 255}, {0, 0, 0}};
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            img.px.push_back(
                y < 4 ? picture::Rgb{uint8_t(x * 255 / 599), 64, uint8_t(255 - x * 255 / 599)}
                      : flat[(x / 50 + y) % 4]);
    picture::Image out = picture::reduce(img);
    ASSERT_EQ(out.pal.size(), 256u);
    int worst = 0;
    for (size_t i = 0; i < img.px.size(); ++i) {
        const picture::Rgb& want = img.px[i];
        const picture::Rgb& got = out.pal[out.px[i]];
        if (i >= size_t(4 * img.w))
            ASSERT_TRUE(want == got) << "flat pixel " << i;
        else
            worst = std::max(worst, std::abs(want.r - got.r) + std::abs(want.b - got.b));
    }
    EXPECT_LT(worst, 40) << "gradient pixels far from their colour";

    // A picture of few colours keeps them all, exactly.
    picture::RgbImage few{3, 1, {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}}};
    out = picture::reduce(few);
    EXPECT_TRUE(out.pal[out.px[0]] == few.px[0]);
    EXPECT_TRUE(out.pal[out.px[1]] == few.px[1]);
    EXPECT_EQ(out.px[0], out.px[2]);
}

void expectStandardPalette(const Bytes& b, size_t at) {
    std::vector<picture::Rgb> pal = picture::palette();
    ASSERT_EQ(pal.size(), 256u);
    for (size_t i = 0; i < 256; ++i) {
        const uint8_t* q = &b.at(at + 4 * i);
        ASSERT_EQ((std::vector<int>{q[0], q[1], q[2], q[3]}),
                  (std::vector<int>{pal[i].b, pal[i].g, pal[i].r, 0}))
            << "palette entry " << i;
    }
}

void expectInfoHeader(const Bytes& b, size_t at, int w, int h, int bpp, int compression) {
    EXPECT_EQ(u32(b, at), 40u);
    EXPECT_EQ(u32(b, at + 4), uint32_t(w));
    EXPECT_EQ(u32(b, at + 8), uint32_t(h)); // positive: bottom-up
    EXPECT_EQ(u16(b, at + 12), 1u);
    EXPECT_EQ(u16(b, at + 14), uint32_t(bpp));
    EXPECT_EQ(u32(b, at + 16), uint32_t(compression));
}

// The preview: an RLE8 bitmap of the catalogue's size on a palette of 256 that holds the
// window's colours, whose data decode whole and are what the encoder writes for those pixels.
TEST(Pictures, PreviewBitmapIsRle8OfAWindow) {
    Bytes b = source("payload/calyra.bmp");
    ASSERT_EQ(b.size(), 67134u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(u32(b, 2), b.size());
    EXPECT_EQ(u32(b, 10), 1078u); // 14 + 40 + 256 colours of 4 bytes
    expectInfoHeader(b, 14, 680, 567, 8, 1);
    EXPECT_EQ(u32(b, 34), b.size() - 1078);
    EXPECT_EQ(u32(b, 38), 3780u);
    EXPECT_EQ(u32(b, 42), 3780u);
    EXPECT_EQ(u32(b, 46), 0u); // all 256 colours
    std::vector<picture::Rgb> pal;
    for (size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(b[54 + 4 * i + 3], 0) << i;
        pal.push_back({b[54 + 4 * i + 2], b[54 + 4 * i + 1], b[54 + 4 * i]});
    }
    for (picture::Rgb c :
         {picture::Rgb{192, 192, 192}, {0, 0, 128}, {255, 255, 255}, {0, 0, 0}, {128, 128, 128}})
        EXPECT_NE(std::find(pal.begin(), pal.end(), c), pal.end())
            << int(c.r) << "," << int(c.g) << "," << int(c.b);
    Bytes data(b.begin() + 1078, b.end());
    std::optional<Bytes> px = decodeRle8(data, 680, 567);
    ASSERT_TRUE(px);
    Bytes again = rle8::encode(*px, 680, 567);
    ASSERT_LE(again.size(), data.size());
    ASSERT_TRUE(rle8::lengthen(again, data.size()));
    EXPECT_TRUE(again == data);
    std::set<uint8_t> used(px->begin(), px->end());
    EXPECT_GT(used.size(), 16u) << "a window has more colours than that";
}

TEST(Pictures, LogoIsUncompressed24Bit) {
    Bytes b = source("setup/res/logo.bmp");
    ASSERT_EQ(b.size(), 148834u);
    EXPECT_EQ(u32(b, 2), 148834u);
    EXPECT_EQ(u32(b, 10), 54u);
    expectInfoHeader(b, 14, 230, 215, 24, 0);
    EXPECT_EQ(u32(b, 34), 148780u);
    std::set<uint32_t> colours;
    for (int y = 0; y < 215; ++y)
        for (int x = 0; x < 230; ++x) {
            const uint8_t* p = &b[54 + y * 692 + x * 3];
            colours.insert(uint32_t(p[0]) << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 16u);
}

picture::Image productIcon(int size) {
    return picture::icon(webview::DrawIcon(webview::Icon::Product, size));
}

// An RT_ICON image: header of double height, palette, colour rows, then a mask set where the
// drawing is transparent (its colour pixel then black).
void expectIconImage(const Bytes& b, const picture::Image& drawn, size_t size) {
    ASSERT_EQ(b.size(), size);
    const int w = drawn.w, h = drawn.h;
    expectInfoHeader(b, 0, w, 2 * h, 8, 0);
    expectStandardPalette(b, 40);
    const size_t xorAt = 40 + 1024, xorRow = size_t(w + 3) / 4 * 4,
                 andRow = size_t(w + 31) / 32 * 4;
    const size_t andAt = xorAt + xorRow * h;
    ASSERT_EQ(andAt + andRow * h, b.size());
    int transparent = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool clear = drawn.at(x, y) == picture::Key;
            transparent += clear;
            uint8_t colour = b[xorAt + (h - 1 - y) * xorRow + x];
            bool mask = b[andAt + (h - 1 - y) * andRow + x / 8] & (0x80 >> (x % 8));
            ASSERT_EQ(mask, clear) << x << "," << y;
            ASSERT_EQ(colour, clear ? 0 : drawn.at(x, y)) << x << "," << y;
        }
    EXPECT_GT(transparent, 0);
    EXPECT_LT(transparent, w * h / 2);
}

TEST(Pictures, IconImages) {
    expectIconImage(source("setup/res/icon32.bin"), productIcon(32), 2216);
    expectIconImage(source("setup/res/icon16.bin"), productIcon(16), 1384);
}

TEST(Pictures, FolderIconFileHoldsOne32x32Image) {
    Bytes b = source("payload/Folder.ico");
    ASSERT_EQ(b.size(), 2238u);
    Bytes head(b.begin(), b.begin() + 22);
    EXPECT_EQ(head,
              (Bytes{0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 1, 0, 8, 0, 0xA8, 8, 0, 0, 22, 0, 0, 0}));
    expectIconImage(Bytes(b.begin() + 22, b.end()), productIcon(32), 2216);
}

TEST(Pictures, IconGroupNamesBothImages) {
    EXPECT_EQ(source("setup/res/icongroup.bin"),
              (Bytes{0,  0,  1, 0, 2, 0,                                     // header
                     32, 32, 0, 0, 1, 0, 8, 0, 0xA8, 8, 0, 0, 0x31, 0x75,    // 30001
                     16, 16, 0, 0, 1, 0, 8, 0, 0x68, 5, 0, 0, 0x32, 0x75})); // 30002
}

TEST(Pictures, CommittedIconsAreWhatImgencDraws) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("imgenc-test-" + std::to_string(::getpid()));
    fs::create_directories(root / "payload");
    fs::create_directories(root / "setup/res");
    std::string cmd = std::string(IMGENC) + " " + root.string() + " >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const char* f : {"payload/Folder.ico", "setup/res/icon32.bin", "setup/res/icon16.bin",
                          "setup/res/icongroup.bin"})
        EXPECT_TRUE(readFile((root / f).string()) == source(f))
            << f << " is stale: run scripts/pictures.sh";
    EXPECT_FALSE(fs::exists(root / "payload/calyra.bmp")) << "renders only from their PPMs";
    fs::remove_all(root);
}

} // namespace
