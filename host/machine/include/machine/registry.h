// machine::Registry: the machine's registry, kept in a REGEDIT4 text file that several
// processes share. Key and value names are compared without regard to case; HKEY_CLASSES_ROOT
// is a view of HKEY_LOCAL_MACHINE\SOFTWARE\Classes and HKEY_CURRENT_USER one of
// HKEY_USERS\.DEFAULT, as on Windows ME without user profiles. Text is code page 1252.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace machine {

enum RegType : uint32_t {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
    kRegMultiSz = 7,
};

// A value as Windows stores it: its type and its bytes (strings end in a NUL).
struct RegValue {
    uint32_t type = kRegSz;
    std::string data;

    static RegValue String(std::string_view text, uint32_t type = kRegSz);
    static RegValue Dword(uint32_t v);
    // A REG_DWORD's number as text: decimal (down to -2147483648, kept as its two's
    // complement) or 0x hex, up to 4294967295; nothing for any other text.
    static std::optional<uint32_t> DwordOf(std::string_view text);
    static RegValue Binary(std::string_view bytes);
    static RegValue MultiString(const std::vector<std::string>& items);

    std::string AsString() const; // up to the first NUL
    uint32_t AsDword() const;     // the first four bytes, little-endian
    std::vector<std::string> AsMultiString() const;
    bool operator==(const RegValue& o) const { return type == o.type && data == o.data; }
};

class Registry {
  public:
    // file: the REGEDIT4 file; lockFile: the file that serialises writers.
    Registry(std::string file, std::string lockFile);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Key paths start with a root: HKEY_LOCAL_MACHINE or HKLM, HKEY_CURRENT_USER or HKCU,
    // HKEY_CLASSES_ROOT or HKCR, HKEY_USERS or HKU, HKEY_CURRENT_CONFIG or HKCC. An unknown
    // root throws Error(InvalidRoot). name "" is the key's default value.
    std::optional<RegValue> Read(std::string_view key, std::string_view name);
    bool KeyExists(std::string_view key);
    std::vector<std::string> SubKeys(std::string_view key);
    std::vector<std::pair<std::string, RegValue>> Values(std::string_view key);

    // Writes create the missing keys. Each write is one locked read-modify-replace of the
    // file, so writers in other processes are never lost.
    void Write(std::string_view key, std::string_view name, const RegValue& value);
    void CreateKey(std::string_view key);
    bool DeleteValue(std::string_view key, std::string_view name);
    bool DeleteKey(std::string_view key); // with its values and subkeys; false if missing

    // REGEDIT4 text: Import applies a .reg file ([-key] and "name"=- delete) as one write;
    // nothing is applied when the text is bad (Error(BadRegistry) names the line).
    void Import(std::string_view text, const std::string& sourceName = "");
    // The whole registry, or the key given with its subkeys, as REGEDIT4 text.
    std::string Export(std::string_view key = {});

    // Re-reads the file if another process changed it. Throws Error(BadRegistry) when the
    // file is bad; the file is then never written.
    void Refresh();

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

} // namespace machine
