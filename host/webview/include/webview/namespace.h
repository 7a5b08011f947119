// The shell namespace: Desktop, My Computer, the drives and folders, and zip and cabinet
// files shown as folders, with the details columns that Explorer's folder objects give.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "webview/platform.h"
#include "webview/view.h"

namespace webview {

inline constexpr const char* kMyComputerPath = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";
inline constexpr const char* kDesktopPath = "::{00021400-0000-0000-C000-000000000046}";

struct ShellItem {
    enum class Kind { File, Folder, Drive, MyComputer, Archive, ArchiveFolder, ArchiveFile };
    Kind kind = Kind::File;
    std::string name; // display name
    std::string path; // parse name: "C:\x\a.txt", "C:\a.zip\b.txt", "::{...}"
    std::string type; // type text
    std::string shortName;
    uint64_t size = 0;
    double modified = 0;
    double created = 0;
    uint32_t attributes = 0;
    bool isFileSystem = true;
    bool IsFolder() const { return kind != Kind::File && kind != Kind::ArchiveFile; }
    bool IsLink() const { return type == "Shortcut" || type == "Shortcut to MS-DOS Program"; }
};

struct ShellFolder {
    enum class Kind { Desktop, MyComputer, FileSystem, Archive, Virtual };
    Kind kind = Kind::FileSystem;
    std::string title;
    std::string path;
    std::vector<ShellItem> items; // in the list's order: folders first, then by name
    std::string archive;          // Archive: the zip or cab file
    std::string inner;            // Archive: the folder inside it, "" at its top
};

class Namespace {
  public:
    explicit Namespace(Platform& p) : p_(p) {}
    Platform& platform() { return p_; }

    // Opens a folder by its path. Fails (returns nullptr, error set to the script error
    // number) for a path that is no folder (error 76 path not found) or an archive that cannot
    // be read (error 70, as the shell refuses a corrupt compressed folder).
    std::shared_ptr<ShellFolder> Open(const std::string& path, int* error = nullptr);
    // nullptr at the top (the Desktop): the shell's error 70.
    std::shared_ptr<ShellFolder> Parent(const ShellFolder& f);
    std::shared_ptr<ShellFolder> FolderOf(const ShellItem& item, int* error = nullptr);
    // The item that names a folder in its parent, "Self".
    ShellItem Self(const ShellFolder& f);
    // ParseName: an item of the folder by its file name or display name, case ignored.
    const ShellItem* Find(const ShellFolder& f, const std::string& name) const;

    // GetDetailsOf. item nullptr gives the column's header; column -1 the info tip.
    std::string DetailsOf(const ShellFolder& f, const ShellItem* item, int column);

    // The type text of a file by its extension, as the registry's classes give it.
    std::string TypeOf(const std::string& name);
    FolderClass ClassOf(const ShellFolder& f);
    std::string DisplayName(const ShellFolder& f) const { return f.title; }
    // Whether a path names an existing folder, archive or namespace folder.
    bool IsFolderPath(const std::string& path);
    // A shortcut's target path, "" when it has none.
    std::string LinkTarget(const ShellItem& item);

    // A file-system path spelled as stored ("c:\\data" -> "C:\\Data").
    std::string Canonical(const std::string& path);

  private:
    ShellItem FileItem(const std::string& dir, const FileEntry& e);
    // A file's name as Explorer shows it: without the extension of a shortcut, and of a
    // registered type when the user hides them.
    std::string DisplayNameOf(const std::string& name);
    std::string DriveName(const DriveEntry& d) const;
    bool OpenArchive(const std::string& file, const std::string& inner, ShellFolder& out,
                     int* error);
    Platform& p_;
    std::map<std::string, bool> extHidden_; // extension: hidden, for the folder being opened
    int hideFileExt_ = -1;
    struct {
        std::string path;
        double modified = 0;
        uint64_t size = 0;
        std::map<int, std::string> columns;
    } props_; // the further columns of the item last asked about
};

// "12 KB" as the size column shows a file; "1.99 GB" as the drive texts show space.
std::string SizeColumn(uint64_t bytes);
std::string ByteSizeText(uint64_t bytes);
// "1/31/2000 2:05 PM": the date columns.
std::string DateColumn(double ole);

} // namespace webview
