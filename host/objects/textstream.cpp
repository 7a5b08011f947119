// TextStream: a text file opened by the file system object. Reading takes the file's bytes
// as code page 1252 (the system's ANSI code page), or UTF-16 when asked for Unicode;
// writing goes to the file at once.
#include "codepage.h"
#include "objutil.h"

namespace machine::obj {

namespace {

enum { kForReading = 1, kForWriting = 2, kForAppending = 8 };

class TextStream : public WithMembers<TextStream> {
  public:
    TextStream(std::shared_ptr<Machine> m, std::string path, int mode, bool unicode,
               std::string text)
        : m_(std::move(m)), path_(std::move(path)), mode_(mode), unicode_(unicode),
          text_(std::move(text)) {}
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
    Value AtEndOfStream(Args) { return Value::Bool(Reading() && pos_ >= text_.size()); }
    Value AtEndOfLine(Args) {
        Reading();
        return Value::Bool(pos_ >= text_.size() || text_[pos_] == '\r' || text_[pos_] == '\n');
    }
    Value Line(Args) { return Value(line_); }
    Value Column(Args) { return Value(column_); }
    Value Read(Args args) {
        NeedArgs(args, 1, 1);
        int32_t n = LongArg(args, 0);
        if (n < 0) Raise(5);
        AtData();
        return Value(Take(std::min(static_cast<size_t>(n), text_.size() - pos_)));
    }
    Value ReadAll(Args) {
        AtData();
        return Value(Take(text_.size() - pos_));
    }
    Value ReadLine(Args) {
        AtData();
        size_t end = text_.find_first_of("\r\n", pos_);
        if (end == std::string::npos) end = text_.size();
        std::string line = Take(end - pos_);
        if (pos_ < text_.size() && text_[pos_] == '\r') Take(1);
        if (pos_ < text_.size() && text_[pos_] == '\n') Take(1);
        return Value(line);
    }
    Value Skip(Args args) {
        NeedArgs(args, 1, 1);
        int32_t n = LongArg(args, 0);
        if (n < 0) Raise(5);
        AtData();
        Take(std::min(static_cast<size_t>(n), text_.size() - pos_));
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
        std::string s;
        for (int32_t i = 0; i < LongArg(args, 0); ++i) s += "\r\n";
        Put(s);
        return Value();
    }
    Value Close(Args) { return Value(); } // writes went to the file at once

    bool Reading() {
        if (mode_ != kForReading) Raise(54); // Bad file mode
        return true;
    }
    void AtData() {
        Reading();
        if (pos_ >= text_.size()) Raise(62); // Input past end of file
    }
    std::string Take(size_t n) {
        std::string s = text_.substr(pos_, n);
        for (char c : s) {
            if (c == '\n')
                ++line_, column_ = 1;
            else
                ++column_;
        }
        pos_ += n;
        return s;
    }
    void Put(const std::string& s) {
        if (mode_ == kForReading) Raise(54);
        Guard([&] { m_->files().WriteFile(path_, unicode_ ? ToUtf16(s) : s, true); });
        for (char c : s) {
            if (c == '\n')
                ++line_, column_ = 1;
            else
                ++column_;
        }
    }

    std::shared_ptr<Machine> m_;
    std::string path_;
    int mode_;
    bool unicode_;
    std::string text_;
    size_t pos_ = 0;
    int32_t line_ = 1, column_ = 1;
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
    std::string text;
    if (iomode == kForReading) {
        if (!exists) Guard([&] { fs.WriteFile(path, ""); });
        text = Guard([&] { return fs.ReadFile(path); });
        if (unicode) {
            if (text.size() >= 2 && text[0] == '\xFF' && text[1] == '\xFE') text.erase(0, 2);
            text = FromUtf16(text);
        }
    } else if (iomode == kForWriting || !exists) {
        Guard([&] { fs.WriteFile(path, unicode ? std::string("\xFF\xFE") : std::string()); });
    } else if (unicode && Guard([&] { return fs.Stat(path)->size; }) == 0) {
        Guard([&] { fs.WriteFile(path, std::string("\xFF\xFE")); });
    } else {
        // Appending: a read-only file must refuse now, not at the first write.
        Guard([&] { fs.WriteFile(path, "", true); });
    }
    std::string full = Guard([&] { return fs.FullPath(path); });
    return std::make_shared<TextStream>(std::move(m), full, iomode, unicode, std::move(text));
}

} // namespace machine::obj
