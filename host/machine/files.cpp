// The machine's drives: Windows paths mapped into the drive folder, entries, attributes,
// short names and drive space. Changes to files are in fileops.cpp.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <tuple>
#include <unistd.h>

#include "codepage.h"
#include "fsimpl.h"
#include "machine/error.h"
#include "paths.h"
#include "shortnames.h"

namespace machine {

HostStat HostStat::Of(const std::string& host) {
    HostStat s;
    struct statx sx;
    if (::statx(AT_FDCWD, host.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return s;
    s.ok = true;
    s.isDir = S_ISDIR(sx.stx_mode);
    s.mode = sx.stx_mode;
    s.size = sx.stx_size;
    s.ino = sx.stx_ino;
    s.modified = {static_cast<time_t>(sx.stx_mtime.tv_sec),
                  static_cast<long>(sx.stx_mtime.tv_nsec)};
    s.accessed = {static_cast<time_t>(sx.stx_atime.tv_sec),
                  static_cast<long>(sx.stx_atime.tv_nsec)};
    s.hasBirth = (sx.stx_mask & STATX_BTIME) != 0;
    s.birth = s.hasBirth ? timespec{static_cast<time_t>(sx.stx_btime.tv_sec),
                                    static_cast<long>(sx.stx_btime.tv_nsec)}
                         : s.modified;
    return s;
}

double OleDate(const timespec& t) {
    struct tm lt;
    time_t secs = t.tv_sec;
    localtime_r(&secs, &lt);
    // Local wall-clock time, counted in days from 1899-12-30.
    time_t wall = timegm(&lt);
    return static_cast<double>(wall) / 86400.0 + 25569.0;
}

static bool IsInside(const std::string& real, const std::string& root) {
    return real == root || (real.size() > root.size() && real.compare(0, root.size(), root) == 0 &&
                            real[root.size()] == '/');
}

void FileSystem::Impl::CheckInside(const std::string& host) const {
    char buf[PATH_MAX];
    if (!::realpath(host.c_str(), buf) || !IsInside(buf, rootReal))
        throw Error(Err::PermissionDenied, "Permission denied: a link leads out of the machine");
}

int FileSystem::Impl::OpenFile(const Located& at, int flags) const {
    flags |= O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
    bool writing = (flags & O_ACCMODE) != O_RDONLY;
    bool truncate = flags & O_TRUNC; // only once the file is known to be the drive's own
    flags &= ~O_TRUNC;
    int fd = ::open(at.host.c_str(), flags, 0644);
    if (fd < 0 && errno == ELOOP) {
        // A link inside the drive: opened where it leads, once that is known to be inside.
        char buf[PATH_MAX];
        if (!::realpath(at.host.c_str(), buf) || !IsInside(buf, rootReal)) return -1;
        fd = ::open(buf, flags & ~O_CREAT, 0644);
    }
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (writing && st.st_nlink > 1) ||
        (truncate && ::ftruncate(fd, 0) != 0) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

std::string FileSystem::Impl::FindChild(const std::string& dir, const std::string& name) const {
    std::string exact = ToUtf8(name);
    struct stat st;
    if (::lstat((dir + "/" + exact).c_str(), &st) == 0) return exact;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return "";
    std::string found;
    bool maybeShort = name.find('~') != std::string::npos && name.size() <= 12;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        bool ok = true;
        std::string ansi = FromUtf8(n, &ok);
        if (ok && SameText(ansi, name)) {
            found = n;
            break;
        }
    }
    ::closedir(d);
    if (found.empty() && maybeShort) {
        for (const auto& [disk, shortName] : ShortNamesIn(dir))
            if (SameText(shortName, name)) return disk;
    }
    return found;
}

Located FileSystem::Impl::Locate(std::string_view path, bool wildLast) const {
    if (path.empty()) throw Error(Err::PathNotFound, "Path not found"); // names nothing on Windows
    WinPath wp = ParseWinPath(path, kCurrentFolder, wildLast);
    if (wp.drive == 'A') throw Error(Err::DiskNotReady, "Disk not ready");
    if (wp.drive != 'C') throw Error(Err::PathNotFound, "Path not found");
    Located at;
    at.host = root;
    at.win = "C:";
    at.exists = true;
    at.isDir = true;
    at.parentExists = true;
    for (size_t i = 0; i < wp.parts.size(); ++i) {
        const std::string& part = wp.parts[i];
        bool last = i + 1 == wp.parts.size();
        std::string disk;
        if (at.exists && at.isDir && !(last && wildLast && HasWildcards(part)))
            disk = FindChild(at.host, part);
        at.parentExists = at.exists && at.isDir;
        if (!disk.empty()) {
            std::string host = at.host + "/" + disk;
            struct stat st;
            if (::lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) CheckInside(host);
            HostStat hs = HostStat::Of(host);
            at.host = host;
            at.rel += (at.rel.empty() ? "" : "/") + disk;
            at.name = FromUtf8(disk);
            at.exists = hs.ok;
            at.isDir = hs.isDir;
            at.mode = hs.mode;
        } else {
            std::string d = ToUtf8(part);
            at.host += "/" + d;
            at.rel += (at.rel.empty() ? "" : "/") + d;
            at.name = part;
            at.exists = false;
            at.isDir = false;
        }
        at.win += "\\" + at.name;
    }
    if (wp.parts.empty()) {
        at.win = "C:\\";
        struct stat st;
        if (::stat(root.c_str(), &st) != 0) at.exists = false;
        at.mode = st.st_mode;
    }
    if (at.win.size() >= kMaxPath) throw Error(Err::PathNotFound, "Path not found");
    return at;
}

uint32_t FileSystem::Impl::AttributesOf(const Located& at) const {
    return attrs->Get(at.host, at.rel, at.isDir, at.mode);
}

FileInfo FileSystem::Impl::Info(const Located& at) const {
    FileInfo f;
    HostStat hs = HostStat::Of(at.host);
    f.name = at.rel.empty() ? "" : at.name;
    f.path = at.win;
    f.isFolder = hs.isDir;
    f.size = hs.isDir ? 0 : hs.size;
    f.attributes = attrs->Get(at.host, at.rel, hs.isDir, hs.mode);
    f.created = OleDate(hs.birth);
    f.modified = OleDate(hs.modified);
    f.accessed = OleDate(hs.accessed);
    return f;
}

std::vector<std::pair<std::string, std::string>>
FileSystem::Impl::ShortNamesIn(const std::string& dirHost) const {
    struct Entry {
        std::string name;
        HostStat st;
    };
    std::vector<Entry> entries;
    DIR* d = ::opendir(dirHost.c_str());
    if (!d) return {};
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        entries.push_back({n, HostStat::Of(dirHost + "/" + n)});
    }
    ::closedir(d);
    // FAT hands out numeric tails in the order the entries were made; entries made within
    // one tick of the host's clock go by name.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        auto ka = std::make_tuple(a.st.birth.tv_sec, a.st.birth.tv_nsec, a.name);
        auto kb = std::make_tuple(b.st.birth.tv_sec, b.st.birth.tv_nsec, b.name);
        return ka < kb;
    });
    std::vector<std::string> names;
    for (const Entry& e : entries) names.push_back(FromUtf8(e.name));
    std::vector<std::string> shorts = ShortNamesOf(names);
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t i = 0; i < entries.size(); ++i) out.emplace_back(entries[i].name, shorts[i]);
    return out;
}

std::string FileSystem::Impl::ShortNameOf(const std::string& dirHost,
                                          const std::string& diskName) const {
    for (const auto& [disk, shortName] : ShortNamesIn(dirHost))
        if (disk == diskName) return shortName;
    return "";
}

FileSystem::FileSystem(const std::string& driveC, const std::string& storeFile,
                       const std::string& storeLock, bool useXattrs)
    : impl_(std::make_unique<Impl>()) {
    impl_->root = driveC;
    while (impl_->root.size() > 1 && impl_->root.back() == '/') impl_->root.pop_back();
    char buf[PATH_MAX];
    impl_->rootReal = ::realpath(impl_->root.c_str(), buf) ? buf : impl_->root;
    impl_->store = std::make_unique<AttributeStore>(storeFile, storeLock);
    impl_->attrs = std::make_unique<Attributes>(*impl_->store, useXattrs);
}

FileSystem::~FileSystem() = default;

const std::string& FileSystem::driveRoot() const {
    return impl_->root;
}

std::string FileSystem::FullPath(std::string_view path) const {
    return impl_->Locate(path).win;
}

std::string FileSystem::HostPath(std::string_view path) const {
    return impl_->Locate(path).host;
}

std::optional<FileInfo> FileSystem::Stat(std::string_view path) const {
    Located at = impl_->Locate(path);
    if (!at.exists) return std::nullopt;
    return impl_->Info(at);
}

bool FileSystem::FileExists(std::string_view path) const {
    try {
        Located at = impl_->Locate(path);
        return at.exists && !at.isDir;
    } catch (const Error&) {
        return false;
    }
}

bool FileSystem::FolderExists(std::string_view path) const {
    try {
        Located at = impl_->Locate(path);
        return at.exists && at.isDir;
    } catch (const Error&) {
        return false;
    }
}

std::vector<FileInfo> FileSystem::List(std::string_view folder) const {
    Located at = impl_->Locate(folder);
    if (!at.exists || !at.isDir) throw Error(Err::PathNotFound, "Path not found");
    std::vector<FileInfo> out;
    DIR* d = ::opendir(at.host.c_str());
    if (!d) throw Error(Err::PermissionDenied, "Permission denied");
    std::vector<std::pair<HostStat, std::string>> entries;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") entries.emplace_back(HostStat::Of(at.host + "/" + n), n);
    }
    ::closedir(d);
    // In the order the entries were made, as a FAT folder lists them (by name within one
    // tick of the host's clock).
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return std::make_tuple(a.first.birth.tv_sec, a.first.birth.tv_nsec, a.second) <
               std::make_tuple(b.first.birth.tv_sec, b.first.birth.tv_nsec, b.second);
    });
    for (const auto& entry : entries) {
        const std::string& n = entry.second;
        bool ok = true;
        std::string ansi = FromUtf8(n, &ok);
        // Names Windows could not reach are not listed.
        if (!ok || !ValidName(ansi) || TrimName(ansi) != ansi) continue;
        Located child = at;
        child.host = at.host + "/" + n;
        child.rel = at.rel.empty() ? n : at.rel + "/" + n;
        child.name = ansi;
        child.win = (at.rel.empty() ? std::string("C:\\") : at.win + "\\") + ansi;
        struct stat st;
        if (::lstat(child.host.c_str(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            try {
                impl_->CheckInside(child.host);
            } catch (const Error&) {
                continue;
            }
        }
        HostStat hs = HostStat::Of(child.host);
        if (!hs.ok) continue;
        child.exists = true;
        child.isDir = hs.isDir;
        child.mode = hs.mode;
        out.push_back(impl_->Info(child));
        out.back().isLink = S_ISLNK(st.st_mode);
    }
    return out;
}

void FileSystem::SetAttributes(std::string_view path, uint32_t attributes) {
    Located at = impl_->Locate(path);
    if (!at.exists)
        throw Error(at.parentExists ? Err::FileNotFound : Err::PathNotFound, "File not found");
    impl_->attrs->Set(at.host, at.rel, at.isDir, attributes);
}

std::string FileSystem::ShortName(std::string_view path) const {
    Located at = impl_->Locate(path);
    if (!at.exists)
        throw Error(at.parentExists ? Err::FileNotFound : Err::PathNotFound, "File not found");
    if (at.rel.empty()) return "";
    size_t slash = at.host.rfind('/');
    return impl_->ShortNameOf(at.host.substr(0, slash), at.host.substr(slash + 1));
}

std::string FileSystem::ShortPath(std::string_view path) const {
    Located at = impl_->Locate(path);
    if (!at.exists)
        throw Error(at.parentExists ? Err::FileNotFound : Err::PathNotFound, "File not found");
    std::string out = "C:";
    std::string host = impl_->root;
    size_t i = 0;
    while (i < at.rel.size()) {
        size_t e = at.rel.find('/', i);
        if (e == std::string::npos) e = at.rel.size();
        std::string disk = at.rel.substr(i, e - i);
        out += "\\" + impl_->ShortNameOf(host, disk);
        host += "/" + disk;
        i = e + 1;
    }
    return at.rel.empty() ? "C:\\" : out;
}

std::vector<std::string> FileSystem::ShortNames(std::string_view folder) const {
    std::vector<FileInfo> entries = List(folder);
    Located at = impl_->Locate(folder);
    std::vector<std::pair<std::string, std::string>> all = impl_->ShortNamesIn(at.host);
    std::vector<std::string> out;
    for (const FileInfo& f : entries) {
        std::string disk = ToUtf8(f.name), found;
        for (const auto& [n, shortName] : all)
            if (n == disk) found = shortName;
        out.push_back(found);
    }
    return out;
}

std::optional<DriveInfo> FileSystem::Drive(char letter) const {
    letter = static_cast<char>(letter & ~0x20);
    DriveInfo d;
    d.letter = letter;
    if (letter == 'A') {
        d.type = 1;
        d.ready = false;
        return d;
    }
    if (letter != 'C') return std::nullopt;
    d.fileSystem = "FAT32";
    d.serial = 0x2A5C11E4;
    struct statvfs vs;
    if (::statvfs(impl_->root.c_str(), &vs) == 0) {
        d.totalBytes = static_cast<double>(vs.f_blocks) * static_cast<double>(vs.f_frsize);
        d.freeBytes = static_cast<double>(vs.f_bavail) * static_cast<double>(vs.f_frsize);
    }
    return d;
}

} // namespace machine
