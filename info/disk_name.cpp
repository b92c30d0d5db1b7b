#include "info/disk_name.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/text_encoding.h"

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

std::string EscapeName(const char* name, const char* charset) {
  std::string text;
  // A character as it stands, in the charset asked for; an escape where the
  // converter does not take it (a pair that no character has).
  const auto keep = [&](std::string_view character) {
    if (charset == nullptr || std::string_view(charset) == d88os::Cp932 ||
        (character.size() == 1 && character[0] >= 0)) {
      text += character;
      return;
    }
    const std::optional<std::string> utf8 = d88os::ToUtf8(character, d88os::Cp932);
    const std::optional<std::string> converted = !utf8 ? std::nullopt
                                                 : std::string_view(charset) == d88os::Utf8
                                                     ? utf8
                                                     : d88os::FromUtf8(*utf8, charset);
    if (converted) {
      text += *converted;
    } else {
      for (const char byte : character) AppendEscape(text, static_cast<std::uint8_t>(byte));
    }
  };
  for (const char* p = name; *p != '\0'; ++p) {
    const auto byte = static_cast<std::uint8_t>(*p);
    const auto next = static_cast<std::uint8_t>(p[1]);  // 0 at the end: never a trail byte
    if (IsLeadByte(byte) && IsTrailByte(next)) {
      // A trail byte may be 0x5C or 0x7C: inside a pair it is no backslash.
      keep(std::string_view(p, 2));
      ++p;
    } else if (StandsAsItIs(byte)) {
      keep(std::string_view(p, 1));
    } else {
      AppendEscape(text, byte);
    }
  }
  return text;
}

}  // namespace d88info
