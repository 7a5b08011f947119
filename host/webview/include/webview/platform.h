// What the folder view needs of the simulated machine: files, folders, drives and the
// registry. The machine's adapter implements it; MemoryPlatform is a small one of its own.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vbs {
class ObjectFactory;
}

namespace webview {

class HostUI;

enum Attr : uint32_t {
    kReadOnly = 1,
    kHidden = 2,
    kSystem = 4,
    kDirectory = 16,
    kArchive = 32,
};

struct FileEntry {
    std::string name;      // long name
    std::string shortName; // 8.3 name
    uint32_t attributes = 0;
    uint64_t size = 0;
    double modified = 0; // OLE automation dates
    double created = 0;
    bool IsDir() const { return attributes & kDirectory; }
};

struct DriveEntry {
    std::string letter; // "C"
    std::string label;
    std::string kind; // "Local Disk", "3\xBD Inch Floppy", "Compact Disc"
    bool ready = true;
    uint64_t total = 0;
    uint64_t free = 0;
};

class Platform {
  public:
    virtual ~Platform();
    virtual bool ReadFile(const std::string& path, std::string& data) = 0;
    // Up to size bytes of a file from offset (fewer at its end), for files too big to read
    // whole. The default reads the file whole.
    virtual bool ReadPart(const std::string& path, uint64_t offset, size_t size, std::string& data);
    virtual bool Stat(const std::string& path, FileEntry& out) = 0;
    virtual bool List(const std::string& dir, std::vector<FileEntry>& out) = 0;
    // A string (or number as decimal text) value; path "ROOT\key\value", "ROOT\key\" for the
    // default value.
    virtual bool RegRead(const std::string& path, std::string& out) = 0;
    virtual std::vector<DriveEntry> Drives() = 0;
    virtual std::string WindowsDir() { return "C:\\WINDOWS"; }
    // The target of a shortcut file; false when it is none or broken.
    virtual bool ShortcutTarget(const std::string& path, std::string& target);
    // A shortcut's comment (its description), "" when it has none.
    virtual std::string ShortcutComment(const std::string&) { return {}; }
    // The objects that scripts create by name (WScript.Shell ...); their message boxes go to
    // the window's ui.
    virtual void RegisterObjects(vbs::ObjectFactory&, HostUI&) {}
    // A registry value with its type name ("REG_SZ", "REG_DWORD"); false when missing.
    virtual bool RegReadTyped(const std::string& path, std::string& type, std::string& out) {
        type = "REG_SZ";
        return RegRead(path, out);
    }
    // Whether a registry key exists ("HKCU\\Software\\x").
    virtual bool RegKeyExists(const std::string&) { return false; }
    // What pages ran through the machine's objects (Run, RefreshMenu), oldest first.
    virtual std::vector<std::string> Runs() { return {}; }
    // The machine's clock as a local OLE date: scripts read it, files take their dates from
    // it. It follows the wall clock until it is set; a set clock moves as time passes in the
    // window. The default cannot be set.
    virtual double Now();
    virtual bool SetClock(double) { return false; }
    virtual void TimePasses(int64_t) {}

    // Details that a scenario gave an item, by its path and a column's header ("Author",
    // "Comment File"); they stand beside what the file itself holds.
    void SetItemProperty(const std::string& path, const std::string& header,
                         const std::string& value);
    bool ItemProperty(const std::string& path, const std::string& header, std::string& out) const;

  private:
    std::map<std::pair<std::string, std::string>, std::string> itemProperties_;
};

// Path helpers for Windows paths: case ignored, "\" separated.
std::string JoinPath(std::string_view dir, std::string_view name);
std::string ParentPath(std::string_view path); // "" at a drive root
std::string LeafName(std::string_view path);
std::string Extension(std::string_view name);  // without the point, as written
bool IsDriveRoot(std::string_view path);       // "C:\" or "C:"
std::string NormalPath(std::string_view path); // "\" separators, no trailing "\" but "C:\"

// An in-memory machine: enough for unit tests and benchmarks.
class MemoryPlatform : public Platform {
  public:
    void AddDir(const std::string& path, uint32_t attributes = 0, double modified = 36526);
    void AddFile(const std::string& path, std::string data, uint32_t attributes = kArchive,
                 double modified = 36526);
    void SetReg(const std::string& path, std::string value);
    void AddDrive(DriveEntry d) { drives_.push_back(std::move(d)); }
    void SetShortcut(const std::string& path, const std::string& target);

    bool ReadFile(const std::string& path, std::string& data) override;
    bool Stat(const std::string& path, FileEntry& out) override;
    bool List(const std::string& dir, std::vector<FileEntry>& out) override;
    bool RegRead(const std::string& path, std::string& out) override;
    std::vector<DriveEntry> Drives() override { return drives_; }
    bool ShortcutTarget(const std::string& path, std::string& target) override;

  private:
    struct Item {
        FileEntry entry;
        std::string data;
        std::string target;
    };
    std::map<std::string, Item> items_; // by lower-case normal path
    std::map<std::string, std::string> reg_;
    std::vector<DriveEntry> drives_;
};

} // namespace webview
