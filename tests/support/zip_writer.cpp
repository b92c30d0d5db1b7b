/*
 * Builds a ZIP archive in memory with its members stored uncompressed. Each member's local header
 * and data are written first, and their offsets are remembered for the directory that follows; the
 * end record then says where that directory lies. Numbers are written with the lowest byte first.
 */
#include "tests/support/zip_writer.h"

namespace d88test {

namespace {

// Writes 0x031E in two bytes as 1E 03. Higher bytes are dropped, so a value must fit the width
// given.
void AppendLe(std::vector<std::uint8_t>& to, std::uint64_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) to.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

}  // namespace

// Works bit by bit, the lowest bit of each byte first, with the reflected polynomial. No bytes
// give 0, and "123456789" gives 0xCBF43926.
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const std::uint8_t byte : bytes) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool low = ((crc ^ (byte >> bit)) & 1) != 0;
      crc = (crc >> 1) ^ (low ? 0xEDB88320u : 0u);
    }
  }
  return ~crc;
}

std::vector<std::uint8_t> StoredZip(const std::vector<ZipMember>& members) {
  // What a local header and its directory entry share: the version needed,
  // flags, method, time and date, CRC, sizes, the name's length.
  const auto shared = [](std::vector<std::uint8_t>& to, const ZipMember& member) {
    AppendLe(to, 10, 2);
    AppendLe(to, 0, 2);
    AppendLe(to, 0, 2);
    // Fixed, so that the same members always give the same archive.
    AppendLe(to, 0x5A215A21, 4);
    AppendLe(to, Crc32(member.data), 4);
    // Nothing is compressed, so the compressed and the full size are equal.
    AppendLe(to, member.data.size(), 4);
    AppendLe(to, member.data.size(), 4);
    AppendLe(to, member.name.size(), 2);
  };
  std::vector<std::uint8_t> zip;
  std::vector<std::size_t> locals;
  for (const ZipMember& member : members) {
    locals.push_back(zip.size());
    zip.insert(zip.end(), {'P', 'K', 3, 4});
    shared(zip, member);
    // Only the local header carries the extra field; the directory entry gives its length as 0. A
    // reader must use this length to find the data.
    AppendLe(zip, member.extra.size(), 2);
    zip.insert(zip.end(), member.name.begin(), member.name.end());
    zip.insert(zip.end(), member.extra.begin(), member.extra.end());
    zip.insert(zip.end(), member.data.begin(), member.data.end());
  }
  const std::size_t directory = zip.size();
  for (std::size_t k = 0; k < members.size(); ++k) {
    zip.insert(zip.end(), {'P', 'K', 1, 2});
    AppendLe(zip, 0x031E, 2);  // made by: Unix, 3.0
    shared(zip, members[k]);
    AppendLe(zip, 0, 2);  // extra
    AppendLe(zip, 0, 2);  // comment
    AppendLe(zip, 0, 2);  // its disk
    AppendLe(zip, 0, 2);  // internal attributes
    AppendLe(zip, 0, 4);  // external attributes
    AppendLe(zip, locals[k], 4);
    zip.insert(zip.end(), members[k].name.begin(), members[k].name.end());
  }
  const std::size_t directoryEnd = zip.size();
  zip.insert(zip.end(), {'P', 'K', 5, 6, 0, 0, 0, 0});
  AppendLe(zip, members.size(), 2);
  AppendLe(zip, members.size(), 2);
  // For one member "a" with 3 bytes and no extra, the directory starts at 30 + 1 + 3 = 34 and
  // takes 46 + 1 = 47 bytes.
  AppendLe(zip, directoryEnd - directory, 4);
  AppendLe(zip, directory, 4);
  AppendLe(zip, 0, 2);
  return zip;
}

}  // namespace d88test
