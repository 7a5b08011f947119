// The inside of machine::FileSystem, shared by files.cpp and fileops.cpp.
#pragma once

#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "attributes.h"
#include "dates.h"
#include "machine/files.h"

namespace machine {

// The stand-in's current folder, against which relative paths are read.
constexpr const char* kCurrentFolder = "C:\\WINDOWS";

struct HostStat {
    bool ok = false, isDir = false, hasBirth = false;
    unsigned mode = 0;
    uint64_t size = 0, ino = 0;
    timespec birth{}, modified{}, accessed{};
    static HostStat Of(const std::string& host);
};

double OleDate(const timespec& t);

struct Located {
    std::string host; // path on the host
    std::string rel;  // the same relative to the drive's root ("" for the root)
    std::string win;  // full Windows path, stored case where it exists
    std::string name; // last part (stored name when it exists)
    bool exists = false, isDir = false, parentExists = false;
    unsigned mode = 0;
};

// An entry of a host folder, by its stored name.
struct FolderEntry {
    std::string disk;
    HostStat st;
};

// The short names of a host folder's entries, from one reading of the folder.
struct ShortTable {
    std::unordered_map<std::string, std::string> byDisk;  // stored name -> short name
    std::unordered_map<std::string, std::string> byShort; // short name -> the first stored name
    std::string Of(const std::string& disk) const;
};

// What tells whether a host folder changed: a new, removed or renamed entry moves its times.
struct FolderStamp {
    bool ok = false;
    uint64_t dev = 0, ino = 0;
    int64_t mtimeNs = 0, ctimeNs = 0;
    static FolderStamp Of(const std::string& dirHost);
    bool operator==(const FolderStamp& o) const {
        return ok == o.ok && dev == o.dev && ino == o.ino && mtimeNs == o.mtimeNs &&
               ctimeNs == o.ctimeNs;
    }
};

struct FileSystem::Impl {
    std::string root, rootReal;
    std::unique_ptr<AttributeStore> store;
    std::unique_ptr<Attributes> attrs;
    std::unique_ptr<DateStore> dates;
    const Clock* clock = nullptr;
    std::string iniFile; // machine.ini, with the drive's size and free space

    // Short names are made for a whole folder at once and kept while the folder stays as it
    // was (see KeepShortNames).
    struct KeptTable {
        FolderStamp stamp;
        std::shared_ptr<const ShortTable> table;
    };
    mutable std::mutex keptMu;
    mutable std::unordered_map<std::string, KeptTable> kept;

    Located Locate(std::string_view path, bool wildLast = false) const;
    // The stored name of the entry of host folder dir called name (without regard to case,
    // or by its short name); "" when there is none.
    std::string FindChild(const std::string& dir, const std::string& name) const;
    // Throws Error(PermissionDenied) unless host (a link) leads to a place inside the drive.
    void CheckInside(const std::string& host) const;
    // Opens a file of the drive (flags as for open(2)): never blocking, never following a
    // link that leads out, and only when what was opened is a regular file; one opened for
    // writing must have no other name, which could lie outside the drive. -1 when refused.
    int OpenFile(const Located& at, int flags) const;
    FileInfo Info(const Located& at) const;
    FileInfo Info(const Located& at, const HostStat& hs) const;
    uint32_t AttributesOf(const Located& at) const;
    void Space(double& total, double& free) const;
    // What a set clock gives an entry just made (made) or written: the dates of now; a copy
    // keeps its modification date.
    void Stamp(const std::string& host, bool made, bool keepModified = false) const;
    // A host folder's entries in the order they were made, as FAT keeps them (by name within
    // one tick of the host's clock); false when the folder cannot be read.
    static bool ReadFolder(const std::string& dirHost, std::vector<FolderEntry>& out);
    std::shared_ptr<const ShortTable> ShortNamesIn(const std::string& dirHost) const;
    // The table kept for a folder that still has that stamp; nullptr when there is none.
    std::shared_ptr<const ShortTable> Kept(const std::string& dirHost,
                                           const FolderStamp& stamp) const;
    // The table made from entries, read after stamp was taken at time readAt.
    std::shared_ptr<const ShortTable> KeepShortNames(const std::string& dirHost,
                                                     const FolderStamp& stamp, int64_t readAt,
                                                     const std::vector<FolderEntry>& entries) const;
};

} // namespace machine
