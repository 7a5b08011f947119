// The line reader.
#include "text/lines.h"

namespace text {

bool Lines::Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    size_t e = text_.find_first_of("\r\n", pos_);
    if (e == std::string_view::npos) e = text_.size();
    line = text_.substr(pos_, e - pos_);
    pos_ = e;
    if (pos_ < text_.size() && text_[pos_++] == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
        ++pos_;
    ++number;
    return true;
}

} // namespace text
