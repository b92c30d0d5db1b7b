// Text from one character set into another, through the system's own
// converters (iconv on POSIX, MultiByteToWideChar and WideCharToMultiByte on
// Windows): the messages are written in UTF-8 and go out in the encoding of
// their stream. Also which character set a locale name says.
#ifndef D88CUT_PLATFORM_TEXT_ENCODING_H
#define D88CUT_PLATFORM_TEXT_ENCODING_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace d88os {

// The character sets the programs write: the names iconv knows them by.
inline constexpr char Cp932[] = "CP932";  // Shift-JIS as Windows has it
inline constexpr char Utf8[] = "UTF-8";
inline constexpr char EucJp[] = "EUC-JP";
inline constexpr char WindowsAnsi[] = "ANSI";  // Windows only: the system's ANSI code page

// Whether `text` is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// The length of the well-formed UTF-8 character `bytes` start with (no
// overlong form, no surrogate, nothing past U+10FFFF); 0 for none.
std::size_t Utf8CharacterLength(std::string_view bytes);

// UTF-8 `text` in `charset`, each character the set lacks as '?' (never a
// look-alike). None when `text` is not UTF-8 or the system has no converter
// for `charset`.
std::optional<std::string> FromUtf8(std::string_view text, const char* charset);

// Bytes in `charset` as UTF-8. None when they are not text of that set, or
// the system has no converter for it.
std::optional<std::string> ToUtf8(std::string_view bytes, const char* charset);

// The character set a locale name (LANG's form: "ja_JP.UTF-8",
// "ja_JP.eucJP@euro") says, as one of the names above; null for one with no
// such part or another set (C, POSIX, ISO-8859-1, ...).
const char* CharsetOfLocale(std::string_view locale);

}  // namespace d88os

#endif  // D88CUT_PLATFORM_TEXT_ENCODING_H
