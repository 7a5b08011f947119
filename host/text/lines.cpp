// The line reader.
#include "text/lines.h"

namespace text {

bool Lines::Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    size_t e = pos_;
    while (e < text_.size() && text_[e] != '\n' && text_[e] != '\r') ++e;
    line = text_.substr(pos_, e - pos_);
    pos_ = e;
    if (pos_ < text_.size() && text_[pos_++] == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
        ++pos_;
    ++number;
    return true;
}

} // namespace text
