// Code page 1252, the ANSI code page of the simulated Windows ME: the characters of its bytes,
// the conversions between it, UTF-8 and UTF-16, and its case folding and comparison (the upper
// and lower case letters of Latin-1 and 0x8A/0x9A, 0x8C/0x9C, 0x8E/0x9E, 0x9F/0xFF).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// The UTF-16 code unit of a byte; the five bytes that 1252 leaves undefined map to themselves.
char16_t Widen(unsigned char byte);
// The byte of a code point, or -1 where 1252 has no character for it.
int Narrow(uint32_t codePoint);

std::u16string Widen(std::string_view ansi);
// Code units that 1252 lacks become '?'.
std::string Narrow(std::u16string_view utf16);

std::string ToUtf8(std::string_view ansi);
// Characters that 1252 lacks, and bytes that are no UTF-8, become '?'; *ok is false then.
std::string FromUtf8(std::string_view utf8, bool* ok = nullptr);
std::string Utf16ToUtf8(std::u16string_view utf16); // unpaired surrogates become U+FFFD
std::u16string Utf8ToUtf16(std::string_view utf8);  // bytes that are no UTF-8 become U+FFFD

char Upper(char c);
char Lower(char c);
std::string Upper(std::string_view s);
std::string Lower(std::string_view s);
// Equality and order without regard to case, as Windows compares names.
bool SameText(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b); // -1, 0, 1

// The case of UTF-16 code units: Latin-1 and Latin Extended-A, Greek and Cyrillic letters (as
// the platform's case mapping has them; others keep their case).
char16_t Upper(char16_t c);
char16_t Lower(char16_t c);
std::u16string Upper(std::u16string_view s);
std::u16string Lower(std::u16string_view s);
// Order without regard to case: -1, 0, 1.
int CompareText(std::u16string_view a, std::u16string_view b);

} // namespace text
