// TextStream: a text file opened by the file system object. Reading takes the file's bytes
// as code page 1252 (the system's ANSI code page), or UTF-16 when asked for Unicode, a piece
// at a time as the script reads on, so that a big file is never held whole; writing goes to
// the file at once, as long as the drive has room for it (else error 61, as a full disk gives).
#include "codepage.h"
#include "objutil.h"

namespace machine::obj {

namespace {

enum { kForReading = 1, kForWriting = 2, kForAppending = 8 };

class TextStream : public WithMembers<TextStream> {
  public:
    TextStream(std::shared_ptr<Machine> m, std::string path, int mode, bool unicode)
        : m_(std::move(m)), path_(std::move(path)), mode_(mode), unicode_(unicode) {}
    std::string TypeName() const override { return "TextStream"; }

    static const MemberTable<TextStream>& Table() {
        static const MemberTable<TextStream> table = {
            {"AtEndOfStream", &TextStream::AtEndOfStream},
            {"AtEndOfLine", &TextStream::AtEndOfLine},
            {"Line", &TextStream::Line},
            {"Column", &TextStream::Column},
            {"Read", &TextStream::Read},
            {"ReadAll", &TextStream::ReadAll},
            {"ReadLine", &TextStream::ReadLine},
            {"Skip", &TextStream::Skip},
            {"SkipLine", &TextStream::SkipLine},
            {"Write", &TextStream::Write},
            {"WriteLine", &TextStream::WriteLine},
            {"WriteBlankLines", &TextStream::WriteBlankLines},
            {"Close", &TextStream::Close},
        };
        return table;
    }

  private:
    // The next characters, as many as the one argument asks for or as the file still holds.
    std::string TakeCount(Args args) {
        NeedArgs(args, 1, 1);
        int32_t n = LongArg(args, 0);
        if (n < 0) Raise(5);
        AtData();
        Fill(static_cast<size_t>(n));
        return Take(std::min(static_cast<size_t>(n), text_.size() - pos_));
    }
    Value AtEndOfStream(Args) { return Value::Bool(Reading() && !Fill(1)); }
    Value AtEndOfLine(Args) {
        Reading();
        return Value::Bool(!Fill(1) || text_[pos_] == '\r' || text_[pos_] == '\n');
    }
    Value Line(Args) { return Value(line_); }
    Value Column(Args) { return Value(column_); }
    Value Read(Args args) { return Value(TakeCount(args)); }
    Value ReadAll(Args) {
        AtData();
        while (!ended_) Fill(text_.size() - pos_ + 1);
        return Value(Take(text_.size() - pos_));
    }
    Value ReadLine(Args) {
        AtData();
        size_t from = pos_, end;
        while ((end = text_.find_first_of("\r\n", from)) == std::string::npos) {
            size_t have = text_.size() - pos_;
            Fill(have + 1);
            if (text_.size() - pos_ == have) break; // the file ended
            from = pos_ + have;
        }
        if (end == std::string::npos) end = text_.size();
        std::string line = Take(end - pos_);
        if (Fill(1) && text_[pos_] == '\r') Take(1);
        if (Fill(1) && text_[pos_] == '\n') Take(1);
        return Value(line);
    }
    Value Skip(Args args) {
        TakeCount(args);
        return Value();
    }
    Value SkipLine(Args) {
        ReadLine(Args());
        return Value();
    }
    Value Write(Args args) {
        NeedArgs(args, 1, 1);
        Put(StrArg(args, 0));
        return Value();
    }
    Value WriteLine(Args args) {
        NeedArgs(args, 0, 1);
        Put(StrArg(args, 0) + "\r\n");
        return Value();
    }
    Value WriteBlankLines(Args args) {
        NeedArgs(args, 1, 1);
        // In pieces, so that a huge count is never held whole.
        const int32_t kPiece = 32768;
        for (int32_t n = LongArg(args, 0); n > 0; n -= kPiece) {
            std::string s;
            for (int32_t i = 0; i < std::min(n, kPiece); ++i) s += "\r\n";
            Put(s);
        }
        return Value();
    }
    Value Close(Args) { return Value(); } // writes went to the file at once

    bool Reading() {
        if (mode_ != kForReading) Raise(54); // Bad file mode
        return true;
    }
    void AtData() {
        Reading();
        if (!Fill(1)) Raise(62); // Input past end of file
    }
    // Reads on until `need` characters are at hand or the file ends; true when at least one is.
    bool Fill(size_t need) {
        const size_t kPiece = 1 << 16; // even: UTF-16 code units stay whole
        while (text_.size() - pos_ < need && !ended_) {
            text_.erase(0, pos_);
            pos_ = 0;
            std::string bytes = Guard([&] { return m_->files().ReadPart(path_, next_, kPiece); });
            if (bytes.empty()) ended_ = true;
            bool first = next_ == 0;
            next_ += bytes.size();
            if (!unicode_) {
                Keep(bytes);
                continue;
            }
            bytes.insert(0, carry_);
            carry_.clear();
            if (first && bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
                bytes.erase(0, 2);
            // A unit split over two pieces, or a high surrogate without its pair, waits.
            size_t keep = bytes.size() % 2;
            if (!ended_ && bytes.size() >= keep + 2) {
                unsigned hi = static_cast<unsigned char>(bytes[bytes.size() - keep - 1]);
                if (hi >= 0xD8 && hi <= 0xDB) keep += 2;
            }
            carry_ = bytes.substr(bytes.size() - keep);
            bytes.resize(bytes.size() - keep);
            Keep(FromUtf16(bytes));
        }
        return pos_ < text_.size();
    }
    // What is read ahead counts as held for the script (vbs::Held): a line without end or
    // ReadAll of a huge file stops at the script's budget.
    void Keep(const std::string& more) {
        size_t need = text_.size() + more.size();
        if (need > text_.capacity()) {
            size_t room = std::max(need, 2 * text_.capacity());
            held_.Set(room);
            text_.reserve(room);
        }
        text_ += more;
    }
    std::string Take(size_t n) {
        std::string s = text_.substr(pos_, n);
        Pass(s);
        pos_ += n;
        return s;
    }
    // Moves Line and Column past s.
    void Pass(const std::string& s) {
        for (char c : s) {
            if (c == '\n')
                ++line_, column_ = 1;
            else
                ++column_;
        }
    }
    void Put(const std::string& s) {
        if (mode_ == kForReading) Raise(54);
        size_t size = unicode_ ? 2 * s.size() : s.size();
        Room(size);
        Guard([&] { m_->files().WriteFile(path_, unicode_ ? ToUtf16(s) : s, true); });
        room_ -= size;
        Pass(s);
    }
    // Raises 61 "Disk full" unless the drive has room for bytes more. The drive is asked only
    // when what it had at the last look has been written.
    void Room(uint64_t bytes) {
        if (bytes <= room_) return;
        auto drive = Guard([&] { return m_->files().Drive(path_.empty() ? 'C' : path_[0]); });
        room_ = drive && drive->ready && drive->freeBytes > 0 ? uint64_t(drive->freeBytes) : 0;
        if (bytes > room_) Raise(61);
    }

    std::shared_ptr<Machine> m_;
    std::string path_;
    int mode_;
    bool unicode_;
    std::string text_; // what has been read and not yet taken, from pos_
    vbs::Held held_;   // text_'s room
    size_t pos_ = 0;
    uint64_t next_ = 0; // where the next piece of the file starts
    std::string carry_; // bytes of a UTF-16 unit that the last piece cut
    bool ended_ = false;
    int32_t line_ = 1, column_ = 1;
    uint64_t room_ = 0; // what the drive can still take, as far as is known
};

} // namespace

std::shared_ptr<vbs::Object> OpenTextStream(std::shared_ptr<Machine> m, const std::string& path,
                                            int iomode, bool create, int format) {
    if (iomode != kForReading && iomode != kForWriting && iomode != kForAppending) Raise(5);
    if (format < -2 || format > 0) Raise(5);
    FileSystem& fs = m->files();
    bool exists = Guard([&] {
        auto f = fs.Stat(path);
        if (f && f->isFolder) throw Error(Err::PermissionDenied, "a folder");
        return f.has_value();
    });
    if (!exists && !create) Raise(53);
    bool unicode = format == -1;
    if (iomode == kForReading) {
        if (!exists) Guard([&] { fs.WriteFile(path, ""); });
        Guard([&] { return fs.ReadPart(path, 0, 1); }); // one that cannot be read fails now
    } else if (iomode == kForWriting || !exists) {
        Guard([&] { fs.WriteFile(path, unicode ? std::string("\xFF\xFE") : std::string()); });
    } else if (unicode && Guard([&] { return fs.Stat(path)->size; }) == 0) {
        Guard([&] { fs.WriteFile(path, std::string("\xFF\xFE")); });
    } else {
        // Appending: a read-only file must refuse now, not at the first write.
        Guard([&] { fs.WriteFile(path, "", true); });
    }
    std::string full = Guard([&] { return fs.FullPath(path); });
    return std::make_shared<TextStream>(std::move(m), full, iomode, unicode);
}

} // namespace machine::obj
