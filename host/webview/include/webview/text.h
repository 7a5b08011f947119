// Text helpers shared by the folder view host: code page 1252 <-> UTF-8 and case-blind compares.
#pragma once
#include <string>
#include <string_view>

namespace webview {

// The machine's text in the host is code page 1252 (the simulated system's ANSI code page); the
// document tree, gumbo and the output of render speak UTF-8, so these two convert at those
// borders. A character that 1252 lacks becomes "?".
std::string Utf8FromAnsi(std::string_view ansi);
std::string AnsiFromUtf8(std::string_view utf8);

bool EqualNoCase(std::string_view a, std::string_view b);
std::string Lower(std::string_view s);
std::string Upper(std::string_view s);
// ASCII letters only, so that UTF-8 passes unchanged (tag and attribute names of the tree).
std::string LowerAscii(std::string_view s);
std::string UpperAscii(std::string_view s);
std::string Trim(std::string_view s);
// Bytes in base64, as data addresses carry them.
std::string Base64(std::string_view bytes);

} // namespace webview
