#include "info/disk_name.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace d88info {

namespace {

bool IsLeadByte(std::uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }
bool IsTrailByte(std::uint8_t byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC); }
bool IsHalfWidthKatakana(std::uint8_t byte) { return byte >= 0xA1 && byte <= 0xDF; }
bool StandsAsItIs(std::uint8_t byte) {
  return (byte >= 0x20 && byte <= 0x7E && byte != '\\' && byte != '"') || IsHalfWidthKatakana(byte);
}

void AppendEscape(std::string& text, std::uint8_t byte) {
  std::array<char, 5> escape{};
  std::snprintf(escape.data(), escape.size(), "\\x%02X", byte);
  text += escape.data();
}

}  // namespace

std::string EscapeName(const char* name) {
  std::string text;
  for (const char* p = name; *p != '\0'; ++p) {
    const auto byte = static_cast<std::uint8_t>(*p);
    const auto next = static_cast<std::uint8_t>(p[1]);  // 0 at the end: never a trail byte
    if (IsLeadByte(byte) && IsTrailByte(next)) {
      // A trail byte may be 0x5C or 0x7C: inside a pair it is no backslash.
      text += p[0];
      text += p[1];
      ++p;
    } else if (StandsAsItIs(byte)) {
      text += static_cast<char>(byte);
    } else {
      AppendEscape(text, byte);
    }
  }
  return text;
}

}  // namespace d88info
