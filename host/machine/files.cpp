// The machine's drives: Windows paths mapped into the drive folder, entries, attributes,
// short names and drive space. Changes to files are in fileops.cpp.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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
        auto table = ShortNamesIn(dir);
        auto it = table->byShort.find(Fold(name));
        if (it != table->byShort.end()) return it->second;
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
    return Info(at, HostStat::Of(at.host));
}

FileInfo FileSystem::Impl::Info(const Located& at, const HostStat& hs) const {
    FileInfo f;
    f.name = at.rel.empty() ? "" : at.name;
    f.path = at.win;
    f.isFolder = hs.isDir;
    f.size = hs.isDir ? 0 : hs.size;
    f.attributes = attrs->Get(at.host, at.rel, hs.isDir, hs.mode);
    f.created = dates->Created(hs.ino, hs.birth).value_or(OleDate(hs.birth));
    f.modified = OleDate(hs.modified);
    f.accessed = OleDate(hs.accessed);
    return f;
}

std::string ShortTable::Of(const std::string& disk) const {
    auto it = byDisk.find(disk);
    return it == byDisk.end() ? std::string() : it->second;
}

FolderStamp FolderStamp::Of(const std::string& dirHost) {
    FolderStamp s;
    struct stat st;
    if (::stat(dirHost.c_str(), &st) != 0) return s;
    s.ok = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

static int64_t NowNs() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool FileSystem::Impl::ReadFolder(const std::string& dirHost, std::vector<FolderEntry>& out) {
    out.clear();
    DIR* d = ::opendir(dirHost.c_str());
    if (!d) return false;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") out.push_back({n, HostStat::Of(dirHost + "/" + n)});
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return std::tie(a.st.birth.tv_sec, a.st.birth.tv_nsec, a.disk) <
               std::tie(b.st.birth.tv_sec, b.st.birth.tv_nsec, b.disk);
    });
    return true;
}

// A host file system stamps a change with a clock of its own granularity (two seconds on
// FAT), so two changes close together may leave a folder's times as they were. A table is
// kept only when the folder's last change lies further back than that before the reading.
static const int64_t kSettledNs = 2000000000;

std::shared_ptr<const ShortTable>
FileSystem::Impl::KeepShortNames(const std::string& dirHost, const FolderStamp& stamp,
                                 int64_t readAt, const std::vector<FolderEntry>& entries) const {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const FolderEntry& e : entries) names.push_back(FromUtf8(e.disk));
    std::vector<std::string> shorts = ShortNamesOf(names);
    auto table = std::make_shared<ShortTable>();
    table->byDisk.reserve(entries.size());
    table->byShort.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        table->byDisk.emplace(entries[i].disk, shorts[i]);
        table->byShort.emplace(shorts[i], entries[i].disk);
    }
    if (stamp.ok && std::max(stamp.mtimeNs, stamp.ctimeNs) < readAt - kSettledNs) {
        std::lock_guard<std::mutex> guard(keptMu);
        if (kept.size() >= 64) kept.clear();
        kept[dirHost] = {stamp, table};
    }
    return table;
}

std::shared_ptr<const ShortTable> FileSystem::Impl::Kept(const std::string& dirHost,
                                                         const FolderStamp& stamp) const {
    std::lock_guard<std::mutex> guard(keptMu);
    auto it = kept.find(dirHost);
    return it != kept.end() && it->second.stamp == stamp ? it->second.table : nullptr;
}

std::shared_ptr<const ShortTable> FileSystem::Impl::ShortNamesIn(const std::string& dirHost) const {
    int64_t readAt = NowNs();
    FolderStamp stamp = FolderStamp::Of(dirHost);
    if (auto table = Kept(dirHost, stamp)) return table;
    std::vector<FolderEntry> entries;
    ReadFolder(dirHost, entries);
    return KeepShortNames(dirHost, stamp, readAt, entries);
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
    std::string folder = storeFile.substr(0, storeFile.find_last_of('/') + 1);
    impl_->dates = std::make_unique<DateStore>(folder + "dates.txt", folder + "dates.lock");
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
    impl_->dates->Refresh();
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
    int64_t readAt = NowNs();
    FolderStamp stamp = FolderStamp::Of(at.host);
    std::vector<FolderEntry> entries;
    if (!Impl::ReadFolder(at.host, entries))
        throw Error(Err::PermissionDenied, "Permission denied");
    auto shortNames = impl_->Kept(at.host, stamp);
    if (!shortNames) shortNames = impl_->KeepShortNames(at.host, stamp, readAt, entries);
    impl_->dates->Refresh();
    std::vector<FileInfo> out;
    for (const FolderEntry& entry : entries) {
        const std::string& n = entry.disk;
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
        const HostStat& hs = entry.st;
        if (!hs.ok) continue;
        child.exists = true;
        child.isDir = hs.isDir;
        child.mode = hs.mode;
        out.push_back(impl_->Info(child, hs));
        out.back().isLink = S_ISLNK(st.st_mode);
        out.back().shortName = shortNames->Of(n);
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
    return impl_->ShortNamesIn(at.host.substr(0, slash))->Of(at.host.substr(slash + 1));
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
        out += "\\" + impl_->ShortNamesIn(host)->Of(disk);
        host += "/" + disk;
        i = e + 1;
    }
    return at.rel.empty() ? "C:\\" : out;
}

std::vector<std::string> FileSystem::ShortNames(std::string_view folder) const {
    std::vector<std::string> out;
    for (FileInfo& f : List(folder)) out.push_back(std::move(f.shortName));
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
    if (letter == 'D') {
        d.type = 4; // the CD-ROM drive, without a disc
        d.ready = false;
        return d;
    }
    if (letter != 'C') return std::nullopt;
    d.fileSystem = "FAT32";
    d.serial = 0x2A5C11E4;
    impl_->Space(d.totalBytes, d.freeBytes);
    return d;
}

} // namespace machine
