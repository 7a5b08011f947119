// The registry's keys in memory, and the REGEDIT4 text format they are read from and written to.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codepage.h"
#include "machine/registry.h"

namespace machine {

struct RegKey {
    std::string name;
    std::map<std::string, RegValue, NameLess> values;
    std::map<std::string, std::unique_ptr<RegKey>, NameLess> keys;
};

// The stored roots are HKEY_LOCAL_MACHINE and HKEY_USERS; the other roots are views into
// them. Splits "HKCR\txtfile" into the stored root's name and the path below it
// ("SOFTWARE\Classes\txtfile"). False for an unknown root.
bool MapRoot(std::string_view path, std::string& root, std::string& rest);

// One change that a .reg file asks for. key is the full path as written in the file.
struct RegOp {
    enum Kind { kCreateKey, kDeleteKey, kSetValue, kDeleteValue } kind;
    std::string key;
    std::string name;
    RegValue value;
};

// Parses REGEDIT4 text and hands each change to sink, in order. A bad line throws
// Error(BadRegistry) naming sourceName and the line.
void ParseRegFile(std::string_view text, const std::string& sourceName,
                  const std::function<void(RegOp&)>& sink);

// Writes key (whose full path is path) and everything below it.
void FormatRegKey(const RegKey& key, const std::string& path, std::string& out);
void FormatRegValue(const std::string& name, const RegValue& v, std::string& out);
// Writes changes as the REGEDIT4 lines that ParseRegFile reads back as the same changes.
void FormatRegOps(const std::vector<RegOp>& ops, std::string& out);

} // namespace machine
