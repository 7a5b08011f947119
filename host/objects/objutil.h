// What the scripting objects share: argument helpers, raising errors as the real objects
// raise them, and the file system object's item objects.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "machine/machine.h"
#include "objects/objects.h"
#include "vbs/object.h"
#include "vbs/value.h"

namespace machine::obj {

using vbs::Args;
using vbs::Value;

inline bool Is(std::string_view name, const char* member) {
    return vbs::SameName(name, member);
}
inline bool Given(const Args& a, size_t i) {
    return i < a.size() && !a[i].isMissing();
}
// 450 "Wrong number of arguments or invalid property assignment" outside min..max.
void NeedArgs(const Args& a, size_t min, size_t max);
std::string StrArg(const Args& a, size_t i, const std::string& def = "");
int32_t LongArg(const Args& a, size_t i, int32_t def = 0);
bool BoolArg(const Args& a, size_t i, bool def = false);

[[noreturn]] void Raise(int32_t number, const std::string& description = "",
                        const std::string& source = "");
// A machine::Error as the file system object raises it (53, 70, 76, ...).
[[noreturn]] void Raise(const Error& e);

// Runs f, turning a machine::Error into the script error the real object raises.
template <class F> auto Guard(F f) -> decltype(f()) {
    try {
        return f();
    } catch (const Error& e) {
        Raise(e);
    }
}

// The Type text of a file or folder, from the registry's classes.
std::string TypeOf(Machine& m, const FileInfo& f);

std::shared_ptr<vbs::Object> NewFolder(std::shared_ptr<Machine> m, const std::string& path);
std::shared_ptr<vbs::Object> NewFile(std::shared_ptr<Machine> m, const std::string& path);
std::shared_ptr<vbs::Object> NewDrive(std::shared_ptr<Machine> m, char letter);
std::shared_ptr<vbs::Object> NewDrives(std::shared_ptr<Machine> m);
// iomode 1 read, 2 write, 8 append; format -2 system default, -1 Unicode, 0 ANSI.
std::shared_ptr<vbs::Object> OpenTextStream(std::shared_ptr<Machine> m, const std::string& path,
                                            int iomode, bool create, int format);

} // namespace machine::obj
