// The registry's keys in memory, and the REGEDIT4 text format they are read from and written to.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codepage.h"
#include "machine/registry.h"

namespace machine {

// A key: its subkeys in the order of their names, and its values packed one after another
// in one string, also in name order, so that a registry of 100,000 keys stays small. Names
// are compared without regard to case; a name keeps the spelling it was first given.
class RegKey {
  public:
    std::string name;

    RegKey* Sub(std::string_view name) const; // nullptr when missing
    RegKey* MakeSub(std::string_view name);   // the subkey, made when missing
    bool RemoveSub(std::string_view name);
    // By name; each entry's name is its subkey's own.
    using Subs = std::map<std::string_view, std::unique_ptr<RegKey>, NameLess>;
    const Subs& subs() const { return subs_; }

    std::optional<RegValue> Value(std::string_view name) const;
    void SetValue(std::string_view name, uint32_t type, std::string_view data);
    bool RemoveValue(std::string_view name);
    // f(name, type, data) for each value in name order.
    template <class F> void EachValue(F f) const {
        for (size_t at = 0; at < values_.size();) {
            Packed v = At(at);
            f(v.name, v.type, v.data);
            at = v.next;
        }
    }

  private:
    struct Packed {
        std::string_view name, data;
        uint32_t type;
        size_t next;
    };
    Packed At(size_t at) const;
    // Where the value of that name is, or where it would go; found tells which.
    size_t Seek(std::string_view name, bool& found) const;

    Subs subs_;
    std::string values_; // each: name length, data length, type (4 bytes each), name, data
};

// The stored roots are HKEY_LOCAL_MACHINE and HKEY_USERS; the other roots are views into
// them. Splits "HKCR\txtfile" into the stored root's name and the path below it
// ("SOFTWARE\Classes\txtfile"). False for an unknown root.
bool MapRoot(std::string_view path, std::string& root, std::string& rest);

// Keys below a stored root nest at most this deep, as on Windows; deeper ones are refused.
constexpr int kMaxKeyDepth = 512;
// The number of parts of a path below its root, and whether one holds a line break or NUL.
int KeyDepth(std::string_view rest);
bool HasBadNameChar(std::string_view name);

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
// The same for REGEDIT4 lines without the REGEDIT4 line.
void ParseRegFragment(std::string_view text, const std::string& sourceName,
                      const std::function<void(RegOp&)>& sink);
// The same for a file, read piece by piece so that a big one is never held whole. False when
// it cannot be read.
bool ReadRegFile(const std::string& path, const std::function<void(RegOp&)>& sink);

// Writes key (whose full path is path) and everything below it.
void FormatRegKey(const RegKey& key, const std::string& path, std::string& out);
void FormatRegValue(std::string_view name, uint32_t type, std::string_view data, std::string& out);
// Writes changes as the REGEDIT4 lines that ParseRegFile reads back as the same changes.
void FormatRegOps(const std::vector<RegOp>& ops, std::string& out);

} // namespace machine
