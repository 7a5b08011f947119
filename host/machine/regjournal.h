// The registry's journal: the changes made since the REGEDIT4 file was last written whole,
// kept beside it as REGEDIT4 fragments until they are folded into it.
//
//   REGEDIT4
//   ; extends 2049 1234567 80411 1766400000123456789     (the file: device, inode, size, time)
//
//   [HKEY_USERS\.DEFAULT\Software\Tolvane\FolderHtt]
//   "AutoSize"="Yes"
//   ; end 66 9c1f0e22a3b4c5d6                             (the record's length and hash)
//
// Zero bytes follow the last record: the file grows by whole chunks of zeros, so that writing
// a record changes only its own bytes on the disk and costs no more than they do. A record
// counts once its end line is whole and its length and hash match, so a write cut short by a
// crash is no change at all. A journal extends only the very file that it names: a file
// folded or replaced since holds the journal's changes already, or is a new truth.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "filelock.h"

namespace machine {

class Journal {
  public:
    explicit Journal(std::string path) : path_(std::move(path)) {}
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Takes REGEDIT4 lines without the REGEDIT4 line.
    using Apply = std::function<void(std::string_view fragment)>;
    // Hands the records not yet read to apply, when the journal extends file. False when
    // records already read are gone (the journal was replaced): the caller starts again from
    // the file and Forget.
    bool CatchUp(const FileStamp& file, const Apply& apply);
    void Forget();

    // Whether the journal read extends the file, and how many of its bytes are records.
    bool applies() const { return applies_; }
    uint64_t size() const { return end_; }
    // Bytes after the last record that are no record: a write cut short.
    bool torn() const { return torn_; }

    // Replaces the journal by an empty one that extends file.
    void Start(const FileStamp& file);
    // Adds a record of fragment (REGEDIT4 lines without the REGEDIT4 line); it is on the
    // disk when this returns. Throws machine::Error(Io).
    void Append(std::string_view fragment);

  private:
    void ReadAll(const FileStamp& file, const Apply& apply);
    void ReadFrom(const std::string& text, size_t from, const Apply& apply);
    std::string path_;
    int fd_ = -1; // the journal read, to read on where it was left
    FileStamp stamp_;
    bool applies_ = false, torn_ = false;
    uint64_t end_ = 0;
};

} // namespace machine
