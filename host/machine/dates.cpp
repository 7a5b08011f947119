// Creation dates kept by the machine, and OLE dates as the host's time.
#include "dates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

#include "fsimpl.h"
#include "machine/clock.h"
#include "machine/error.h"
#include "text/lines.h"

namespace machine {

DateStore::DateStore(std::string file, std::string lockFile)
    : file_(std::move(file)), lockFile_(std::move(lockFile)) {}

void DateStore::Load() {
    FileStamp now = FileStamp::Of(file_);
    if (loaded_ && now == stamp_) return;
    created_.clear();
    std::string text;
    if (now.exists && ReadWholeFile(file_, text)) {
        text::Lines lines(text);
        for (std::string_view line; lines.Next(line);) {
            unsigned long long ino = 0;
            long long sec = 0;
            long nsec = 0;
            double date = 0;
            if (line.empty() || line[0] == '#') continue;
            if (std::sscanf(std::string(line).c_str(), "%llu %lld %ld %lf", &ino, &sec, &nsec,
                            &date) == 4)
                created_[{ino, sec, nsec}] = date;
        }
    }
    stamp_ = now;
    loaded_ = true;
}

void DateStore::Refresh() {
    std::lock_guard<std::mutex> guard(mu_);
    Load();
}

std::optional<double> DateStore::Created(uint64_t ino, const timespec& birth) {
    std::lock_guard<std::mutex> guard(mu_);
    if (!loaded_) Load();
    auto it = created_.find({ino, int64_t(birth.tv_sec), birth.tv_nsec});
    if (it == created_.end()) return std::nullopt;
    return it->second;
}

void DateStore::SetCreated(uint64_t ino, const timespec& birth, double oleDate) {
    std::lock_guard<std::mutex> guard(mu_);
    FileLock lock(lockFile_, true);
    loaded_ = false;
    Load();
    created_[{ino, int64_t(birth.tv_sec), birth.tv_nsec}] = oleDate;
    std::string text = "# creation dates that the drive's file system does not keep\n";
    char buf[96];
    for (auto& [key, date] : created_) {
        std::snprintf(buf, sizeof buf, "%llu %lld %ld %.9f\n",
                      static_cast<unsigned long long>(std::get<0>(key)),
                      static_cast<long long>(std::get<1>(key)), std::get<2>(key), date);
        text += buf;
    }
    ReplaceFile(file_, text);
    stamp_ = FileStamp::Of(file_);
}

timespec HostTime(double oleDate) {
    double wall = (oleDate - 25569.0) * 86400.0;
    double whole = std::floor(wall + 0.0005);
    time_t w = static_cast<time_t>(whole);
    struct tm lt;
    gmtime_r(&w, &lt);
    lt.tm_isdst = -1;
    timespec t{};
    t.tv_sec = mktime(&lt);
    long ms = std::lround((wall - whole) * 1000.0);
    t.tv_nsec = std::max(0L, ms) * 1000000L;
    return t;
}

void FileSystem::SetClock(const Clock* clock) {
    impl_->clock = clock;
}

void FileSystem::Impl::Stamp(const std::string& host, bool made, bool keepModified) const {
    if (!clock || !clock->IsSet()) return;
    // The file system keeps whole seconds.
    double now = std::floor(clock->Now() * 86400.0 + 1e-6) / 86400.0;
    timespec t = HostTime(now);
    timespec times[2] = {t, t};
    if (keepModified) times[1].tv_nsec = UTIME_OMIT;
    ::utimensat(AT_FDCWD, host.c_str(), times, 0);
    if (!made) return;
    HostStat hs = HostStat::Of(host);
    if (hs.ok) dates->SetCreated(hs.ino, hs.birth, now);
}

void FileSystem::SetDate(std::string_view path, Date which, double oleDate) {
    Located at = impl_->Locate(path);
    if (!at.exists)
        throw Error(at.parentExists ? Err::FileNotFound : Err::PathNotFound,
                    at.parentExists ? "File not found" : "Path not found");
    if (which == Date::Created) {
        HostStat hs = HostStat::Of(at.host);
        impl_->dates->SetCreated(hs.ino, hs.birth, oleDate);
        return;
    }
    timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    times[which == Date::Accessed ? 0 : 1] = HostTime(oleDate);
    if (::utimensat(AT_FDCWD, at.host.c_str(), times, 0) != 0)
        throw Error(Err::PermissionDenied, "Permission denied");
}

} // namespace machine
