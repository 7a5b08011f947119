// Windows path helpers and the in-memory machine.
#include "webview/platform.h"

#include <cctype>

#include <vbs/engine.h>

#include "webview/text.h"

namespace webview {

Platform::~Platform() = default;

bool Platform::ShortcutTarget(const std::string&, std::string&) {
    return false;
}

double Platform::Now() {
    return vbs::Host().Now();
}

void Platform::SetItemProperty(const std::string& path, const std::string& header,
                               const std::string& value) {
    itemProperties_[{Lower(NormalPath(path)), Lower(header)}] = value;
}

bool Platform::ItemProperty(const std::string& path, const std::string& header,
                            std::string& out) const {
    if (itemProperties_.empty()) return false;
    auto it = itemProperties_.find({Lower(NormalPath(path)), Lower(header)});
    if (it == itemProperties_.end()) return false;
    out = it->second;
    return true;
}

std::string NormalPath(std::string_view p) {
    std::string s(p);
    for (char& c : s)
        if (c == '/') c = '\\';
    while (s.size() > 3 && s.back() == '\\') s.pop_back();
    if (s.size() == 2 && s[1] == ':') s += '\\';
    return s;
}

bool IsDriveRoot(std::string_view p) {
    return (p.size() == 2 || (p.size() == 3 && (p[2] == '\\' || p[2] == '/'))) && p[1] == ':' &&
           std::isalpha(static_cast<unsigned char>(p[0]));
}

std::string JoinPath(std::string_view dir, std::string_view name) {
    std::string s(dir);
    if (!s.empty() && s.back() != '\\') s += '\\';
    return s + std::string(name);
}

std::string ParentPath(std::string_view path) {
    std::string p = NormalPath(path);
    if (IsDriveRoot(p)) return {};
    size_t slash = p.rfind('\\');
    if (slash == std::string::npos) return {};
    // "X:\" where X is no drive letter is a root all the same: it has no parent.
    if (slash == 2 && p[1] == ':') return p.size() == 3 ? std::string() : p.substr(0, 3);
    return p.substr(0, slash);
}

std::string LeafName(std::string_view path) {
    std::string p = NormalPath(path);
    if (IsDriveRoot(p)) return p;
    size_t slash = p.rfind('\\');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string Extension(std::string_view name) {
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find('\\', dot) != std::string_view::npos) return {};
    return std::string(name.substr(dot + 1));
}

namespace {
std::string Key(std::string_view path) {
    return Lower(NormalPath(path));
}

std::string ShortOf(const std::string& name) {
    std::string base = name, ext;
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        base = name.substr(0, dot);
        ext = name.substr(dot + 1);
    }
    std::string b, e;
    for (char c : base)
        if (c != ' ' && c != '.') b += char(std::toupper(static_cast<unsigned char>(c)));
    for (char c : ext)
        if (c != ' ') e += char(std::toupper(static_cast<unsigned char>(c)));
    bool fits = b.size() <= 8 && e.size() <= 3 && b.size() == base.size();
    if (!fits) b = b.substr(0, 6) + "~1";
    if (e.size() > 3) e = e.substr(0, 3);
    return e.empty() ? b : b + "." + e;
}
// Both spellings of a root name the same key.
std::string RegKey(std::string_view path) {
    std::string k = Lower(path);
    static const std::pair<const char*, const char*> kRoots[] = {
        {"hkey_classes_root\\", "hkcr\\"},
        {"hkey_current_user\\", "hkcu\\"},
        {"hkey_local_machine\\", "hklm\\"}};
    for (auto& [l, s] : kRoots)
        if (k.rfind(l, 0) == 0) return s + k.substr(std::string(l).size());
    return k;
}
} // namespace

void MemoryPlatform::AddDir(const std::string& path, uint32_t attributes, double modified) {
    std::string p = NormalPath(path);
    std::string parent = ParentPath(p);
    if (!parent.empty() && !items_.count(Key(parent)) && !IsDriveRoot(parent)) AddDir(parent);
    Item& it = items_[Key(p)];
    it.entry.name = LeafName(p);
    it.entry.shortName = ShortOf(it.entry.name);
    it.entry.attributes = attributes | kDirectory;
    it.entry.modified = it.entry.created = modified;
}

void MemoryPlatform::AddFile(const std::string& path, std::string data, uint32_t attributes,
                             double modified) {
    std::string p = NormalPath(path);
    std::string parent = ParentPath(p);
    if (!parent.empty() && !items_.count(Key(parent)) && !IsDriveRoot(parent)) AddDir(parent);
    Item& it = items_[Key(p)];
    it.entry.name = LeafName(p);
    it.entry.shortName = ShortOf(it.entry.name);
    it.entry.attributes = attributes & ~uint32_t(kDirectory);
    it.entry.size = data.size();
    it.entry.modified = it.entry.created = modified;
    it.data = std::move(data);
}

void MemoryPlatform::SetReg(const std::string& path, std::string value) {
    reg_[RegKey(path)] = std::move(value);
}

void MemoryPlatform::SetShortcut(const std::string& path, const std::string& target) {
    AddFile(path, "L");
    items_[Key(path)].target = target;
}

bool Platform::ReadPart(const std::string& path, uint64_t offset, size_t size, std::string& data) {
    std::string all;
    if (!ReadFile(path, all)) return false;
    data = offset < all.size() ? all.substr(size_t(offset), size) : std::string();
    return true;
}

bool MemoryPlatform::ReadFile(const std::string& path, std::string& data) {
    auto it = items_.find(Key(path));
    if (it == items_.end() || it->second.entry.IsDir()) return false;
    data = it->second.data;
    return true;
}

bool MemoryPlatform::Stat(const std::string& path, FileEntry& out) {
    std::string p = NormalPath(path);
    if (IsDriveRoot(p)) {
        for (auto& d : drives_)
            if (EqualNoCase(d.letter, p.substr(0, 1))) {
                out = FileEntry{};
                out.name = p;
                out.attributes = kDirectory;
                return true;
            }
        return false;
    }
    auto it = items_.find(Key(p));
    if (it == items_.end()) return false;
    out = it->second.entry;
    return true;
}

bool MemoryPlatform::List(const std::string& dir, std::vector<FileEntry>& out) {
    FileEntry self;
    if (!Stat(dir, self) || !self.IsDir()) return false;
    out.clear();
    std::string prefix = Key(dir);
    if (prefix.back() != '\\') prefix += '\\';
    for (auto it = items_.lower_bound(prefix); it != items_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        if (it->first.find('\\', prefix.size()) != std::string::npos) continue;
        out.push_back(it->second.entry);
    }
    return true;
}

bool MemoryPlatform::RegRead(const std::string& path, std::string& out) {
    auto it = reg_.find(RegKey(path));
    if (it == reg_.end()) return false;
    out = it->second;
    return true;
}

bool MemoryPlatform::ShortcutTarget(const std::string& path, std::string& target) {
    auto it = items_.find(Key(path));
    if (it == items_.end() || it->second.target.empty()) return false;
    target = it->second.target;
    return true;
}

} // namespace webview
