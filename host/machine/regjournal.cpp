// The journal's header, records and their end lines, read on from where it was left.
#include "regjournal.h"

#include <cinttypes>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "machine/error.h"

namespace machine {

namespace {

const std::string_view kEnd = "; end ";
const uint64_t kChunk = 65536;

uint64_t Hash(std::string_view s) { // FNV-1a
    uint64_t h = 14695981039346656037ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

std::string Header(const FileStamp& f) {
    char buf[128];
    snprintf(buf, sizeof buf,
             "REGEDIT4\n; extends %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRId64 "\n\n", f.dev,
             f.ino, f.size, f.mtimeNs);
    return buf;
}

// The length of the whole record at the start of text, or 0.
size_t RecordAt(std::string_view text) {
    // Fragment lines begin with a bracket, a quote, an at sign or blanks: the first line
    // that begins with the end mark closes the record.
    size_t end = 0;
    while (text.compare(end, kEnd.size(), kEnd) != 0) {
        size_t nl = text.find('\n', end);
        if (nl == std::string_view::npos) return 0;
        end = nl + 1;
    }
    size_t nl = text.find('\n', end);
    if (nl == std::string_view::npos) return 0;
    std::string mark(text.substr(end + kEnd.size(), nl - end - kEnd.size()));
    unsigned long long length = 0, hash = 0;
    char extra = 0;
    if (sscanf(mark.c_str(), "%llu %llx%c", &length, &hash, &extra) != 2) return 0;
    if (length != end || hash != Hash(text.substr(0, end))) return 0;
    return nl + 1;
}

std::string ReadOn(int fd, uint64_t from) {
    std::string text;
    char buf[65536];
    for (off_t at = static_cast<off_t>(from);;) {
        ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n <= 0) return text;
        text.append(buf, static_cast<size_t>(n));
        at += n;
    }
}

} // namespace

Journal::~Journal() {
    if (fd_ >= 0) ::close(fd_);
}

void Journal::Forget() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    stamp_ = FileStamp();
    applies_ = torn_ = false;
    end_ = 0;
}

bool Journal::CatchUp(const FileStamp& file, const Apply& apply) {
    FileStamp now = FileStamp::Of(path_);
    bool same = now.exists && now.dev == stamp_.dev && now.ino == stamp_.ino;
    if (!applies_) {
        if (now != stamp_) ReadAll(file, apply);
        return true;
    }
    if (!same || now.size < end_) return false;
    // Records are written over the zeros after the last one: a byte there that is no zero
    // is news.
    char c = 0;
    if (end_ >= now.size || ::pread(fd_, &c, 1, static_cast<off_t>(end_)) != 1 || c == 0) {
        torn_ = false;
        return true;
    }
    ReadFrom(ReadOn(fd_, end_), 0, apply);
    return true;
}

void Journal::ReadAll(const FileStamp& file, const Apply& apply) {
    Forget();
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    stamp_ = FileStamp::Of(fd);
    std::string text = ReadOn(fd, 0), header = Header(file);
    if (!file.exists || text.compare(0, header.size(), header) != 0) {
        ::close(fd);
        return; // a journal of another file
    }
    fd_ = fd;
    applies_ = true;
    end_ = header.size();
    ReadFrom(text, header.size(), apply);
}

void Journal::ReadFrom(const std::string& text, size_t from, const Apply& apply) {
    std::string_view rest(text);
    rest.remove_prefix(from);
    // Whole records one after another read as one fragment: each opens with a key line and
    // its end line reads as a comment.
    size_t whole = 0;
    while (size_t n = RecordAt(rest.substr(whole))) whole += n;
    if (whole) apply(rest.substr(0, whole));
    end_ += whole;
    torn_ = rest.substr(whole).find_first_not_of('\0') != std::string_view::npos;
}

void Journal::Start(const FileStamp& file) {
    std::string header = Header(file);
    uint64_t size = (header.size() / kChunk + 1) * kChunk;
    ReplaceFile(path_, header + std::string(size - header.size(), '\0'));
    Forget();
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw Error(Err::Io, "cannot read " + path_);
    stamp_ = FileStamp::Of(fd_);
    applies_ = true;
    end_ = header.size();
}

void Journal::Append(std::string_view fragment) {
    char mark[64];
    snprintf(mark, sizeof mark, "%.*s%zu %016" PRIx64 "\n", static_cast<int>(kEnd.size()),
             kEnd.data(), fragment.size(), Hash(fragment));
    std::string record = std::string(fragment) + mark;
    WriteFileAt(path_, end_, record, kChunk);
    end_ += record.size();
    stamp_ = FileStamp::Of(fd_);
}

} // namespace machine
