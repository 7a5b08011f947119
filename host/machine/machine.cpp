// Opening a machine folder, and making a fresh one from the built-in default.
#include "machine/machine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "codepage.h"
#include "filelock.h"
#include "text/lines.h"

namespace machine {

namespace {

void MakeDir(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        throw Error(Err::Io, "cannot create " + path + ": " + strerror(errno));
}

std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf)) return path;
    return std::string(buf) + "/" + path;
}

// machine.ini: "DriveC=" and "ExtendedAttributes=" lines under [Machine].
void ReadIni(const std::string& file, std::string& driveC, bool& xattrs) {
    std::string text;
    if (!ReadWholeFile(file, text)) return;
    text::Lines lines(text);
    for (std::string_view line; lines.Next(line);) {
        if (line.rfind("DriveC=", 0) == 0) driveC = line.substr(7);
        if (line == "ExtendedAttributes=no") xattrs = false;
    }
}

// The lines of machine.ini that Open does not write itself (the drive's space).
std::string OtherIniLines(const std::string& file) {
    std::string text, out;
    if (!ReadWholeFile(file, text)) return out;
    text::Lines lines(text);
    for (std::string_view line; lines.Next(line);)
        if (!line.empty() && line[0] != '[' && line.rfind("DriveC=", 0) != 0 &&
            line.rfind("ExtendedAttributes=", 0) != 0)
            out.append(line) += '\n';
    return out;
}

} // namespace

Machine::~Machine() = default;

std::shared_ptr<Machine> Machine::Open(const std::string& folderIn, const MachineOptions& options) {
    std::string folder = Absolute(folderIn);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    MakeDir(folder);
    std::string ini = folder + "/machine.ini";
    std::string regFile = folder + "/registry.reg";

    FileLock lock(folder + "/machine.lock", true);
    std::string driveC = folder + "/drive_c";
    bool xattrs = options.useXattrs;
    ReadIni(ini, driveC, xattrs);
    if (!options.driveC.empty() || !options.useXattrs) {
        if (!options.driveC.empty()) driveC = Absolute(options.driveC);
        std::string text = "[Machine]\nDriveC=" + driveC + "\n";
        if (!xattrs) text += "ExtendedAttributes=no\n";
        FileLock iniLock(ini + ".lock", true); // the drive's figures are written under it too
        ReplaceFile(ini, text + OtherIniLines(ini));
    }
    MakeDir(driveC);

    std::shared_ptr<Machine> m(new Machine());
    m->folder_ = folder;
    m->registry_ = std::make_unique<Registry>(regFile, folder + "/registry.lock");
    m->files_ = std::make_unique<FileSystem>(driveC, folder + "/attributes.txt",
                                             folder + "/attributes.lock", xattrs);
    m->files_->SetClock(&m->clock_);
    m->files_->SetIniFile(ini);
    struct stat st;
    if (::stat(regFile.c_str(), &st) != 0) {
        CreateDefaultDrive(*m->files_);
        m->registry_->Import(DefaultRegistry(), "the built-in registry");
    } else {
        m->registry_->Refresh(); // a bad file is refused here, before anything writes it
    }
    return m;
}

std::string FileTypeText(Machine& m, const FileInfo& f) {
    Registry& r = m.registry();
    if (f.isFolder) {
        auto v = r.Read("HKCR\\Directory", "");
        return v && !v->AsString().empty() ? v->AsString() : "File Folder";
    }
    size_t dot = f.name.rfind('.');
    if (dot == std::string::npos || dot + 1 == f.name.size()) return "File";
    std::string ext = f.name.substr(dot);
    if (auto cls = r.Read("HKCR\\" + ext, ""); cls && !cls->AsString().empty()) {
        if (auto desc = r.Read("HKCR\\" + cls->AsString(), ""); desc && !desc->AsString().empty())
            return desc->AsString();
    }
    return Fold(ext.substr(1)) + " File";
}

} // namespace machine
