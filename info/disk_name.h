// A disk name as the report shows it. Names are Shift-JIS text (code page
// 932), as the people whose disks these are wrote them, so the report keeps
// what is valid CP932: printable ASCII, half-width katakana (0xA1..0xDF) and
// double-byte characters (a lead byte 0x81..0x9F or 0xE0..0xFC, then a trail
// byte 0x40..0x7E or 0x80..0xFC) stand as they are. Every other byte, and the
// ASCII backslash and quote, becomes a \xNN escape, so the report is valid
// CP932 throughout and a quoted name always ends at its closing quote.
//
//   "Caf\xE9" (0xE9 with no trail byte)   "\x83Q\x81[\x83\x80" -> "ゲーム" as bytes
#ifndef D88CUT_INFO_DISK_NAME_H
#define D88CUT_INFO_DISK_NAME_H

#include <string>

namespace d88info {

// `name`, up to its terminating zero, in the form above. With a `charset`,
// what stands as it is is converted from Shift-JIS to that set (a character
// it lacks as '?'); what is not valid Shift-JIS stays an escape.
std::string EscapeName(const char* name, const char* charset = nullptr);

}  // namespace d88info

#endif  // D88CUT_INFO_DISK_NAME_H
