// The dates that the host's file system cannot keep: a creation date given by the machine's
// clock or by a command. They are kept by the file's identity on the host (its inode and
// birth time), so that a rename keeps the date and a file made anew under the same name does
// not inherit it.
#pragma once

#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

#include "filelock.h"

namespace machine {

class DateStore {
  public:
    DateStore(std::string file, std::string lockFile);
    // Re-reads the file when another process changed it; Created does not look.
    void Refresh();
    std::optional<double> Created(uint64_t ino, const timespec& birth);
    void SetCreated(uint64_t ino, const timespec& birth, double oleDate);

  private:
    using Key = std::tuple<uint64_t, int64_t, long>;
    void Load();
    std::string file_, lockFile_;
    std::mutex mu_;
    std::map<Key, double> created_;
    FileStamp stamp_;
    bool loaded_ = false;
};

// An OLE date in local time as the host's time.
timespec HostTime(double oleDate);

} // namespace machine
