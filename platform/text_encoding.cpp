// What every platform shares: UTF-8 checks and locale names.
#include "platform/text_encoding.h"

#include <algorithm>
#include <cctype>

namespace d88os {

// 0 means empty, malformed or cut short; otherwise the result is 1 to 4 and never more than
// bytes.size().
std::size_t Utf8CharacterLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t point = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    point = lead & 0x07;
  } else {
    return 0;
  }
  // Checked before the loop, which would otherwise read past the end.
  if (length > bytes.size()) return 0;
  for (std::size_t j = 1; j < length; ++j) {
    const auto trail = static_cast<unsigned char>(bytes[j]);
    if ((trail & 0xC0) != 0x80) return 0;
    // Each trail byte adds six bits: E3 81 82 goes from 0x03 to 0xC1 to 0x3042.
    point = (point << 6) | (trail & 0x3F);
  }
  // Overlong forms, surrogates and what lies past Unicode are not UTF-8.
  constexpr std::uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  // Least is indexed by length: C1 81 gives 0x41, below 0x80, and is refused.
  if (point < Least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t k = 0; k < text.size();) {
    const std::size_t length = Utf8CharacterLength(text.substr(k));
    // Without this return a length of 0 would keep k in place forever.
    if (length == 0) return false;
    k += length;
  }
  return true;
}

const char* CharsetOfLocale(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return nullptr;
  std::string_view part = locale.substr(dot + 1);
  // With no '@', find gives npos and the whole part stays.
  part = part.substr(0, part.find('@'));
  std::string folded;
  for (const char c : part) {
    // Case and separators do not count: "UTF-8" and "utf8" both become "utf8".
    if (c != '-' && c != '_') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (folded == "utf8") return Utf8;
  if (folded == "eucjp" || folded == "ujis") return EucJp;
  if (folded == "sjis" || folded == "shiftjis" || folded == "cp932" || folded == "windows31j") return Cp932;
  return nullptr;
}

}  // namespace d88os
