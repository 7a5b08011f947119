// machine::FileSystem: the machine's drives. Drive C: is a folder of the host; Windows paths
// are mapped into it with names found without regard to case, and nothing outside it is ever
// read or written. Drive A: is a removable drive without a disk, D: a CD-ROM drive without one.
// Text is code page 1252.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace machine {

class Clock;

enum Attribute : uint32_t {
    kNormal = 0,
    kReadOnly = 1,
    kHidden = 2,
    kSystem = 4,
    kVolume = 8,
    kDirectory = 16,
    kArchive = 32,
};

struct FileInfo {
    std::string name;      // as stored
    std::string path;      // full Windows path with the stored case: "C:\WINDOWS\Web\Folder.htt"
    std::string shortName; // the 8.3 name, given by List (ShortName gives it for one path)
    bool isFolder = false;
    bool isLink = false; // a host symbolic link (leading inside the drive)
    uint32_t attributes = 0;
    uint64_t size = 0;
    // OLE automation dates in local time.
    double created = 0, modified = 0, accessed = 0;
};

struct DriveInfo {
    char letter = 'C';
    int type = 2; // 1 removable, 2 fixed, 4 CD-ROM, as the scripting objects number them
    bool ready = true;
    std::string fileSystem, volumeName;
    uint32_t serial = 0;
    double totalBytes = 0, freeBytes = 0;
};

class FileSystem {
  public:
    // driveC: the host folder of drive C:; store: the machine's file for what the host
    // cannot keep (and its lock file); useXattrs false keeps everything in the store.
    FileSystem(const std::string& driveC, const std::string& storeFile,
               const std::string& storeLock, bool useXattrs = true);
    ~FileSystem();

    // Failures throw machine::Error with the number the scripting objects raise: 52 bad
    // name, 53 file not found, 58 already exists, 70 permission denied (read-only, or a
    // link out of the machine), 71 disk not ready, 76 path not found (also a path above a
    // drive's root or of 260 characters or more).

    // The full path, with the stored case of the parts that exist.
    std::string FullPath(std::string_view path) const;
    std::optional<FileInfo> Stat(std::string_view path) const;
    bool FileExists(std::string_view path) const;
    bool FolderExists(std::string_view path) const;
    // A folder's entries (files and folders) in the order they were made, as FAT lists them,
    // with their short names.
    std::vector<FileInfo> List(std::string_view folder) const;

    void SetAttributes(std::string_view path, uint32_t attributes);
    // The 8.3 name as Windows ME's FAT32 gives it ("PROGRA~1", "CALYRA~1.HTM"), and the
    // whole path in short names.
    std::string ShortName(std::string_view path) const;
    std::string ShortPath(std::string_view path) const;
    // The short names of all entries of a folder, in the order of List.
    std::vector<std::string> ShortNames(std::string_view folder) const;

    // Windows' rules: copying keeps the attributes and the modification date; a read-only
    // target refuses (70); an existing target without overwrite refuses (58).
    void CopyFile(std::string_view from, std::string_view to, bool overwrite);
    void MoveFile(std::string_view from, std::string_view to); // file or folder; 58 if taken
    void DeleteFile(std::string_view path, bool force);        // 70 if read-only
    void CreateFolder(std::string_view path);                  // 58 if it exists
    void DeleteFolder(std::string_view path, bool force);      // with its contents
    void CopyFolder(std::string_view from, std::string_view to, bool overwrite);

    std::string ReadFile(std::string_view path) const;
    // Up to size bytes from offset (fewer at the end of the file).
    std::string ReadPart(std::string_view path, uint64_t offset, size_t size) const;
    // Creates or replaces (or appends to) a file; 70 if it is read-only. New files get the
    // archive attribute.
    void WriteFile(std::string_view path, std::string_view data, bool append = false);

    // The machine's clock: while it is set, files and folders made or written take their
    // dates from it. Creation dates are kept beside the store, in dates.txt.
    void SetClock(const Clock* clock);
    enum class Date { Created, Modified, Accessed };
    // Gives an existing file or folder a date; 53 or 76 when it is missing.
    void SetDate(std::string_view path, Date which, double oleDate);

    // Drive C:'s size and free space come from machine.ini (a disk of Windows ME's day unless
    // set); the free space changes as files are written and deleted.
    void SetIniFile(const std::string& iniFile);
    void SetDriveSpace(double totalBytes, double freeBytes);

    // 'A', 'C' and the CD-ROM drive 'D'; nullopt for other letters.
    std::optional<DriveInfo> Drive(char letter) const;
    // Where a path lies on the host (for the folder view host's own reading).
    std::string HostPath(std::string_view path) const;
    const std::string& driveRoot() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

} // namespace machine
