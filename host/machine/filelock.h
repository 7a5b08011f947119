// Shared files of a machine: an advisory lock, a stamp that tells whether a file changed,
// replacing a file whole (write a new file, then rename it over the old one) and adding to one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace machine {

class FileLock {
  public:
    FileLock(const std::string& path, bool exclusive);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_ = -1;
};

struct FileStamp {
    bool exists = false;
    uint64_t dev = 0, ino = 0, size = 0;
    int64_t mtimeNs = 0;
    static FileStamp Of(const std::string& path);
    static FileStamp Of(int fd);
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
               mtimeNs == o.mtimeNs;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

bool ReadWholeFile(const std::string& path, std::string& out);
// The bytes of a file from offset on.
bool ReadFileFrom(const std::string& path, uint64_t offset, std::string& out);
// Throws machine::Error(Io) when the new file cannot be written; the old one then stays.
void ReplaceFile(const std::string& path, std::string_view data);
// Writes data over an existing file's bytes at offset and waits until it is on the disk. A file
// too short for it first grows by zeros to a whole number of chunks, so that the writes that
// follow within it change only their own bytes. Throws machine::Error(Io).
void WriteFileAt(const std::string& path, uint64_t offset, std::string_view data, uint64_t chunk);

} // namespace machine
