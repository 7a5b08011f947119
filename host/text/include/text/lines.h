// The line reader of every text the stand-in reads line by line: a line ends at CR LF, LF or
// CR, and the break is not part of it.
#pragma once

#include <string_view>

namespace text {

class Lines {
  public:
    explicit Lines(std::string_view text) : text_(text) {}
    // The next line; false after the last. A break at the very end starts no further line.
    bool Next(std::string_view& line);
    size_t number = 0; // of the line that Next gave last, from 1

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

} // namespace text
