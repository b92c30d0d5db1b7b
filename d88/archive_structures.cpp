#include "d88/archive_structures.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <vector>

#include "d88/d88_format.h"
#include "d88/file_fields.h"

namespace d88::archive {

namespace {

using fields::Holds;
using fields::Le16;
using fields::Le32;
using fields::Le64;

// Whether `size` bytes from `at` lie inside a file of `length` bytes, with
// no sum that can wrap (the sizes come from the file).
bool Inside(std::uint64_t at, std::uint64_t size, std::uint64_t length) { return at <= length && size <= length - at; }

// All of `into` from file position `at`, or false.
bool ReadAt(D88Image& image, std::uint64_t at, std::span<std::uint8_t> into) {
  return at <= static_cast<std::uint64_t>(INT64_MAX) &&
         image.ReadBytes(static_cast<std::int64_t>(at), into) == into.size();
}

// `size` bytes from `at`, or nothing when the file does not hold them; for
// headers, whose sizes the format bounds.
std::vector<std::uint8_t> BytesAt(D88Image& image, std::uint64_t at, std::uint64_t size, std::uint64_t length) {
  if (!Inside(at, size, length)) return {};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!ReadAt(image, at, bytes)) return {};
  return bytes;
}

// The CRC-32 of `size` bytes from `at`, read a block at a time.
bool Crc32Of(D88Image& image, std::uint64_t at, std::uint64_t size, std::uint32_t& crc) {
  std::array<std::uint8_t, 1 << 16> block{};
  crc = 0;
  while (size > 0) {
    const auto part =
        std::span<std::uint8_t>(block).first(static_cast<std::size_t>(std::min<std::uint64_t>(size, block.size())));
    if (!ReadAt(image, at, part)) return false;
    crc = Crc32(part, crc);
    at += part.size();
    size -= part.size();
  }
  return true;
}

// LZH's CRC-16 (reflected, polynomial 0xA001, from 0).
std::uint16_t Crc16(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0;
  for (const std::uint8_t byte : bytes) {
    crc = static_cast<std::uint16_t>(crc ^ byte);
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<std::uint16_t>((crc >> 1) ^ (0xA001 & (0u - (crc & 1))));
  }
  return crc;
}

// RAR 5's variable-length number: seven bits a byte, the high bit for more.
// False when it does not end within `bytes` or ten bytes.
bool ReadVint(std::span<const std::uint8_t> bytes, std::size_t& at, std::uint64_t& value) {
  value = 0;
  for (int shift = 0; shift < 70 && at < bytes.size(); shift += 7) {
    const std::uint8_t byte = bytes[at++];
    value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

// --- ZIP ---------------------------------------------------------------------

constexpr std::uint64_t ZipEndRecord = 22;
constexpr std::uint64_t ZipMostComment = 65535;
constexpr std::uint64_t ZipLocalHeader = 30;
constexpr std::uint64_t ZipDirectoryEntry = 46;
constexpr std::uint32_t ZipWide32 = 0xFFFFFFFF;  // "see the ZIP64 field"
constexpr std::uint16_t ZipWide16 = 0xFFFF;

bool KnownZipMethod(std::uint16_t method) {
  constexpr std::uint16_t Methods[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 14, 18, 19, 93, 94, 95, 96, 97, 98, 99};
  return std::find(std::begin(Methods), std::end(Methods), method) != std::end(Methods);
}

// The first member's local header, as the file starts: a method a ZIP
// knows, a version that is one, a name.
bool ZipStartHolds(std::span<const std::uint8_t> head, std::uint64_t fileLength) {
  if (head.size() < ZipLocalHeader || !KnownZipMethod(Le16(head, 8))) return false;
  if (Le16(head, 4) > 100 || Le16(head, 26) == 0) return false;  // the version needed; the name's length
  return ZipLocalHeader + Le16(head, 26) + Le16(head, 28) <= fileLength;
}

// Where the central directory is and how many entries it has, as the end
// record (or its ZIP64 form) says; its end must be where that record starts.
struct ZipDirectory {
  std::uint64_t entries = 0;
  std::uint64_t at = 0;
  std::uint64_t size = 0;
  std::uint64_t end = 0;  // where the end record (or the ZIP64 one) starts
};

bool ZipDirectoryOf(D88Image& image, std::span<const std::uint8_t> record, std::uint64_t recordAt,
                    std::uint64_t fileLength, ZipDirectory& directory) {
  directory = {Le16(record, 10), Le32(record, 16), Le32(record, 12), recordAt};
  // A ZIP64 locator right before the end record names the record that
  // holds the true values (a tool writing to a pipe adds them whether the
  // end record needs them or not).
  constexpr std::uint64_t Locator = 20, Record = 56;
  const std::vector<std::uint8_t> locator =
      recordAt >= Locator ? BytesAt(image, recordAt - Locator, Locator, fileLength) : std::vector<std::uint8_t>{};
  if (locator.empty() || !Holds(locator, 0, std::string_view("PK\x06\x07", 4))) {
    const bool wide = Le16(record, 4) == ZipWide16 || Le16(record, 6) == ZipWide16 || Le16(record, 8) == ZipWide16 ||
                      Le16(record, 10) == ZipWide16 || Le32(record, 12) == ZipWide32 || Le32(record, 16) == ZipWide32;
    return !wide && Le16(record, 4) == 0 && Le16(record, 6) == 0 && Le16(record, 8) == Le16(record, 10);
  }
  const std::uint64_t wideAt = Le64(locator, 8);
  if (wideAt > recordAt - Locator) return false;
  const std::vector<std::uint8_t> wideRecord = BytesAt(image, wideAt, Record, fileLength);
  if (wideRecord.empty() || !Holds(wideRecord, 0, std::string_view("PK\x06\x06", 4))) return false;
  if (Le32(wideRecord, 16) != 0 || Le32(wideRecord, 20) != 0 || Le64(wideRecord, 24) != Le64(wideRecord, 32)) {
    return false;  // a part of an archive split over several files
  }
  directory = {Le64(wideRecord, 32), Le64(wideRecord, 48), Le64(wideRecord, 40), wideAt};
  return true;
}

// The sizes a directory entry defers to its ZIP64 extra field, in the
// field's order (size, compressed size, local header's offset).
bool ReadZip64Fields(std::span<const std::uint8_t> extra, std::uint64_t& size, std::uint64_t& compressed,
                     std::uint64_t& local) {
  for (std::size_t at = 0; at + 4 <= extra.size();) {
    const std::uint16_t tag = Le16(extra, at);
    const std::size_t length = Le16(extra, at + 2);
    if (at + 4 + length > extra.size()) return false;
    if (tag == 0x0001) {
      std::size_t field = at + 4;
      for (std::uint64_t* value : {&size, &compressed, &local}) {
        if (*value != ZipWide32) continue;
        if (field + 8 > at + 4 + length) return false;
        *value = Le64(extra, field);
        field += 8;
      }
      return true;
    }
    at += 4 + length;
  }
  return size != ZipWide32 && compressed != ZipWide32 && local != ZipWide32;
}

// Every entry of the central directory, and the local header it names.
bool ZipMembersHold(D88Image& image, const ZipDirectory& directory, std::uint64_t fileLength) {
  if (directory.at > directory.end || directory.size != directory.end - directory.at) return false;
  std::uint64_t at = directory.at;
  std::uint64_t firstLocal = directory.at;
  for (std::uint64_t entry = 0; entry < directory.entries; ++entry) {
    std::array<std::uint8_t, ZipDirectoryEntry> fixed{};
    if (!Inside(at, fixed.size(), directory.end) || !ReadAt(image, at, fixed)) return false;
    if (!Holds(fixed, 0, std::string_view("PK\x01\x02", 4)) || !KnownZipMethod(Le16(fixed, 10))) return false;
    const std::uint64_t names = std::uint64_t{Le16(fixed, 28)} + Le16(fixed, 30) + Le16(fixed, 32);
    if (!Inside(at + fixed.size(), names, directory.end)) return false;
    std::uint64_t size = Le32(fixed, 24), compressed = Le32(fixed, 20), local = Le32(fixed, 42);
    if (size == ZipWide32 || compressed == ZipWide32 || local == ZipWide32) {
      const std::vector<std::uint8_t> extra =
          BytesAt(image, at + fixed.size() + Le16(fixed, 28), Le16(fixed, 30), fileLength);
      if (!ReadZip64Fields(extra, size, compressed, local)) return false;
    }
    at += fixed.size() + names;
    // Its local header, and its data ending before the directory.
    std::array<std::uint8_t, ZipLocalHeader> header{};
    if (!Inside(local, header.size(), directory.at) || !ReadAt(image, local, header)) return false;
    if (!Holds(header, 0, std::string_view("PK\x03\x04", 4))) return false;
    const std::uint64_t dataAt = local + header.size() + Le16(header, 26) + Le16(header, 28);
    if (!Inside(dataAt, compressed, directory.at)) return false;
    firstLocal = std::min(firstLocal, local);
  }
  return at == directory.end && firstLocal == (directory.entries == 0 ? directory.at : 0);
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  crc = ~crc;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
  }
  return ~crc;
}

bool ZipHolds(D88Image& image, std::span<const std::uint8_t> head, std::uint64_t fileLength) {
  if (Holds(head, 0, std::string_view("PK\x03\x04", 4)) && !ZipStartHolds(head, fileLength)) return false;
  if (fileLength < ZipEndRecord) return false;
  const std::uint64_t from =
      fileLength > ZipEndRecord + ZipMostComment ? fileLength - ZipEndRecord - ZipMostComment : 0;
  std::vector<std::uint8_t> tail(static_cast<std::size_t>(fileLength - from));
  if (!ReadAt(image, from, tail)) return false;
  // The end record is the last one whose comment ends the file; a comment
  // may hold the mark itself, so a few candidates are tried, the last
  // first (a few: each walks a directory, and a made-up file could hold
  // thousands).
  constexpr int MostCandidates = 4;
  int candidates = 0;
  for (std::size_t at = tail.size() - ZipEndRecord + 1; at-- > 0 && candidates < MostCandidates;) {
    if (!Holds(tail, at, std::string_view("PK\x05\x06", 4)) || at + ZipEndRecord + Le16(tail, at + 20) != tail.size()) {
      continue;
    }
    ++candidates;
    ZipDirectory directory;
    if (ZipDirectoryOf(image, std::span<const std::uint8_t>(tail).subspan(at, ZipEndRecord), from + at, fileLength,
                       directory) &&
        ZipMembersHold(image, directory, fileLength)) {
      return true;
    }
  }
  return false;
}

// --- LZH ---------------------------------------------------------------------

namespace {

constexpr std::uint64_t LzhMostHeader = 1 << 20;  // level 3's sizes are four bytes; no real header is near this

// The extended headers of levels 2 and 3, from `at` in `header` (the size
// of the first at `at - width`) to its end, each ending with the next one's
// size; the header CRC (of the whole header, its own two bytes 0) where one
// is given.
bool LzhExtensionsHold(std::vector<std::uint8_t> header, std::size_t at, std::size_t width) {
  std::uint64_t size = width == 2 ? Le16(header, at - 2) : Le32(header, at - 4);
  std::size_t crcAt = 0;
  while (size != 0) {
    if (size < 1 + width || at + size > header.size()) return false;
    if (header[at] == 0x00 && size >= 1 + 2 + width) crcAt = at + 1;  // the common header: the header's CRC
    at += static_cast<std::size_t>(size);
    size = width == 2 ? Le16(header, at - 2) : Le32(header, at - 4);
  }
  if (at != header.size()) return false;
  if (crcAt == 0) return true;
  const std::uint16_t stored = Le16(header, crcAt);
  header[crcAt] = header[crcAt + 1] = 0;
  return Crc16(header) == stored;
}

// Level 1's extended headers, from `at` on, the first `size` bytes long,
// each ending with the next one's size, all before `end` (its data's end).
bool Lzh1ExtensionsHold(D88Image& image, std::uint64_t at, std::uint64_t size, std::uint64_t end) {
  while (size != 0) {
    std::array<std::uint8_t, 2> next{};
    if (size < 3 || !Inside(at, size, end) || !ReadAt(image, at + size - 2, next)) return false;
    at += size;
    size = Le16(next, 0);
  }
  return true;
}

bool LzhMethod(std::span<const std::uint8_t> header) {
  return header[2] == '-' && header[3] == 'l' && (header[4] == 'h' || header[4] == 'z') && header[6] == '-';
}

}  // namespace

bool LzhHolds(D88Image& image, std::uint64_t fileLength) {
  std::uint64_t at = 0;
  for (std::uint64_t members = 0;; ++members) {
    std::array<std::uint8_t, 32> fixed{};
    const auto got = image.ReadBytes(static_cast<std::int64_t>(at), fixed);
    if (got >= 1 && fixed[0] == 0) return members > 0 && at + 1 == fileLength;  // the terminating 0
    if (got < 24 || !LzhMethod(fixed)) return false;
    const std::uint64_t packed = Le32(fixed, 7);
    std::uint64_t next = 0;
    switch (fixed[20]) {
      case 0:
      case 1: {
        // The header's size, then the checksum of its bytes.
        const std::vector<std::uint8_t> header = BytesAt(image, at, 2u + fixed[0], fileLength);
        if (header.size() < 22) return false;
        std::uint8_t sum = 0;
        for (std::size_t k = 2; k < header.size(); ++k) sum = static_cast<std::uint8_t>(sum + header[k]);
        if (sum != header[1]) return false;
        // Level 1's size counts its extended headers, which follow the base one.
        next = at + header.size() + packed;
        if (fixed[20] == 1 && !Lzh1ExtensionsHold(image, at + header.size(), Le16(header, header.size() - 2), next)) {
          return false;
        }
        break;
      }
      case 2: {
        const std::vector<std::uint8_t> header = BytesAt(image, at, Le16(fixed, 0), fileLength);
        if (header.size() < 26 || !LzhExtensionsHold(header, 26, 2)) return false;
        next = at + header.size() + packed;
        break;
      }
      case 3: {
        if (Le16(fixed, 0) != 4 || got < 32 || Le32(fixed, 24) > LzhMostHeader) return false;
        const std::vector<std::uint8_t> header = BytesAt(image, at, Le32(fixed, 24), fileLength);
        if (header.size() < 32 || !LzhExtensionsHold(header, 32, 4)) return false;
        next = at + header.size() + packed;
        break;
      }
      default:
        return false;
    }
    if (next >= fileLength) return false;  // the terminating 0 is missing: cut short
    at = next;
  }
}

// --- 7z, xz, bzip2, gzip -----------------------------------------------------

bool SevenZipHolds(D88Image& image, std::span<const std::uint8_t> head, std::uint64_t fileLength) {
  constexpr std::uint64_t StartHeader = 32;
  if (head.size() < StartHeader || head[6] != 0 || Crc32(head.subspan(12, 20)) != Le32(head, 8)) return false;
  const std::uint64_t nextAt = Le64(head, 12), nextSize = Le64(head, 20);
  // The next header ends the file (an empty archive has none).
  if (!Inside(StartHeader, nextAt, fileLength) || nextSize != fileLength - StartHeader - nextAt) return false;
  std::uint32_t crc = 0;
  return Crc32Of(image, StartHeader + nextAt, nextSize, crc) && crc == Le32(head, 28);
}

bool XzHolds(D88Image& image, std::span<const std::uint8_t> head, std::uint64_t fileLength) {
  constexpr std::uint64_t Header = 12, Footer = 12;
  if (head.size() < Header || head[6] != 0 || (head[7] & 0xF0) != 0 || Crc32(head.subspan(6, 2)) != Le32(head, 8)) {
    return false;
  }
  // Stream padding: zero bytes in fours after the stream.
  std::uint64_t end = fileLength;
  std::array<std::uint8_t, 4096> block{};
  while (end >= Header + Footer + 4) {
    // Back from the end in fours, as the padding runs.
    const std::uint64_t from = end - std::min<std::uint64_t>(block.size(), (end - Header - Footer) / 4 * 4);
    const auto part = std::span<std::uint8_t>(block).first(static_cast<std::size_t>(end - from));
    if (!ReadAt(image, from, part)) return false;
    std::size_t kept = part.size();
    while (kept >= 4 && part[kept - 1] == 0 && part[kept - 2] == 0 && part[kept - 3] == 0 && part[kept - 4] == 0) {
      kept -= 4;
    }
    end = from + kept;
    if (kept != 0) break;
  }
  if (end < Header + Footer) return false;
  std::array<std::uint8_t, Footer> footer{};
  if (!ReadAt(image, end - Footer, footer)) return false;
  if (!Holds(footer, 10, "YZ") || footer[8] != 0 || (footer[9] & 0xF0) != 0 ||
      Crc32(std::span<const std::uint8_t>(footer).subspan(4, 6)) != Le32(footer, 0)) {
    return false;
  }
  // The index, which starts with a zero byte, right before the footer.
  const std::uint64_t index = (std::uint64_t{Le32(footer, 4)} + 1) * 4;
  if (index > end - Footer - Header) return false;
  std::array<std::uint8_t, 1> indicator{};
  return ReadAt(image, end - Footer - index, indicator) && indicator[0] == 0;
}

bool Bzip2Holds(D88Image& image, std::span<const std::uint8_t> head, std::uint64_t fileLength) {
  constexpr std::uint64_t BlockMagic = 0x314159265359, EndMagic = 0x177245385090;
  if (head.size() < 10 || head[3] < '1' || head[3] > '9') return false;
  std::uint64_t first = 0;
  for (std::size_t k = 4; k < 10; ++k) first = first << 8 | head[k];
  if (first != BlockMagic && first != EndMagic) return false;
  // The stream ends with the end mark's 48 bits and a CRC's 32, then up to
  // seven bits that fill its last byte.
  constexpr std::uint64_t Tail = 11;
  if (fileLength < 4 + 10) return false;
  std::array<std::uint8_t, Tail> tail{};
  const std::uint64_t from = fileLength >= Tail ? fileLength - Tail : 0;
  const auto bytes = std::span<std::uint8_t>(tail).first(static_cast<std::size_t>(fileLength - from));
  if (!ReadAt(image, from, bytes)) return false;
  const auto bit = [&](std::uint64_t position) { return (bytes[position / 8] >> (7 - position % 8)) & 1u; };
  for (std::uint64_t fill = 0; fill < 8; ++fill) {
    if (bytes.size() * 8 < 80 + fill) break;
    const std::uint64_t start = bytes.size() * 8 - 80 - fill;
    std::uint64_t mark = 0;
    for (std::uint64_t k = 0; k < 48; ++k) mark = mark << 1 | bit(start + k);
    if (mark == EndMagic) return true;
  }
  return false;
}

bool GzipHolds(std::span<const std::uint8_t> head, std::uint64_t fileLength) {
  if (head.size() < 10 || fileLength < 18 || head[2] != 8) return false;  // a header and a trailer; deflate
  const std::uint8_t flags = head[3];
  if ((flags & 0xE0) != 0) return false;  // reserved
  if (head[8] != 0 && head[8] != 2 && head[8] != 4) return false;
  if (head[9] > 13 && head[9] != 255) return false;
  std::size_t at = 10;
  if ((flags & 0x04) != 0) {  // extra field
    if (head.size() < 12) return false;
    at += 2 + Le16(head, 10);
  }
  // A stored name, then a comment: each ends with a zero byte within the head.
  for (const std::uint8_t flag : {std::uint8_t{0x08}, std::uint8_t{0x10}}) {
    if ((flags & flag) == 0) continue;
    while (at < head.size() && head[at] != 0) ++at;
    if (at >= head.size()) return false;
    ++at;
  }
  return at <= fileLength;
}

// --- CAB ---------------------------------------------------------------------

bool CabHolds(D88Image& image, std::span<const std::uint8_t> head, std::uint64_t fileLength) {
  constexpr std::size_t Header = 36, Folder = 8, File = 16;
  if (head.size() < Header || Le32(head, 4) != 0 || Le32(head, 8) != fileLength || head[25] != 1 || head[24] != 3) {
    return false;
  }
  const std::uint32_t filesAt = Le32(head, 16);
  const std::uint16_t folders = Le16(head, 26), files = Le16(head, 28), flags = Le16(head, 30);
  if (files > 0 && folders == 0) return false;
  std::uint64_t at = Header;
  std::uint64_t folderReserve = 0;
  if ((flags & 0x0004) != 0) {  // reserved room in the header, each folder and each data block
    std::array<std::uint8_t, 4> sizes{};
    if (!ReadAt(image, Header, sizes)) return false;
    at += sizes.size() + Le16(sizes, 0);
    folderReserve = sizes[2];
  }
  if ((flags & 0x0003) != 0) return filesAt < fileLength;  // a cabinet of a set: names of the others follow
  for (std::uint16_t folder = 0; folder < folders; ++folder) {
    std::array<std::uint8_t, Folder> entry{};
    if (!Inside(at, entry.size(), fileLength) || !ReadAt(image, at, entry)) return false;
    if (Le32(entry, 0) >= fileLength || (Le16(entry, 6) & 0x000F) > 3) return false;  // its data; its method
    at += entry.size() + folderReserve;
  }
  if (files == 0) return true;
  if (filesAt < at) return false;
  at = filesAt;
  for (std::uint16_t file = 0; file < files; ++file) {
    std::array<std::uint8_t, File + 256> entry{};
    const auto got = image.ReadBytes(static_cast<std::int64_t>(at), entry);
    if (got < File + 1) return false;
    const std::uint16_t folder = Le16(entry, 8);
    if (folder >= folders && folder < 0xFFFD) return false;
    const auto name = std::find(entry.begin() + File, entry.begin() + static_cast<std::ptrdiff_t>(got), 0);
    if (name == entry.begin() + static_cast<std::ptrdiff_t>(got)) return false;
    at += static_cast<std::uint64_t>(name - entry.begin()) + 1;
  }
  return true;
}

// --- RAR ---------------------------------------------------------------------

namespace {

// RAR 4: blocks after the 7-byte marker, each with the low half of a CRC-32
// of its header; a file's (and a sub-block's) data follows its header.
bool Rar4Holds(D88Image& image, std::uint64_t fileLength) {
  std::uint64_t at = 7;
  for (std::uint64_t blocks = 0;; ++blocks) {
    if (at == fileLength) return blocks > 0;  // older archives end without an end block
    std::array<std::uint8_t, 7> fixed{};
    if (!ReadAt(image, at, fixed)) return false;
    const std::uint8_t type = fixed[2];
    const std::uint16_t flags = Le16(fixed, 3), size = Le16(fixed, 5);
    if (size < fixed.size() || (blocks == 0 && type != 0x73)) return false;  // the archive's header first
    const std::vector<std::uint8_t> header = BytesAt(image, at, size, fileLength);
    if (header.empty() || (Crc32(std::span<const std::uint8_t>(header).subspan(2)) & 0xFFFF) != Le16(fixed, 0)) {
      return false;
    }
    std::uint64_t data = 0;
    if ((flags & 0x8000) != 0 || type == 0x74 || type == 0x7A) {
      if (header.size() < 11) return false;
      data = Le32(header, 7);
      if ((type == 0x74 || type == 0x7A) && (flags & 0x0100) != 0) {  // a large file's high half
        if (header.size() < 36) return false;
        data |= static_cast<std::uint64_t>(Le32(header, 32)) << 32;
      }
    }
    if (!Inside(at + size, data, fileLength)) return false;
    if (type == 0x7B) return true;                           // the end block
    if (type == 0x73 && (flags & 0x0080) != 0) return true;  // headers encrypted from here on
    at += size + data;
  }
}

// RAR 5: blocks after the 8-byte marker: a CRC-32 of the header, its size,
// then the header; its data after it.
bool Rar5Holds(D88Image& image, std::uint64_t fileLength) {
  constexpr std::uint64_t MostHeader = 2 << 20;  // the format's own bound
  std::uint64_t at = 8;
  for (std::uint64_t blocks = 0;; ++blocks) {
    std::array<std::uint8_t, 4 + 10> fixed{};  // the CRC, and room for the longest size a number can have
    if (!Inside(at, 5, fileLength)) return false;
    const auto got = image.ReadBytes(static_cast<std::int64_t>(at), fixed);
    std::size_t sizeEnd = 4;
    std::uint64_t size = 0;
    if (!ReadVint(std::span<const std::uint8_t>(fixed).first(got), sizeEnd, size) || size == 0 || size > MostHeader) {
      return false;
    }
    const std::vector<std::uint8_t> header = BytesAt(image, at + 4, sizeEnd - 4 + size, fileLength);
    if (header.empty() || Crc32(header) != Le32(fixed, 0)) return false;
    std::size_t field = sizeEnd - 4;
    std::uint64_t type = 0, flags = 0, extra = 0, data = 0;
    if (!ReadVint(header, field, type) || !ReadVint(header, field, flags)) return false;
    if ((flags & 0x01) != 0 && !ReadVint(header, field, extra)) return false;
    if ((flags & 0x02) != 0 && !ReadVint(header, field, data)) return false;
    if (blocks == 0 && type != 1 && type != 4) return false;  // the archive's header first, or the encryption one
    const std::uint64_t next = at + 4 + header.size();
    if (!Inside(next, data, fileLength)) return false;
    if (type == 4 || type == 5) return true;  // headers encrypted from here on; the end
    at = next + data;
  }
}

}  // namespace

bool RarHolds(D88Image& image, std::span<const std::uint8_t> head, std::uint64_t fileLength) {
  if (Holds(head, 0, std::string_view("Rar!\x1A\x07\x00", 7))) return Rar4Holds(image, fileLength);
  if (Holds(head, 0, std::string_view("Rar!\x1A\x07\x01\x00", 8))) return Rar5Holds(image, fileLength);
  return false;
}

}  // namespace d88::archive
