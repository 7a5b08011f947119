// Changes to the machine's files: copy, move, delete, create, write. Attributes travel with
// a file as on Windows: a rename keeps them, a copy takes them along and sets archive.
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "codepage.h"
#include "fsimpl.h"
#include "machine/error.h"
#include "paths.h"

namespace machine {

namespace {

[[noreturn]] void Throw(Err e) {
    static const char* kText[] = {"File not found", "File already exists", "Permission denied",
                                  "Path not found"};
    const char* t = e == Err::FileNotFound       ? kText[0]
                    : e == Err::FileExists       ? kText[1]
                    : e == Err::PermissionDenied ? kText[2]
                                                 : kText[3];
    throw Error(e, t);
}

bool EndsInSeparator(std::string_view p) {
    return !p.empty() && (p.back() == '\\' || p.back() == '/');
}

// A file that must exist: 53, or 76 when already its folder is missing.
void NeedFile(const Located& at) {
    if (!at.exists || at.isDir) Throw(at.parentExists ? Err::FileNotFound : Err::PathNotFound);
}

void CopyBytes(const FileSystem::Impl& fs, const Located& from, const Located& to) {
    int in = fs.OpenFile(from, O_RDONLY);
    if (in < 0) Throw(Err::PermissionDenied);
    int out = fs.OpenFile(to, O_WRONLY | O_CREAT | O_TRUNC);
    if (out < 0) {
        ::close(in);
        Throw(Err::PermissionDenied);
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    ::close(in);
    if (::close(out) != 0) ok = false;
    if (!ok) Throw(Err::PermissionDenied);
}

} // namespace

void FileSystem::CopyFile(std::string_view from, std::string_view to, bool overwrite) {
    Located src = impl_->Locate(from);
    NeedFile(src);
    Located dst;
    if (EndsInSeparator(to)) {
        Located folder = impl_->Locate(to);
        if (!folder.exists || !folder.isDir) Throw(Err::PathNotFound);
        std::string into = folder.win + (folder.rel.empty() ? "" : "\\") + src.name;
        dst = impl_->Locate(into);
    } else {
        dst = impl_->Locate(to);
    }
    if (!dst.parentExists) Throw(Err::PathNotFound);
    if (dst.exists) {
        if (dst.isDir) Throw(Err::PermissionDenied);
        if (dst.host == src.host) Throw(Err::PermissionDenied);
        if (!overwrite) Throw(Err::FileExists);
        if (impl_->AttributesOf(dst) & kReadOnly) Throw(Err::PermissionDenied);
    }
    uint32_t attrs = impl_->AttributesOf(src);
    HostStat hs = HostStat::Of(src.host);
    CopyBytes(*impl_, src, dst);
    struct timespec times[2] = {hs.accessed, hs.modified};
    ::utimensat(AT_FDCWD, dst.host.c_str(), times, 0);
    impl_->Stamp(dst.host, !dst.exists, true);
    impl_->attrs->Set(dst.host, dst.rel, false, attrs | kArchive);
}

void FileSystem::MoveFile(std::string_view from, std::string_view to) {
    Located src = impl_->Locate(from);
    if (!src.exists) Throw(src.parentExists ? Err::FileNotFound : Err::PathNotFound);
    if (src.rel.empty()) Throw(Err::PermissionDenied);
    Located dst;
    if (EndsInSeparator(to)) {
        Located folder = impl_->Locate(to);
        if (!folder.exists || !folder.isDir) Throw(Err::PathNotFound);
        dst = impl_->Locate(folder.win + (folder.rel.empty() ? "" : "\\") + src.name);
    } else {
        dst = impl_->Locate(to);
    }
    if (!dst.parentExists) Throw(Err::PathNotFound);
    bool caseOnly = dst.exists && dst.host == src.host;
    if (dst.exists && !caseOnly) Throw(Err::FileExists);
    if (caseOnly) {
        // The same entry under another spelling: rename it to the name as given.
        size_t slash = dst.host.rfind('/');
        std::string given(to);
        size_t cut = given.find_last_of("\\/");
        std::string name = TrimName(cut == std::string::npos ? given : given.substr(cut + 1));
        dst.host = dst.host.substr(0, slash + 1) + ToUtf8(name);
        size_t rslash = dst.rel.rfind('/');
        dst.rel = (rslash == std::string::npos ? "" : dst.rel.substr(0, rslash + 1)) + ToUtf8(name);
        if (dst.host == src.host) return;
    }
    if (src.isDir && dst.rel.size() > src.rel.size() &&
        dst.rel.compare(0, src.rel.size(), src.rel) == 0 && dst.rel[src.rel.size()] == '/')
        Throw(Err::PermissionDenied); // a folder into itself
    if (::rename(src.host.c_str(), dst.host.c_str()) != 0) {
        if (errno != EXDEV || src.isDir) Throw(Err::PermissionDenied);
        uint32_t attrs = impl_->AttributesOf(src);
        CopyBytes(*impl_, src, dst);
        impl_->attrs->Set(dst.host, dst.rel, false, attrs);
        ::unlink(src.host.c_str());
        impl_->store->Erase(src.rel);
        return;
    }
    impl_->store->Move(src.rel, dst.rel);
}

void FileSystem::DeleteFile(std::string_view path, bool force) {
    Located at = impl_->Locate(path);
    NeedFile(at);
    if (!force && (impl_->AttributesOf(at) & kReadOnly)) Throw(Err::PermissionDenied);
    if (::unlink(at.host.c_str()) != 0) Throw(Err::PermissionDenied);
    impl_->store->Erase(at.rel);
}

void FileSystem::CreateFolder(std::string_view path) {
    Located at = impl_->Locate(path);
    if (at.exists) Throw(Err::FileExists);
    if (!at.parentExists) Throw(Err::PathNotFound);
    if (::mkdir(at.host.c_str(), 0755) != 0)
        Throw(errno == EEXIST ? Err::FileExists : Err::PermissionDenied);
    impl_->Stamp(at.host, true);
}

namespace {

bool AnyReadOnly(FileSystem::Impl& fs, const Located& dir) {
    if (fs.AttributesOf(dir) & kReadOnly) return true;
    DIR* d = ::opendir(dir.host.c_str());
    if (!d) return false;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    for (const auto& n : names) {
        Located c;
        c.host = dir.host + "/" + n;
        c.rel = dir.rel + "/" + n;
        struct stat st;
        if (::lstat(c.host.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue; // never followed
        c.exists = true;
        c.isDir = S_ISDIR(st.st_mode);
        c.mode = st.st_mode;
        if (c.isDir ? AnyReadOnly(fs, c) : (fs.AttributesOf(c) & kReadOnly)) return true;
    }
    return false;
}

// Removes a tree without following links: a link is removed, never what it leads to.
bool RemoveTree(const std::string& host) {
    struct stat st;
    if (::lstat(host.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) return ::unlink(host.c_str()) == 0;
    DIR* d = ::opendir(host.c_str());
    if (!d) return false;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    bool ok = true;
    for (const auto& n : names) ok = RemoveTree(host + "/" + n) && ok;
    return ::rmdir(host.c_str()) == 0 && ok;
}

} // namespace

void FileSystem::DeleteFolder(std::string_view path, bool force) {
    Located at = impl_->Locate(path);
    if (!at.exists || !at.isDir) Throw(Err::PathNotFound);
    if (at.rel.empty()) Throw(Err::PermissionDenied);
    if (!force && AnyReadOnly(*impl_, at)) Throw(Err::PermissionDenied);
    bool ok = RemoveTree(at.host);
    impl_->store->Erase(at.rel);
    if (!ok) Throw(Err::PermissionDenied);
}

void FileSystem::CopyFolder(std::string_view from, std::string_view to, bool overwrite) {
    Located src = impl_->Locate(from);
    if (!src.exists || !src.isDir) Throw(Err::PathNotFound);
    Located dst = impl_->Locate(to);
    if (dst.exists && !dst.isDir) Throw(Err::FileExists);
    if (!dst.exists) {
        if (!dst.parentExists) Throw(Err::PathNotFound);
        CreateFolder(dst.win);
        SetAttributes(dst.win, impl_->AttributesOf(src));
    }
    for (const FileInfo& f : List(src.win)) {
        std::string target = dst.win + "\\" + f.name;
        if (f.isLink && f.isFolder) continue; // a link could lead back up: a loop
        if (f.isFolder)
            CopyFolder(f.path, target, overwrite);
        else
            CopyFile(f.path, target, overwrite);
    }
}

std::string FileSystem::ReadFile(std::string_view path) const {
    Located at = impl_->Locate(path);
    if (at.exists && at.isDir) Throw(Err::PermissionDenied);
    NeedFile(at);
    std::string data;
    int fd = impl_->OpenFile(at, O_RDONLY);
    if (fd < 0) Throw(Err::PermissionDenied);
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

std::string FileSystem::ReadPart(std::string_view path, uint64_t offset, size_t size) const {
    Located at = impl_->Locate(path);
    if (at.exists && at.isDir) Throw(Err::PermissionDenied);
    NeedFile(at);
    int fd = impl_->OpenFile(at, O_RDONLY);
    if (fd < 0) Throw(Err::PermissionDenied);
    std::string data(size, '\0');
    size_t got = 0;
    while (got < size) {
        ssize_t n = ::pread(fd, &data[got], size - got, off_t(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    data.resize(got);
    return data;
}

void FileSystem::WriteFile(std::string_view path, std::string_view data, bool append) {
    Located at = impl_->Locate(path);
    if (at.exists) {
        if (at.isDir || (impl_->AttributesOf(at) & kReadOnly)) Throw(Err::PermissionDenied);
    } else if (!at.parentExists) {
        Throw(Err::PathNotFound);
    }
    int fd = impl_->OpenFile(at, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC));
    if (fd < 0) Throw(Err::PermissionDenied);
    bool ok = true;
    for (size_t done = 0; done < data.size();) {
        ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(w);
    }
    if (::close(fd) != 0) ok = false;
    if (!ok) Throw(Err::PermissionDenied);
    impl_->Stamp(at.host, !at.exists);
    if (at.exists) {
        uint32_t a = impl_->AttributesOf(at);
        if (!(a & kArchive)) impl_->attrs->Set(at.host, at.rel, false, a | kArchive);
    }
}

} // namespace machine
