// machine::Machine: a simulated Windows ME machine kept in a folder of the host: its drive C:
// (a sub-folder, or any other folder such as a Wine prefix's drive_c), its registry in
// REGEDIT4 text and what it knows of files that the host cannot keep. A new folder becomes a
// fresh Windows ME from the built-in default on first use.
//
//   <folder>/machine.ini      where drive C: is, when not <folder>/drive_c
//   <folder>/registry.reg     the registry
//   <folder>/registry.reg.journal  its latest changes, until they are folded into it
//   <folder>/attributes.txt   attributes that the drive's file system does not keep
//   <folder>/dates.txt        creation dates that it does not keep
//   <folder>/drive_c/         drive C:
#pragma once

#include <memory>
#include <string>

#include "machine/clock.h"
#include "machine/error.h"
#include "machine/files.h"
#include "machine/registry.h"

namespace machine {

struct MachineOptions {
    std::string driveC;    // host folder of drive C:; remembered in machine.ini when given
    bool useXattrs = true; // false: attributes only in the machine's store
};

class Machine {
  public:
    // Throws machine::Error: BadRegistry when the registry file is no valid REGEDIT4 text
    // (the message names the line; the file is left as it is), Io when the folder is unusable.
    static std::shared_ptr<Machine> Open(const std::string& folder,
                                         const MachineOptions& options = {});
    ~Machine();

    Registry& registry() { return *registry_; }
    FileSystem& files() { return *files_; }
    // The time of day of this run (not kept in the folder); files take their dates from it.
    Clock& clock() { return clock_; }
    const std::string& folder() const { return folder_; }

    // Where Windows ME keeps its folders on this machine.
    static constexpr const char* kWindows = "C:\\WINDOWS";
    static constexpr const char* kSystem = "C:\\WINDOWS\\SYSTEM";
    static constexpr const char* kTemp = "C:\\WINDOWS\\TEMP";
    static constexpr const char* kWeb = "C:\\WINDOWS\\Web";
    static constexpr const char* kProgramFiles = "C:\\Program Files";

  private:
    Machine() = default;
    std::string folder_;
    std::unique_ptr<Registry> registry_;
    std::unique_ptr<FileSystem> files_;
    Clock clock_;
};

// The type text Explorer shows for an entry ("Text Document", "File Folder", "ZZZ File"),
// from the registry's classes: HKCR\.ext names the class, whose default value is the text.
std::string FileTypeText(Machine& m, const FileInfo& entry);

// The built-in default: the registry as REGEDIT4 text, and the folders and files of drive C:.
const char* DefaultRegistry();
void CreateDefaultDrive(FileSystem& files);

} // namespace machine
