// ZIP archives for tests, laid out as the format's note gives them: a local
// header and the data of each member, the central directory naming them,
// the end record. Kept apart from the product's checks of the structure, so
// that a fault they share still shows.
#ifndef D88CUT_TESTS_SUPPORT_ZIP_WRITER_H
#define D88CUT_TESTS_SUPPORT_ZIP_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

namespace d88test {

// The CRC-32 of ZIP, 7z, RAR and xz, from its definition (reflected,
// polynomial 0xEDB88320), a bit at a time.
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes);

struct ZipMember {
  std::string name;
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> extra;  // its local header's extra field
};

// A ZIP of members stored as they are (method 0), in order: the first
// member's data starts at 30 + its name's and extra field's lengths.
std::vector<std::uint8_t> StoredZip(const std::vector<ZipMember>& members);
inline std::vector<std::uint8_t> StoredZip(const std::string& name, const std::vector<std::uint8_t>& data,
                                           const std::vector<std::uint8_t>& extra = {}) {
  return StoredZip(std::vector<ZipMember>{{name, data, extra}});
}

}  // namespace d88test

#endif  // D88CUT_TESTS_SUPPORT_ZIP_WRITER_H
