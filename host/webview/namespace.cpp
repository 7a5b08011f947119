// The shell namespace: folders, drives, My Computer, the Desktop and archives as folders.
#include "webview/namespace.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "properties.h"
#include "webview/archive.h"
#include "webview/text.h"

namespace webview {

namespace {

const char* const kHeaders[] = {"Name",      "Size",     "Type",        "Modified", "Attributes",
                                "Owner",     "Author",   "Title",       "Subject",  "Category",
                                "Pages",     "Comments", "Created",     "Accessed", "Comment File",
                                "Copyright", "Artist",   "Album Title", "Year",     "Track Number",
                                "Genre",     "Duration", "Bit Rate",    "Protected"};
const char* const kComputerHeaders[] = {"Name", "Type", "Total Size", "Free Space"};

bool IsZip(const std::string& name) {
    return EqualNoCase(Extension(name), "zip");
}
bool IsCab(const std::string& name) {
    return EqualNoCase(Extension(name), "cab");
}

void SortItems(std::vector<ShellItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const ShellItem& a, const ShellItem& b) {
        bool fa = a.kind == ShellItem::Kind::Folder || a.kind == ShellItem::Kind::ArchiveFolder;
        bool fb = b.kind == ShellItem::Kind::Folder || b.kind == ShellItem::Kind::ArchiveFolder;
        if (fa != fb) return fa;
        return Lower(a.name) < Lower(b.name);
    });
}

std::string Grouped(uint64_t n) {
    std::string s = std::to_string(n), out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i && (s.size() - i) % 3 == 0) out += ',';
        out += s[i];
    }
    return out;
}

std::string AttributeLetters(uint32_t a) {
    std::string s;
    if (a & kReadOnly) s += 'R';
    if (a & kHidden) s += 'H';
    if (a & kSystem) s += 'S';
    if (a & kArchive) s += 'A';
    return s;
}

// The local base path of a shell link (.lnk), read from its LinkInfo.
std::string LnkTarget(const std::string& d) {
    auto u16 = [&](size_t o) -> uint32_t {
        return o + 2 <= d.size() ? uint8_t(d[o]) | uint8_t(d[o + 1]) << 8 : 0;
    };
    auto u32 = [&](size_t o) -> uint32_t { return u16(o) | u16(o + 2) << 16; };
    if (d.size() < 0x4C || u32(0) != 0x4C) return {};
    uint32_t flags = u32(0x14);
    size_t pos = 0x4C;
    if (flags & 1) pos += 2 + u16(pos);
    if (!(flags & 2) || pos + 0x1C > d.size()) return {};
    uint32_t infoFlags = u32(pos + 8), baseOff = u32(pos + 0x10);
    if (!(infoFlags & 1) || pos + baseOff >= d.size()) return {};
    size_t s = pos + baseOff, e = d.find('\0', s);
    return d.substr(s, e == std::string::npos ? std::string::npos : e - s);
}

// The program a DOS program's information file (.pif) starts: its basic section keeps the
// path at offset 0x24, 63 bytes ended by a NUL.
std::string PifTarget(const std::string& d) {
    if (d.size() < 0x24 + 63) return {};
    std::string path = d.substr(0x24, 63);
    path = path.substr(0, path.find('\0'));
    return Trim(path);
}

// The shell's own folders that the pages link to. Those with a file-system folder open it.
struct VirtualFolder {
    const char* path;
    const char* title;
    const char* parent;
    const char* folder; // under the Windows drive, or nullptr
};
const VirtualFolder kVirtual[] = {
    {"::{450D8FBA-AD25-11D0-98A8-0800361B1103}", "My Documents", "", "C:\\My Documents"},
    {"::{208D2C60-3AEA-1069-A2D7-08002B30309D}", "My Network Places", "", nullptr},
    {"::{645FF040-5081-101B-9F08-00AA002F954E}", "Recycle Bin", "", nullptr},
    {"::{992CFFA0-F557-101A-88EC-00DD010CCC48}", "Dial-Up Networking", kMyComputerPath, nullptr},
    {"::{2227A280-3AEA-1069-A2DE-08002B30309D}", "Printers", kMyComputerPath, nullptr},
    {"::{D6277990-4C6A-11CF-8D87-00AA0060F5BF}", "Scheduled Tasks", kMyComputerPath, nullptr},
    {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\::{21EC2020-3AEA-1069-A2DD-08002B30309D}",
     "Control Panel", kMyComputerPath, nullptr},
    {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\::{21EC2020-3AEA-1069-A2DD-08002B30309D}\\"
     "::{E211B736-43FD-11D1-9EFB-0000F8757FCD}",
     "Scanners and Cameras",
     "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\::{21EC2020-3AEA-1069-A2DD-08002B30309D}", nullptr},
};

const VirtualFolder* FindVirtual(const std::string& path) {
    for (auto& v : kVirtual)
        if (EqualNoCase(path, v.path)) return &v;
    return nullptr;
}

} // namespace

std::string Namespace::Canonical(const std::string& path) {
    // The path with each name spelled as the folder stores it.
    std::string parent = ParentPath(path);
    if (parent.empty()) return Upper(path);
    FileEntry e;
    if (!p_.Stat(path, e)) return path;
    return JoinPath(Canonical(parent), e.name);
}

std::string SizeColumn(uint64_t bytes) {
    return Grouped((bytes + 1023) / 1024) + " KB";
}

std::string ByteSizeText(uint64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " bytes";
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
    double v = double(bytes) / 1024;
    int u = 0;
    while (v >= 1024 && u < 3) {
        v /= 1024;
        ++u;
    }
    // Three significant digits, cut rather than rounded, as Explorer shows them.
    char buf[32];
    if (v >= 100)
        std::snprintf(buf, sizeof buf, "%d", int(v));
    else if (v >= 10)
        std::snprintf(buf, sizeof buf, "%d.%d", int(v), int(v * 10) % 10);
    else
        std::snprintf(buf, sizeof buf, "%d.%02d", int(v), int(v * 100) % 100);
    return std::string(buf) + " " + kUnits[u];
}

std::string DateColumn(double ole) {
    int y, mo, d, h, mi, s;
    PartsFromOle(ole, y, mo, d, h, mi, s);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d %s", mo, d, y, h % 12 == 0 ? 12 : h % 12, mi,
                  h < 12 ? "AM" : "PM");
    return buf;
}

std::string Namespace::TypeOf(const std::string& name) {
    std::string ext = Extension(name);
    if (ext.empty()) return "File";
    std::string cls, type;
    if (p_.RegRead("HKCR\\." + ext + "\\", cls) && !cls.empty() &&
        p_.RegRead("HKCR\\" + cls + "\\", type) && !type.empty())
        return type;
    static const std::pair<const char*, const char*> kKnown[] = {
        {"zip", "Compressed Folder"},
        {"cab", "Cabinet File"},
        {"lnk", "Shortcut"},
        {"pif", "Shortcut to MS-DOS Program"},
        {"txt", "Text Document"},
        {"htm", "HTML Document"},
        {"html", "HTML Document"},
        {"bmp", "Bitmap Image"},
        {"ini", "Configuration Settings"},
        {"exe", "Application"},
        {"ico", "Icon"},
        {"htt", "HyperText Template"}};
    for (auto& [e, t] : kKnown)
        if (EqualNoCase(ext, e)) return t;
    return Upper(ext) + " File";
}

std::string Namespace::DriveName(const DriveEntry& d) const {
    return (d.label.empty() ? "" : d.label + " ") + "(" + d.letter + ":)";
}

std::string Namespace::DisplayNameOf(const std::string& name) {
    std::string ext = Lower(Extension(name));
    if (ext.empty() || ext.size() + 1 >= name.size()) return name;
    auto known = extHidden_.find(ext);
    if (known == extHidden_.end()) {
        // Shortcuts never show theirs; other types of a registered class when the user's
        // HideFileExt is 1, unless the class always shows it.
        std::string cls, v;
        bool registered = p_.RegRead("HKCR\\." + ext + "\\", cls) && !cls.empty() &&
                          p_.RegKeyExists("HKCR\\" + cls);
        bool hide = ext == "lnk" || ext == "pif" ||
                    (registered && p_.RegRead("HKCR\\" + cls + "\\NeverShowExt", v));
        if (!hide && registered && !p_.RegRead("HKCR\\" + cls + "\\AlwaysShowExt", v)) {
            if (hideFileExt_ < 0)
                hideFileExt_ = p_.RegRead("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                                          "Explorer\\Advanced\\HideFileExt",
                                          v) &&
                               v == "1";
            hide = hideFileExt_ == 1;
        }
        known = extHidden_.emplace(ext, hide).first;
    }
    return known->second ? name.substr(0, name.size() - ext.size() - 1) : name;
}

ShellItem Namespace::FileItem(const std::string& dir, const FileEntry& e) {
    ShellItem it;
    it.name = e.IsDir() ? e.name : DisplayNameOf(e.name);
    it.path = JoinPath(dir, e.name);
    it.shortName = e.shortName;
    it.size = e.IsDir() ? 0 : e.size;
    it.modified = e.modified;
    it.created = e.created;
    it.attributes = e.attributes;
    if (e.IsDir()) {
        it.kind = ShellItem::Kind::Folder;
        it.type = "File Folder";
    } else {
        it.kind = IsZip(e.name) || IsCab(e.name) ? ShellItem::Kind::Archive : ShellItem::Kind::File;
        it.type = TypeOf(e.name);
    }
    return it;
}

bool Namespace::OpenArchive(const std::string& file, const std::string& inner, ShellFolder& f,
                            int* error) {
    std::vector<ArchiveEntry> entries;
    FileEntry fe;
    ArchiveSource src;
    // Reads go by blocks, the last one kept: archives read many small headers in a row.
    const uint64_t kBlock = 1 << 16;
    std::string block;
    uint64_t blockAt = UINT64_MAX;
    src.read = [&](uint64_t offset, size_t size, std::string& out) {
        uint64_t at = offset / kBlock * kBlock;
        if (offset + size > at + kBlock) return p_.ReadPart(file, offset, size, out);
        if (at != blockAt) {
            if (!p_.ReadPart(file, at, size_t(kBlock), block)) return false;
            blockAt = at;
        }
        size_t from = size_t(offset - at);
        out = from < block.size() ? block.substr(from, size) : std::string();
        return true;
    };
    bool ok = p_.Stat(file, fe) && !fe.IsDir();
    if (ok) {
        src.size = fe.size;
        ok = IsZip(file) ? ListZip(src, entries) : ListCab(src, entries);
    }
    if (!ok) {
        if (error) *error = 70;
        return false;
    }
    f.kind = ShellFolder::Kind::Archive;
    f.archive = NormalPath(file);
    f.inner = inner;
    f.path = inner.empty() ? f.archive : JoinPath(f.archive, inner);
    f.title = LeafName(f.path);
    std::string prefix = inner.empty() ? "" : Lower(inner) + "\\";
    std::unordered_set<std::string> seenDirs;
    bool innerExists = inner.empty();
    for (auto& e : entries) {
        std::string low = Lower(e.path);
        if (low.compare(0, prefix.size(), prefix) != 0) continue;
        if (!inner.empty() && low.size() > prefix.size()) innerExists = true;
        std::string rest = e.path.substr(prefix.size());
        if (rest.empty()) continue;
        size_t slash = rest.find('\\');
        bool dir = e.dir || slash != std::string::npos;
        std::string name = rest.substr(0, slash);
        if (dir && !seenDirs.insert(Lower(name)).second) continue;
        ShellItem it;
        it.name = name;
        it.path = JoinPath(f.path, name);
        it.isFileSystem = false;
        it.modified = it.created = e.modified;
        if (dir) {
            it.kind = ShellItem::Kind::ArchiveFolder;
            it.type = "File Folder";
            it.attributes = kDirectory;
        } else {
            it.kind = ShellItem::Kind::ArchiveFile;
            it.type = TypeOf(name);
            it.size = e.size;
        }
        f.items.push_back(std::move(it));
    }
    if (!innerExists) {
        if (error) *error = 76;
        return false;
    }
    SortItems(f.items);
    return true;
}

std::shared_ptr<ShellFolder> Namespace::Open(const std::string& rawPath, int* error) {
    if (error) *error = 0;
    // The registry may have changed since the last folder was opened.
    extHidden_.clear();
    hideFileExt_ = -1;
    auto f = std::make_shared<ShellFolder>();
    std::string path = NormalPath(Trim(rawPath));
    if (path.empty() || EqualNoCase(path, kDesktopPath) || EqualNoCase(path, "Desktop")) {
        f->kind = ShellFolder::Kind::Desktop;
        f->title = "Desktop";
        f->path = JoinPath(p_.WindowsDir(), "Desktop");
        ShellItem mc;
        mc.kind = ShellItem::Kind::MyComputer;
        mc.name = "My Computer";
        mc.path = kMyComputerPath;
        mc.type = "System Folder";
        mc.isFileSystem = false;
        f->items.push_back(mc);
        std::vector<FileEntry> list;
        std::vector<ShellItem> rest;
        if (p_.List(f->path, list))
            for (auto& e : list)
                if (!(e.attributes & kHidden)) rest.push_back(FileItem(f->path, e));
        SortItems(rest);
        f->items.insert(f->items.end(), rest.begin(), rest.end());
        return f;
    }
    if (EqualNoCase(path, kMyComputerPath) || EqualNoCase(path, "My Computer")) {
        f->kind = ShellFolder::Kind::MyComputer;
        f->title = "My Computer";
        f->path = kMyComputerPath;
        for (auto& d : p_.Drives()) {
            ShellItem it;
            it.kind = ShellItem::Kind::Drive;
            it.name = DriveName(d);
            it.path = d.letter + ":\\";
            it.type = d.kind;
            it.attributes = kDirectory;
            f->items.push_back(it);
        }
        // Then the system folders that Windows ME keeps there.
        for (const char* name : {"Control Panel", "Printers", "Dial-Up Networking"})
            for (auto& v : kVirtual)
                if (std::strcmp(v.title, name) == 0) {
                    ShellItem it;
                    it.kind = ShellItem::Kind::Folder;
                    it.name = v.title;
                    it.path = v.path;
                    it.type = "System Folder";
                    it.attributes = kDirectory;
                    it.isFileSystem = false;
                    f->items.push_back(it);
                }
        return f;
    }
    if (const VirtualFolder* v = FindVirtual(path)) {
        if (v->folder) {
            auto fs = Open(v->folder, error);
            if (fs) fs->title = v->title;
            return fs;
        }
        f->kind = ShellFolder::Kind::Virtual;
        f->title = v->title;
        f->path = v->path;
        return f;
    }
    FileEntry e;
    if (p_.Stat(path, e) && e.IsDir()) {
        f->kind = ShellFolder::Kind::FileSystem;
        path = Canonical(path);
        f->path = path;
        f->title = LeafName(path);
        if (IsDriveRoot(path))
            for (auto& d : p_.Drives())
                if (EqualNoCase(d.letter, path.substr(0, 1))) {
                    if (!d.ready) {
                        if (error) *error = 71; // disk not ready
                        return nullptr;
                    }
                    f->title = DriveName(d);
                }
        std::vector<FileEntry> list;
        p_.List(path, list);
        for (auto& x : list)
            if (!(x.attributes & kHidden)) f->items.push_back(FileItem(path, x));
        SortItems(f->items);
        return f;
    }
    // An archive, or a folder inside one: the longest prefix that is a zip or cab file.
    for (std::string file = path; !file.empty(); file = ParentPath(file)) {
        FileEntry fe;
        if (p_.Stat(file, fe) && !fe.IsDir()) {
            if (!IsZip(file) && !IsCab(file)) break;
            std::string inner = file.size() < path.size() ? path.substr(file.size() + 1) : "";
            if (!OpenArchive(file, inner, *f, error)) return nullptr;
            return f;
        }
        if (IsDriveRoot(file)) break;
    }
    if (error) *error = 76;
    return nullptr;
}

std::shared_ptr<ShellFolder> Namespace::Parent(const ShellFolder& f) {
    switch (f.kind) {
    case ShellFolder::Kind::Desktop:
        return nullptr;
    case ShellFolder::Kind::MyComputer:
        return Open(kDesktopPath);
    case ShellFolder::Kind::Archive:
        return Open(f.inner.empty() ? ParentPath(f.archive)
                                    : JoinPath(f.archive, ParentPath("X:\\" + f.inner).substr(3)));
    case ShellFolder::Kind::Virtual: {
        const VirtualFolder* v = FindVirtual(f.path);
        return Open(v ? v->parent : "");
    }
    case ShellFolder::Kind::FileSystem:
        break;
    }
    if (IsDriveRoot(f.path)) return Open(kMyComputerPath);
    return Open(ParentPath(f.path));
}

ShellItem Namespace::Self(const ShellFolder& f) {
    auto parent = Parent(f);
    if (parent) {
        for (auto& it : parent->items)
            if (EqualNoCase(NormalPath(it.path), NormalPath(f.path))) return it;
    }
    ShellItem it;
    it.kind = f.kind == ShellFolder::Kind::MyComputer ? ShellItem::Kind::MyComputer
                                                      : ShellItem::Kind::Folder;
    it.name = f.title;
    it.path = f.path;
    it.type = f.kind == ShellFolder::Kind::FileSystem ? "File Folder" : "System Folder";
    it.isFileSystem = f.kind == ShellFolder::Kind::FileSystem;
    FileEntry e;
    if (it.isFileSystem && p_.Stat(f.path, e)) {
        it.modified = e.modified;
        it.created = e.created;
        it.attributes = e.attributes;
        it.shortName = e.shortName;
    }
    return it;
}

const ShellItem* Namespace::Find(const ShellFolder& f, const std::string& name) const {
    // The name as stored ("Readme.txt.lnk"), else as shown.
    for (auto& it : f.items)
        if (it.isFileSystem && EqualNoCase(LeafName(it.path), name)) return &it;
    for (auto& it : f.items)
        if (EqualNoCase(it.name, name)) return &it;
    return nullptr;
}

std::shared_ptr<ShellFolder> Namespace::FolderOf(const ShellItem& item, int* error) {
    if (!item.IsFolder()) {
        if (error) *error = 70;
        return nullptr;
    }
    return Open(item.path, error);
}

bool Namespace::IsFolderPath(const std::string& path) {
    int err = 0;
    return Open(path, &err) != nullptr;
}

FolderClass Namespace::ClassOf(const ShellFolder& f) {
    if (f.kind == ShellFolder::Kind::MyComputer) return FolderClass::MyComputer;
    if (f.kind == ShellFolder::Kind::FileSystem && EqualNoCase(f.path, p_.WindowsDir()))
        return FolderClass::SysRoot;
    return FolderClass::Directory;
}

std::string Namespace::LinkTarget(const ShellItem& item) {
    if (!item.IsLink()) return {};
    std::string t, data;
    if (EqualNoCase(Extension(item.path), "pif"))
        return p_.ReadFile(item.path, data) ? PifTarget(data) : "";
    if (p_.ShortcutTarget(item.path, t)) return t;
    if (p_.ReadFile(item.path, data)) return LnkTarget(data);
    return {};
}

std::string Namespace::DetailsOf(const ShellFolder& f, const ShellItem* it, int column) {
    if (f.kind == ShellFolder::Kind::MyComputer) {
        if (!it) return column >= 0 && column < 4 ? kComputerHeaders[column] : "";
        DriveEntry drive;
        bool isDrive = false;
        for (auto& d : p_.Drives())
            if (it->kind == ShellItem::Kind::Drive && EqualNoCase(it->path, d.letter + ":\\")) {
                drive = d;
                isDrive = true;
            }
        switch (column) {
        case -1: {
            if (isDrive)
                return drive.ready ? "Free Space: " + ByteSizeText(drive.free) +
                                         "\r\nCapacity: " + ByteSizeText(drive.total)
                                   : "";
            // A system folder's tip is its class's.
            std::string tip, path = it->path.substr(it->path.rfind("::") + 2);
            p_.RegRead("HKCR\\CLSID\\" + path + "\\InfoTip", tip);
            return tip;
        }
        case 0:
            return it->name;
        case 1:
            return it->type;
        case 2:
            return isDrive && drive.ready ? ByteSizeText(drive.total) : "";
        case 3:
            return isDrive && drive.ready ? ByteSizeText(drive.free) : "";
        default:
            return {};
        }
    }
    const int n = int(sizeof kHeaders / sizeof *kHeaders);
    if (!it) return column >= 0 && column < n ? kHeaders[column] : "";
    bool plainFolder = it->kind == ShellItem::Kind::Folder ||
                       it->kind == ShellItem::Kind::ArchiveFolder ||
                       it->kind == ShellItem::Kind::MyComputer;
    switch (column) {
    case -1: {
        if (it->kind == ShellItem::Kind::Folder) {
            FileEntry e;
            std::string ini;
            if (p_.Stat(it->path, e) && (e.attributes & (kReadOnly | kSystem)) &&
                p_.ReadFile(JoinPath(it->path, "desktop.ini"), ini)) {
                std::string tip = IniValue(ini, ".ShellClassInfo", "InfoTip");
                if (!tip.empty()) return tip;
            }
        }
        if (it->kind == ShellItem::Kind::MyComputer) {
            std::string tip;
            p_.RegRead(std::string("HKCR\\CLSID\\") + kMyComputerClsid + "\\InfoTip", tip);
            return tip;
        }
        std::string tip = "Type: " + it->type;
        if (it->modified) tip += "\r\nModified: " + DateColumn(it->modified);
        if (!plainFolder) tip += "\r\nSize: " + ByteSizeText(it->size);
        return tip;
    }
    case 0:
        return it->name;
    case 1:
        return plainFolder ? "" : SizeColumn(it->size);
    case 2:
        return it->type;
    case 3:
        return it->modified ? DateColumn(it->modified) : "";
    case 4:
        return AttributeLetters(it->attributes);
    case 12:
        return it->created ? DateColumn(it->created) : "";
    case 13:
        return it->modified ? DateColumn(it->modified).substr(0, DateColumn(it->modified).find(' '))
                            : "";
    default:
        if (column < 5 || column >= n) return {};
        // The column handlers read a file once for all its columns.
        if (props_.path != it->path || props_.modified != it->modified || props_.size != it->size) {
            props_.path = it->path;
            props_.modified = it->modified;
            props_.size = it->size;
            props_.columns = ItemProperties(p_, *it, kHeaders, n);
        }
        auto found = props_.columns.find(column);
        return found == props_.columns.end() ? "" : found->second;
    }
}

} // namespace webview
