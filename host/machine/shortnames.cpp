// Short names: the basis-name and numeric-tail rules of the FAT file system.
#include "shortnames.h"

#include <unordered_map>
#include <unordered_set>

#include "codepage.h"

namespace machine {

static bool ShortChar(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80) return true;
    for (char k : std::string_view("$%'-_@~`!(){}^#&"))
        if (c == static_cast<unsigned char>(k)) return true;
    return false;
}

ShortBasis MakeShortBasis(std::string_view longName) {
    ShortBasis b;
    std::string up = Fold(longName);
    bool lossy = false;
    std::string s;
    for (char c : up)
        if (c != ' ') s += c;
    size_t lead = s.find_first_not_of('.');
    s = lead == std::string::npos ? std::string() : s.substr(lead);
    size_t dot = s.rfind('.');
    std::string primary = dot == std::string::npos ? s : s.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    auto copy = [&](const std::string& from, std::string& to, size_t max) {
        for (char c : from) {
            if (c == '.') continue;
            if (to.size() == max) break;
            if (!ShortChar(static_cast<unsigned char>(c))) c = '_', lossy = true;
            to += c;
        }
    };
    copy(primary, b.base, 8);
    copy(ext, b.ext, 3);
    std::string whole = b.base + (b.ext.empty() ? "" : "." + b.ext);
    b.fits = !lossy && !b.base.empty() && whole == up;
    return b;
}

// The part of the base kept before a tail of tailLength characters.
static std::string BaseBefore(const ShortBasis& b, size_t tailLength) {
    std::string base = b.base.substr(0, 8 - tailLength);
    return base.empty() ? "_" : base;
}

std::string WithTail(const ShortBasis& b, int tail) {
    std::string t = "~" + std::to_string(tail);
    return BaseBefore(b, t.size()) + t + (b.ext.empty() ? "" : "." + b.ext);
}

// Each name that does not fit takes the lowest free tail of its basis. The tails of one
// length ("~1" to "~9", "~10" to "~99", ...) make the same names for every basis that
// agrees in the characters kept before them, so the bases of one such family share a cursor
// below which every tail is taken: the whole folder costs one pass.
std::vector<std::string> ShortNamesOf(const std::vector<std::string>& names) {
    std::vector<std::string> out(names.size());
    std::vector<ShortBasis> bases;
    bases.reserve(names.size());
    std::unordered_set<std::string> taken(names.size() * 2);
    for (size_t i = 0; i < names.size(); ++i) {
        bases.push_back(MakeShortBasis(names[i]));
        if (bases[i].fits) {
            out[i] = Fold(names[i]);
            taken.insert(out[i]);
        }
    }
    std::unordered_map<std::string, int> cursors;
    for (size_t i = 0; i < names.size(); ++i) {
        if (bases[i].fits) continue;
        int first = 1;
        for (size_t digits = 1; digits <= 6 && out[i].empty(); ++digits, first *= 10) {
            std::string family = BaseBefore(bases[i], digits + 1) + char('0' + digits) +
                                 (bases[i].ext.empty() ? "" : "." + bases[i].ext);
            int& n = cursors.try_emplace(family, first).first->second;
            for (; n < first * 10; ++n) {
                std::string name = WithTail(bases[i], n);
                if (taken.insert(name).second) {
                    out[i] = std::move(name);
                    ++n;
                    break;
                }
            }
        }
    }
    return out;
}

} // namespace machine
