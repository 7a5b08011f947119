// Locks, change stamps and whole-file replacement for the machine's shared files.
#include "filelock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/error.h"

namespace machine {

FileLock::FileLock(const std::string& path, bool exclusive) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) throw Error(Err::Io, "cannot open lock file " + path + ": " + strerror(errno));
    while (::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
        if (errno != EINTR) {
            ::close(fd_);
            throw Error(Err::Io, "cannot lock " + path + ": " + strerror(errno));
        }
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_); // closing releases the lock
}

static FileStamp StampOf(int rc, const struct stat& st) {
    FileStamp s;
    if (rc != 0) return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = static_cast<uint64_t>(st.st_size);
    s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

FileStamp FileStamp::Of(const std::string& path) {
    struct stat st;
    int rc = ::stat(path.c_str(), &st);
    return StampOf(rc, st);
}

FileStamp FileStamp::Of(int fd) {
    struct stat st;
    int rc = ::fstat(fd, &st);
    return StampOf(rc, st);
}

static bool ReadFd(int fd, std::string& out) {
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buf, static_cast<size_t>(n));
    }
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    return ReadFileFrom(path, 0, out);
}

bool ReadFileFrom(const std::string& path, uint64_t offset, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    struct stat st;
    if (::fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) > offset)
        out.reserve(static_cast<size_t>(static_cast<uint64_t>(st.st_size) - offset));
    bool ok = ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0 && ReadFd(fd, out);
    ::close(fd);
    return ok;
}

static bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

void ReplaceFile(const std::string& path, std::string_view data) {
    std::string tmp = path + ".new" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw Error(Err::Io, "cannot write " + tmp + ": " + strerror(errno));
    if (!WriteAll(fd, data)) {
        int e = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        throw Error(Err::Io, "cannot write " + tmp + ": " + strerror(e));
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        throw Error(Err::Io, "cannot replace " + path + ": " + strerror(e));
    }
}

void WriteFileAt(const std::string& path, uint64_t offset, std::string_view data, uint64_t chunk) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    struct stat st;
    bool ok = fd >= 0 && ::fstat(fd, &st) == 0;
    uint64_t size = ok ? static_cast<uint64_t>(st.st_size) : 0, need = offset + data.size();
    if (ok && size < need) {
        uint64_t grown = (need + chunk - 1) / chunk * chunk;
        ok = ::lseek(fd, static_cast<off_t>(size), SEEK_SET) >= 0 &&
             WriteAll(fd, std::string(grown - size, '\0'));
    }
    ok = ok && ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0 && WriteAll(fd, data) &&
         ::fdatasync(fd) == 0;
    int e = errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) ok = false, e = errno;
    if (!ok) throw Error(Err::Io, "cannot write " + path + ": " + strerror(e));
}

} // namespace machine
