// machine::Error, how the machine reports a failure: a number in the terms of the scripting
// objects (53 file not found, 70 permission denied, ...) and a text.
#pragma once

#include <stdexcept>
#include <string>

namespace machine {

enum class Err : int {
    InvalidArgument = 5,
    BadFileName = 52,
    FileNotFound = 53,
    FileExists = 58,
    PastEnd = 62,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    PathNotFound = 76,
    BadRegistry = 1000,     // the registry file is no valid REGEDIT4 text
    RegistryMissing = 1001, // a registry key or value that does not exist
    InvalidRoot = 1002,     // a registry path whose root is none of the known ones
    Io = 1003,              // the host file system failed
};

class Error : public std::runtime_error {
  public:
    Error(Err c, const std::string& what) : std::runtime_error(what), code(c) {}
    Err code;
};

} // namespace machine
