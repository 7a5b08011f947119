// The size of drive C: and its free space. They are the machine's, not the host disk's:
// machine.ini holds the size, the free space at one moment and what the drive's files took
// then; the free space now is that less what the files have grown by since. A machine that
// was never told has the disk of a Windows ME computer of its day.
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

#include "filelock.h"
#include "fsimpl.h"
#include "machine/error.h"
#include "text/lines.h"

namespace machine {

namespace {

const double kDefaultSize = 8455200768.0; // an 8.4 GB disk
const double kDefaultFree = 5823201280.0;
const uint64_t kCluster = 4096; // FAT32's cluster on a disk of that size

const char* const kSizeKey = "DriveCSize=";
const char* const kFreeKey = "DriveCFree=";
const char* const kFilesKey = "DriveCFiles=";

// Bytes the entries below a host folder take, in whole clusters; folders take one each.
uint64_t Taken(const std::string& dir, int depth = 0) {
    uint64_t sum = 0;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        std::string p = dir + "/" + n;
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            sum += kCluster;
            if (depth < 64) sum += Taken(p, depth + 1);
        } else if (S_ISREG(st.st_mode)) {
            sum += (uint64_t(st.st_size) + kCluster - 1) / kCluster * kCluster;
        }
    }
    ::closedir(d);
    return sum;
}

bool Figure(const std::string& text, const char* key, double& out) {
    size_t at = text.find(std::string("\n") + key);
    if (at == std::string::npos) return false;
    out = std::strtod(text.c_str() + at + 1 + std::string(key).size(), nullptr);
    return true;
}

// machine.ini with the three figures replaced.
std::string WithFigures(const std::string& text, double size, double free, double files) {
    std::string out;
    text::Lines lines(text);
    for (std::string_view line; lines.Next(line);)
        if (line.rfind(kSizeKey, 0) != 0 && line.rfind(kFreeKey, 0) != 0 &&
            line.rfind(kFilesKey, 0) != 0)
            out.append(line) += '\n';
    if (out.empty()) out = "[Machine]\n";
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s%.0f\n%s%.0f\n%s%.0f\n", kSizeKey, size, kFreeKey, free,
                  kFilesKey, files);
    return out + buf;
}

} // namespace

void FileSystem::SetIniFile(const std::string& iniFile) {
    impl_->iniFile = iniFile;
}

void FileSystem::SetDriveSpace(double totalBytes, double freeBytes) {
    if (impl_->iniFile.empty()) return;
    FileLock lock(impl_->iniFile + ".lock", true);
    std::string text;
    ReadWholeFile(impl_->iniFile, text);
    ReplaceFile(impl_->iniFile,
                WithFigures(text, totalBytes, freeBytes, double(Taken(impl_->root))));
}

void FileSystem::Impl::Space(double& total, double& free) const {
    std::string text;
    if (!iniFile.empty()) ReadWholeFile(iniFile, text);
    text = "\n" + text;
    double files = double(Taken(root)), then = 0;
    total = kDefaultSize;
    free = kDefaultFree;
    Figure(text, kSizeKey, total);
    Figure(text, kFreeKey, free);
    if (!Figure(text, kFilesKey, then)) {
        // The first look at the drive is the moment its free space was taken.
        then = files;
        if (!iniFile.empty()) {
            try {
                FileLock lock(iniFile + ".lock", true);
                // Read again under the lock: another process may have written it meanwhile.
                std::string now;
                ReadWholeFile(iniFile, now);
                double taken = 0;
                if (!Figure("\n" + now, kFilesKey, taken))
                    ReplaceFile(iniFile, WithFigures(now, total, free, files));
            } catch (const Error&) {
            }
        }
    }
    free -= files - then;
    if (free < 0) free = 0;
    if (free > total) free = total;
}

} // namespace machine
