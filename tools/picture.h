// picture.h: the package's pictures as imgenc makes them: images of palette indices, the
// standard palette of the icons, a palette chosen for a rendered window, and the PPM files that
// the renders arrive in. Shared by imgenc and its tests.
#ifndef CALYRA_PICTURE_H
#define CALYRA_PICTURE_H

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "icons.h"

namespace picture {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A colour as one number, 0xRRGGBB.
inline uint32_t packed(const Rgb& c) {
    return uint32_t(c.r) << 16 | c.g << 8 | c.b;
}

// The icons' palette: the 16 VGA colours, a 6x6x6 colour cube, then 24 greys.
inline std::vector<Rgb> palette() {
    static const uint8_t vga[16][3] = {
        {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    std::vector<Rgb> p;
    for (auto& c : vga) p.push_back({c[0], c[1], c[2]});
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p.push_back({uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51)});
    for (int i = 0; i < 24; ++i)
        p.push_back({uint8_t(8 + i * 10), uint8_t(8 + i * 10), uint8_t(8 + i * 10)});
    return p;
}

// Marks an icon's see-through pixels; no icon colour maps to this grey of the palette.
constexpr uint8_t Key = 253;

// Pixel indices into a palette of 256 colours, top row first.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    std::vector<Rgb> pal;
    uint8_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

// Full-colour pixels, top row first.
struct RgbImage {
    int w = 0, h = 0;
    std::vector<Rgb> px;
};

inline int distance(const Rgb& a, const Rgb& b) {
    int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db; // green weighs most to the eye
}

inline uint8_t nearest(const std::vector<Rgb>& pal, const Rgb& c, size_t count = 256) {
    size_t best = 0;
    for (size_t i = 1; i < std::min(count, pal.size()); ++i)
        if (distance(pal[i], c) < distance(pal[best], c)) best = i;
    return uint8_t(best);
}

// An icon of the shell's drawings on the standard palette.
inline Image icon(const webview::Pixels& p) {
    Image img{p.w, p.h, {}, palette()};
    for (uint32_t c : p.px)
        img.px.push_back(
            c == webview::Pixels::kClear
                ? Key
                : nearest(img.pal, {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)}, Key));
    return img;
}

// A binary PPM (P6, 8 bits a sample) as ImageMagick writes it.
inline bool readPpm(const std::string& path, RgbImage& img, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    if (!(in >> magic >> img.w >> img.h >> maxval) || magic != "P6" || maxval != 255 ||
        img.w <= 0 || img.h <= 0 || img.w > 4096 || img.h > 4096) {
        error = path + ": not an 8-bit binary PPM";
        return false;
    }
    in.get();
    std::vector<char> data(size_t(img.w) * img.h * 3);
    if (!in.read(data.data(), std::streamsize(data.size()))) {
        error = path + ": cut short";
        return false;
    }
    img.px.resize(size_t(img.w) * img.h);
    for (size_t i = 0; i < img.px.size(); ++i)
        img.px[i] = {uint8_t(data[3 * i]), uint8_t(data[3 * i + 1]), uint8_t(data[3 * i + 2])};
    return true;
}

// A palette of at most 256 colours for the picture: its colours by the area they cover, each
// kept unless one already taken lies within a distance, the distance the least that leaves
// 256 or fewer. The flat colours of a window thus stay exact.
inline std::vector<Rgb> choosePalette(const RgbImage& img) {
    std::map<uint32_t, size_t> counts;
    for (const Rgb& c : img.px) ++counts[packed(c)];
    std::vector<std::pair<size_t, uint32_t>> byArea;
    for (auto& [c, n] : counts) byArea.push_back({n, c});
    std::sort(byArea.begin(), byArea.end(), [](auto& a, auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    auto pick = [&](int within) {
        std::vector<Rgb> pal;
        for (auto& [n, c] : byArea) {
            Rgb rgb{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
            bool near = false;
            for (const Rgb& p : pal)
                if (distance(p, rgb) <= within) {
                    near = true;
                    break;
                }
            if (!near) pal.push_back(rgb);
            if (pal.size() > 256) break;
        }
        return pal;
    };
    int lo = -1, hi = 9 * 255 * 255 * 3; // lo too small, hi enough
    while (hi - lo > 1) {
        int mid = lo + (hi - lo) / 2;
        (pick(mid).size() <= 256 ? hi : lo) = mid;
    }
    std::vector<Rgb> pal = pick(hi);
    pal.resize(256, Rgb{0, 0, 0});
    return pal;
}

// The picture on its palette: colours the palette holds stay as they are; the others (a
// gradient, a photograph) are diffused among their neighbours that are not exact either.
inline Image reduce(const RgbImage& img) {
    Image out{img.w, img.h, std::vector<uint8_t>(img.px.size()), choosePalette(img)};
    std::map<uint32_t, uint8_t> exact;
    for (size_t i = 0; i < out.pal.size(); ++i) exact.emplace(packed(out.pal[i]), uint8_t(i));
    std::vector<int> err(img.px.size() * 3, 0);
    auto isExact = [&](size_t i) { return exact.count(packed(img.px[i])) != 0; };
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            size_t i = size_t(y) * img.w + x;
            const Rgb& c = img.px[i];
            auto found = exact.find(packed(c));
            if (found != exact.end()) {
                out.px[i] = found->second;
                continue;
            }
            int want[3] = {c.r + err[3 * i] / 16, c.g + err[3 * i + 1] / 16,
                           c.b + err[3 * i + 2] / 16};
            Rgb clamped{uint8_t(std::clamp(want[0], 0, 255)), uint8_t(std::clamp(want[1], 0, 255)),
                        uint8_t(std::clamp(want[2], 0, 255))};
            uint8_t k = nearest(out.pal, clamped);
            out.px[i] = k;
            int e[3] = {clamped.r - out.pal[k].r, clamped.g - out.pal[k].g,
                        clamped.b - out.pal[k].b};
            auto spread = [&](int dx, int dy, int weight) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || nx >= img.w || ny >= img.h) return;
                size_t j = size_t(ny) * img.w + nx;
                if (isExact(j)) return;
                for (int ch = 0; ch < 3; ++ch) err[3 * j + ch] += e[ch] * weight;
            };
            spread(1, 0, 7);
            spread(-1, 1, 3);
            spread(0, 1, 5);
            spread(1, 1, 1);
        }
    return out;
}

} // namespace picture

#endif
