// Fields of other formats' headers, read from a span at an offset: little-
// endian numbers of fixed widths and marks of fixed text. The caller keeps
// `at` plus the width inside the span (a span's subspan checks it in debug
// builds).
#ifndef D88_FILE_FIELDS_H
#define D88_FILE_FIELDS_H

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "d88/d88_format.h"

namespace d88::fields {

inline std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return ReadLe16(bytes.subspan(at).first<2>());
}
inline std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return ReadLe32(bytes.subspan(at).first<4>());
}
inline std::uint64_t Le64(std::span<const std::uint8_t> bytes, std::size_t at) {
  return Le32(bytes, at) | (static_cast<std::uint64_t>(Le32(bytes, at + 4)) << 32);
}

// Whether `bytes` hold `text` at `at` (false where they end before it).
inline bool Holds(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
  return bytes.size() >= at + text.size() &&
         std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace d88::fields

#endif  // D88_FILE_FIELDS_H
