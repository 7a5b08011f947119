// rle8.h: the BI_RLE8 encoder of 8-bit bitmaps: encoded runs of one colour, absolute runs of
// differing pixels, an end-of-line escape after each line and end-of-bitmap after the last;
// and the lengthening of such data to a given size without changing a pixel.
#ifndef CALYRA_RLE8_H
#define CALYRA_RLE8_H

#include <cstdint>
#include <vector>

namespace rle8 {

// Appends one line of n pixels, without its end escape.
inline void encodeLine(const uint8_t* p, int n, std::vector<uint8_t>& out) {
    auto runAt = [&](int i) {
        int len = 1;
        while (i + len < n && len < 255 && p[i + len] == p[i]) ++len;
        return len;
    };
    int i = 0;
    while (i < n) {
        int run = runAt(i);
        if (run >= 2) {
            out.push_back(uint8_t(run));
            out.push_back(p[i]);
            i += run;
            continue;
        }
        // Differing pixels, up to where a run of three begins: shorter runs are cheaper inside.
        int len = 1;
        while (i + len < n && len < 255 && runAt(i + len) < 3) ++len;
        if (len < 3) { // an absolute run needs three pixels at least
            out.push_back(1);
            out.push_back(p[i]);
            ++i;
            continue;
        }
        out.push_back(0);
        out.push_back(uint8_t(len));
        out.insert(out.end(), p + i, p + i + len);
        if (len & 1) out.push_back(0); // absolute runs end on a 16-bit boundary
        i += len;
    }
}

// Encodes a top-down w x h image of indices as the bottom-up bitmap data.
inline std::vector<uint8_t> encode(const std::vector<uint8_t>& px, int w, int h) {
    std::vector<uint8_t> out;
    for (int y = h - 1; y >= 0; --y) {
        encodeLine(px.data() + size_t(y) * w, w, out);
        out.push_back(0);
        out.push_back(y == 0 ? 1 : 0);
    }
    return out;
}

// Splits encoded runs in two, from the start, until the data are SIZE bytes long: each split
// adds two bytes and draws the same pixels. False when SIZE is odd or the runs run out first.
inline bool lengthen(std::vector<uint8_t>& code, size_t size) {
    if ((size - code.size()) % 2 != 0) return false;
    while (code.size() < size) {
        std::vector<uint8_t> out;
        out.reserve(size);
        size_t i = 0;
        while (i + 1 < code.size()) {
            uint8_t a = code[i], b = code[i + 1];
            size_t len = a > 0 || b < 2 ? 2 : b == 2 ? 4 : 2 + b + (b & 1);
            if (a >= 2 && out.size() + (code.size() - i) < size) {
                out.insert(out.end(), {1, b, uint8_t(a - 1), b});
            } else {
                out.insert(out.end(), code.begin() + long(i), code.begin() + long(i + len));
            }
            i += len;
        }
        if (out.size() == code.size()) return false;
        code.swap(out);
    }
    return code.size() == size;
}

} // namespace rle8

#endif
