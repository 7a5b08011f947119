// The REGEDIT4 text format as Windows ME's registry editor writes and reads it.
//
//   REGEDIT4
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Example]
//   @="default value"
//   "Text"="with \\ and \" escaped"
//   "Number"=dword:0000002a
//   "Bytes"=hex:01,02,03,04      (long ones go on over lines that end in a backslash)
//   "Expand"=hex(2):25,77,00
//   "Gone"=-
//   [-HKEY_LOCAL_MACHINE\SOFTWARE\Removed]
#include "regtree.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "machine/error.h"
#include "text/lines.h"

namespace machine {

bool MapRoot(std::string_view path, std::string& root, std::string& rest) {
    size_t slash = path.find('\\');
    std::string_view head = path.substr(0, slash);
    std::string_view tail = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    const char* prefix = "";
    if (SameText(head, "HKEY_LOCAL_MACHINE") || SameText(head, "HKLM")) {
        root = "HKEY_LOCAL_MACHINE";
    } else if (SameText(head, "HKEY_USERS") || SameText(head, "HKU")) {
        root = "HKEY_USERS";
    } else if (SameText(head, "HKEY_CLASSES_ROOT") || SameText(head, "HKCR")) {
        root = "HKEY_LOCAL_MACHINE", prefix = "SOFTWARE\\Classes";
    } else if (SameText(head, "HKEY_CURRENT_USER") || SameText(head, "HKCU")) {
        root = "HKEY_USERS", prefix = ".DEFAULT";
    } else if (SameText(head, "HKEY_CURRENT_CONFIG") || SameText(head, "HKCC")) {
        root = "HKEY_LOCAL_MACHINE", prefix = "Config\\0001";
    } else {
        return false;
    }
    rest = prefix;
    if (!tail.empty()) {
        if (!rest.empty()) rest += '\\';
        rest += tail;
    }
    return true;
}

int KeyDepth(std::string_view rest) {
    int n = 0;
    size_t i = 0;
    while (i <= rest.size()) {
        size_t e = rest.find('\\', i);
        if (e == std::string_view::npos) e = rest.size();
        if (e > i) ++n;
        i = e + 1;
    }
    return n;
}

bool HasBadNameChar(std::string_view name) {
    return name.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

namespace {

[[noreturn]] void Fail(const std::string& source, size_t line, const std::string& why) {
    throw Error(Err::BadRegistry, (source.empty() ? std::string("registry") : source) + ", line " +
                                      std::to_string(line) + ": " + why);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A quoted string starting at s[i] == '"'; leaves i after the closing quote.
bool ParseQuoted(std::string_view s, size_t& i, std::string& out) {
    ++i;
    out.clear();
    while (i < s.size()) {
        size_t run = i;
        while (run < s.size() && s[run] != '"' && s[run] != '\\') ++run;
        out.append(s.substr(i, run - i));
        if (run == s.size()) break;
        i = run + 1;
        if (s[run] == '"') return true;
        if (i >= s.size()) return false;
        char e = s[i++];
        if (e != '\\' && e != '"') return false;
        out += e;
    }
    i = s.size();
    return false;
}

using text::Lines;

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

} // namespace

namespace {

// Parses a piece of REGEDIT4 text whose first line is line after+1 of its file; the first piece
// starts with the REGEDIT4 line. Returns the number of lines read.
size_t ParsePiece(std::string_view text, const std::string& source, size_t after, bool first,
                  const std::function<void(RegOp&)>& sink) {
    Lines lines(text);
    std::string_view line;
    bool header = !first;
    while (!header && lines.Next(line)) {
        std::string_view t = TrimBlanks(line);
        if (t.empty()) continue;
        if (t != "REGEDIT4") Fail(source, lines.number, "the file does not start with REGEDIT4");
        header = true;
    }
    if (!header)
        Fail(source, lines.number ? lines.number : 1, "the file does not start with REGEDIT4");

    bool haveKey = false, keyDeleted = false;
    RegOp op;
    std::string key;
    while (lines.Next(line)) {
        size_t lineNo = after + lines.number;
        std::string_view t = TrimBlanks(line);
        if (t.empty() || t[0] == ';') continue;
        if (t[0] == '[') {
            if (t.back() != ']') Fail(source, lineNo, "a key line must end in ]");
            std::string_view path = t.substr(1, t.size() - 2);
            bool del = !path.empty() && path[0] == '-';
            if (del) path.remove_prefix(1);
            std::string root, rest;
            if (path.empty() || !MapRoot(path, root, rest))
                Fail(source, lineNo, "unknown registry root in [" + std::string(path) + "]");
            if (HasBadNameChar(path)) Fail(source, lineNo, "a key name holds a CR or NUL");
            if (KeyDepth(rest) > kMaxKeyDepth)
                Fail(source, lineNo,
                     "a key more than " + std::to_string(kMaxKeyDepth) + " levels deep");
            key.assign(path);
            op.kind = del ? RegOp::kDeleteKey : RegOp::kCreateKey;
            op.key = key;
            op.name.clear();
            sink(op);
            haveKey = true;
            keyDeleted = del;
            continue;
        }
        if (!haveKey) Fail(source, lineNo, "a value comes before any key");
        size_t i = 0;
        std::string name;
        if (t[0] == '@') {
            i = 1;
        } else if (t[0] == '"') {
            if (!ParseQuoted(t, i, name))
                Fail(source, lineNo, "a value name is not quoted properly");
        } else {
            Fail(source, lineNo, "neither a key nor a value");
        }
        if (HasBadNameChar(name)) Fail(source, lineNo, "a value name holds a CR or NUL");
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
        if (i >= t.size() || t[i] != '=') Fail(source, lineNo, "= expected after the value name");
        ++i;
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
        std::string_view data = t.substr(i);
        op.key = key;
        op.name = name;
        op.kind = RegOp::kSetValue;
        if (data == "-") {
            op.kind = RegOp::kDeleteValue;
        } else if (!data.empty() && data[0] == '"') {
            size_t j = 0;
            std::string s;
            if (!ParseQuoted(data, j, s) || j != data.size())
                Fail(source, lineNo, "a string value is not quoted properly");
            op.value = RegValue::String(s);
        } else if (data.substr(0, 6) == "dword:") {
            std::string_view h = data.substr(6);
            if (h.empty() || h.size() > 8) Fail(source, lineNo, "a dword needs 1 to 8 hex digits");
            uint32_t v = 0;
            for (char c : h) {
                int d = HexDigit(c);
                if (d < 0) Fail(source, lineNo, "a dword needs 1 to 8 hex digits");
                v = (v << 4) | static_cast<uint32_t>(d);
            }
            op.value = RegValue::Dword(v);
        } else if (data.substr(0, 3) == "hex") {
            uint32_t type = kRegBinary;
            size_t j = 3;
            if (j < data.size() && data[j] == '(') {
                size_t close = data.find(')', j);
                if (close == std::string_view::npos || close == j + 1)
                    Fail(source, lineNo, "hex(type) is not closed");
                type = 0;
                for (size_t k = j + 1; k < close; ++k) {
                    int d = HexDigit(data[k]);
                    if (d < 0 || type > 0xFFFFFFF) Fail(source, lineNo, "a bad hex(type)");
                    type = (type << 4) | static_cast<uint32_t>(d);
                }
                j = close + 1;
            }
            if (j >= data.size() || data[j] != ':') Fail(source, lineNo, ": expected after hex");
            std::string hex(data.substr(j + 1));
            while (!hex.empty() && hex.back() == '\\') {
                hex.pop_back();
                std::string_view more;
                if (!lines.Next(more)) Fail(source, lineNo, "the file ends inside a hex value");
                hex += TrimBlanks(more);
            }
            std::string bytes;
            int have = 0, acc = 0;
            for (char c : hex) {
                if (c == ' ' || c == '\t') continue;
                if (c == ',') {
                    if (have == 0) Fail(source, lineNo, "an empty byte in a hex value");
                    bytes += static_cast<char>(acc);
                    have = acc = 0;
                    continue;
                }
                int d = HexDigit(c);
                if (d < 0 || have == 2) Fail(source, lineNo, "a bad byte in a hex value");
                acc = acc * 16 + d;
                ++have;
            }
            if (have)
                bytes += static_cast<char>(acc);
            else if (!hex.empty())
                Fail(source, lineNo, "a hex value ends in a comma");
            op.value.type = type;
            op.value.data = std::move(bytes);
        } else {
            Fail(source, lineNo, "a value must be a string, dword:, hex: or -");
        }
        if (!keyDeleted) sink(op);
    }
    return lines.number;
}

} // namespace

void ParseRegFile(std::string_view text, const std::string& source,
                  const std::function<void(RegOp&)>& sink) {
    ParsePiece(text, source, 0, true, sink);
}

void ParseRegFragment(std::string_view text, const std::string& source,
                      const std::function<void(RegOp&)>& sink) {
    ParsePiece(text, source, 0, false, sink);
}

bool ReadRegFile(const std::string& path, const std::function<void(RegOp&)>& sink) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Pieces end before a line that opens a key, where nothing that a value spans is cut; the
    // first one holds the first line that is not blank, which must be the REGEDIT4 line.
    std::string buf;
    size_t lines = 0;
    bool first = true, ok = true;
    for (;;) {
        size_t have = buf.size();
        buf.resize(have + (1 << 20));
        ssize_t n = ::read(fd, &buf[have], 1 << 20);
        buf.resize(have + (n > 0 ? static_cast<size_t>(n) : 0));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        size_t cut = buf.rfind("\n[");
        if (cut == std::string::npos || (first && buf.find_first_not_of(" \t\r\n") > cut)) continue;
        try {
            lines += ParsePiece(std::string_view(buf).substr(0, cut + 1), path, lines, first, sink);
        } catch (...) {
            ::close(fd);
            throw;
        }
        first = false;
        buf.erase(0, cut + 1);
    }
    ::close(fd);
    if (ok) ParsePiece(buf, path, lines, first, sink);
    return ok;
}

namespace {

void PutQuoted(std::string_view s, std::string& out) {
    out += '"';
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
}

// A string that the quoted form can carry: one NUL at the end, no line breaks.
bool Quotable(uint32_t type, std::string_view data) {
    if (type != kRegSz || data.empty() || data.back() != '\0') return false;
    return data.substr(0, data.size() - 1).find_first_of(std::string_view("\0\r\n", 3)) ==
           std::string_view::npos;
}

} // namespace

void FormatRegValue(std::string_view name, uint32_t type, std::string_view data, std::string& out) {
    size_t start = out.size();
    if (name.empty())
        out += '@';
    else
        PutQuoted(name, out);
    out += '=';
    if (Quotable(type, data)) {
        PutQuoted(data.substr(0, data.size() - 1), out);
        out += '\n';
        return;
    }
    if (type == kRegDword && data.size() == 4) {
        uint32_t x = 0;
        for (size_t i = 0; i < 4; ++i)
            x |= static_cast<uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
        char buf[16];
        snprintf(buf, sizeof buf, "dword:%08x", x);
        out += buf;
        out += '\n';
        return;
    }
    // Everything else, and strings with line breaks, as bytes: a line break inside quotes
    // would end the line and tear the value.
    if (type == kRegBinary) {
        out += "hex:";
    } else {
        char buf[24];
        snprintf(buf, sizeof buf, "hex(%x):", type);
        out += buf;
    }
    size_t lineStart = start;
    static const char* kHex = "0123456789abcdef";
    for (size_t i = 0; i < data.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(data[i]);
        out += kHex[b >> 4];
        out += kHex[b & 15];
        if (i + 1 < data.size()) {
            out += ',';
            if (out.size() - lineStart > 75) {
                out += "\\\n  ";
                lineStart = out.size() - 2;
            }
        }
    }
    out += '\n';
}

void FormatRegKey(const RegKey& top, const std::string& topPath, std::string& out) {
    // Depth first with a stack of its own: each key, then its subkeys in order.
    std::vector<std::pair<const RegKey*, std::string>> stack{{&top, topPath}};
    while (!stack.empty()) {
        auto [key, path] = std::move(stack.back());
        stack.pop_back();
        out += '[';
        out += path;
        out += "]\n";
        key->EachValue([&](std::string_view name, uint32_t type, std::string_view data) {
            FormatRegValue(name, type, data, out);
        });
        out += '\n';
        size_t at = stack.size();
        for (const auto& [name, sub] : key->subs())
            stack.emplace_back(sub.get(), path + '\\' + sub->name);
        std::reverse(stack.begin() + long(at), stack.end());
    }
}

void FormatRegOps(const std::vector<RegOp>& ops, std::string& out) {
    const std::string* section = nullptr;
    for (const RegOp& op : ops) {
        if (op.kind == RegOp::kDeleteKey) {
            out += "[-" + op.key + "]\n";
            section = nullptr;
            continue;
        }
        if (op.kind == RegOp::kCreateKey || !section || *section != op.key) {
            out += "[" + op.key + "]\n";
            section = &op.key;
        }
        if (op.kind == RegOp::kSetValue) {
            FormatRegValue(op.name, op.value.type, op.value.data, out);
        } else if (op.kind == RegOp::kDeleteValue) {
            if (op.name.empty())
                out += '@';
            else
                PutQuoted(op.name, out);
            out += "=-\n";
        }
    }
}

} // namespace machine
