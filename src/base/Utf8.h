#pragma once
// UTF-8 text by code points. Every function tolerates invalid bytes: a byte that does not start a valid
// sequence counts as one code point of its own and is copied through unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qorv {

// Marks a decoded invalid byte; the byte itself is kept by the callers that copy text.
inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;

// Decodes the code point at byte Pos and advances Pos past it (by one byte for an invalid byte).
char32_t Utf8Next(std::string_view s, std::size_t& pos);
void Utf8Append(std::string& out, char32_t cp);

bool Utf8IsValid(std::string_view s);
// S as a user can read it: every byte of an invalid sequence as \xNN.
std::string Utf8ShowInvalidBytes(std::string_view s);
std::size_t Utf8Length(std::string_view s);

// Byte offset of the code point with 0-based index Index; the text's size when Index is past the end.
std::size_t Utf8ByteOffset(std::string_view s, std::size_t index);
// 0-based code-point index of the character that holds byte Offset (the length when Offset is past the end).
std::size_t Utf8CodePointIndex(std::string_view s, std::size_t offset);
// The length of S's longest prefix of at most MaxBytes bytes that ends before a continuation byte, so that a cut
// there splits no UTF-8 sequence.
std::size_t Utf8CutLength(std::string_view s, std::size_t maxBytes);

// Pascal-style editing by 1-based code-point positions; out-of-range arguments are clamped, never an error.
std::string Utf8Copy(std::string_view s, long long start, long long count);
std::string Utf8Delete(std::string_view s, long long start, long long count);
std::string Utf8Insert(std::string_view s, std::string_view insert, long long pos);

// Simple (1:1) case mappings: the length in code points never changes.
std::string Utf8Lower(std::string_view s);
std::string Utf8Upper(std::string_view s);
char32_t Utf8LowerCp(char32_t cp);
// A hash of Utf8Lower(S) and whether Utf8Lower(A) == Utf8Lower(B); ASCII text is not copied for either.
std::uint64_t Utf8LowerHash(std::string_view s);
bool Utf8SameLower(std::string_view a, std::string_view b);
char32_t Utf8UpperCp(char32_t cp);
char32_t Utf8TitleCp(char32_t cp);
bool Utf8IsLetterCp(char32_t cp);
bool Utf8IsUpperCp(char32_t cp);
bool Utf8IsLowerCp(char32_t cp);

// Only A-Z and a-z change.
std::string AsciiLower(std::string_view s);
std::string AsciiUpper(std::string_view s);
char AsciiLowerChar(char c);
char AsciiUpperChar(char c);
bool SameTextAscii(std::string_view a, std::string_view b);

// The byte-order mark of UTF-8, and its length at the start of S (3 or 0).
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
inline std::size_t Utf8BomLength(std::string_view s) { return s.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0; }

}  // namespace qorv
