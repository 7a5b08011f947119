// The inside of machine::FileSystem, shared by files.cpp and fileops.cpp.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "attributes.h"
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

struct FileSystem::Impl {
    std::string root, rootReal;
    std::unique_ptr<AttributeStore> store;
    std::unique_ptr<Attributes> attrs;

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
    uint32_t AttributesOf(const Located& at) const;
    std::string ShortNameOf(const std::string& dirHost, const std::string& diskName) const;
    // (stored name, short name) of every entry of a host folder.
    std::vector<std::pair<std::string, std::string>> ShortNamesIn(const std::string& dirHost) const;
};

} // namespace machine
