// The D88 container layout: the constants that place every field the reader
// interprets, and the little-endian helpers that assemble its numbers.
//
// A D88 file is a chain of disk images with no file header and no trailer.
// Each disk starts with a DiskHeader:
//
//   offset  width        field
//   0       16 bytes     disk name (ends at its first zero byte, or fills all 16)
//   16      10 bytes     not interpreted
//   26      1 byte       write protect (0x10: protected), for reports only
//   27      1 byte       media type, passed on unchanged
//   28      4 bytes LE   disk size, header included; also the distance to the
//                        next disk's start
//   32      164 x 4 LE   track offset table: entry t locates track t's first
//                        SectorHeader, counted from the disk's start; 0 = absent
//
// A track is a run of sector records packed back to back. Each record is a
// SectorHeader followed by its data:
//
//   offset  width        field
//   0..3    4 x 1 byte   sector ID: C (cylinder), H (head), R (record), N (size code)
//   4       2 bytes LE   sectorCount, the number of records in this track
//   6       1 byte       density (0x40: FM, single density), for reports only
//   7       1 byte       deleted mark (non-zero: deleted data), for reports only
//   8       1 byte       FDC status of the dump (SectorStatus), for reports only
//   9       5 bytes      not interpreted
//   14      2 bytes LE   dataSize, the number of data bytes that follow
//
// Every number is assembled byte by byte, so host byte order and alignment
// never matter.
#ifndef D88_D88_FORMAT_H
#define D88_D88_FORMAT_H

#include <cstddef>
#include <cstdint>
#include <span>

namespace d88 {

// --- The file -----------------------------------------------------------------
inline constexpr std::int32_t MaxDisks = 64;  // the directory ends after this many

// --- DiskHeader ---------------------------------------------------------------
inline constexpr std::size_t DiskHeaderSize = 688;
inline constexpr std::size_t DiskNameOffset = 0;
inline constexpr std::size_t DiskNameSize = 16;
inline constexpr std::size_t WriteProtectOffset = 26;
inline constexpr std::size_t MediaTypeOffset = 27;
inline constexpr std::size_t DiskSizeOffset = 28;
inline constexpr std::size_t TrackTableOffset = 32;
inline constexpr std::int32_t TrackCount = 164;
inline constexpr std::size_t TrackEntrySize = 4;
static_assert(TrackTableOffset + TrackCount * TrackEntrySize == DiskHeaderSize,
              "the track offset table ends exactly at the end of the disk header");

// --- SectorHeader -------------------------------------------------------------
inline constexpr std::size_t SectorHeaderSize = 16;
inline constexpr std::size_t SectorIdSize = 4;  // C, H, R, N in this order
inline constexpr std::size_t SectorIdOffsetC = 0;
inline constexpr std::size_t SectorIdOffsetH = 1;
inline constexpr std::size_t SectorIdOffsetR = 2;
inline constexpr std::size_t SectorIdOffsetN = 3;
inline constexpr std::size_t SectorCountOffset = 4;
inline constexpr std::size_t SectorDensityOffset = 6;
inline constexpr std::size_t SectorDeletedOffset = 7;
inline constexpr std::size_t SectorStatusOffset = 8;
inline constexpr std::size_t DataSizeOffset = 14;

// What a dump tool wrote of a sector's reading: the FDC status it got. The
// reader reads every sector alike; these are for what the tools say of them.
inline constexpr std::uint8_t DensityFm = 0x40;
namespace SectorStatus {
inline constexpr std::uint8_t Normal = 0x00;
inline constexpr std::uint8_t DeletedData = 0x10;
inline constexpr std::uint8_t IdCrcError = 0xA0;
inline constexpr std::uint8_t DataCrcError = 0xB0;
inline constexpr std::uint8_t NoAddressMark = 0xE0;
inline constexpr std::uint8_t NoDataMark = 0xF0;
}  // namespace SectorStatus

// Whether the dump marks the sector's data as not read right: any status but
// normal and deleted data.
constexpr bool IsDamaged(std::uint8_t status) {
  return status != SectorStatus::Normal && status != SectorStatus::DeletedData;
}

// Whether the dump says a sector holds deleted data, by its status or its
// deleted mark, and does not mark it as read with an error.
constexpr bool HoldsDeletedData(std::uint8_t status, std::uint8_t deleted) {
  return !IsDamaged(status) && (status == SectorStatus::DeletedData || deleted != 0);
}

// The status in words ("a data CRC error"); null for one that has none.
constexpr const char* StatusWords(std::uint8_t status) {
  switch (status) {
    case SectorStatus::DeletedData:
      return "deleted data";
    case SectorStatus::IdCrcError:
      return "an ID CRC error";
    case SectorStatus::DataCrcError:
      return "a data CRC error";
    case SectorStatus::NoAddressMark:
      return "no address mark";
    case SectorStatus::NoDataMark:
      return "no data mark";
    default:
      return nullptr;
  }
}

// --- Size codes ---------------------------------------------------------------
// A sector of size code N nominally holds 128 << N bytes. The largest N whose
// size is still a positive signed 32-bit number is 23.
inline constexpr std::int32_t MaxSizeCode = 23;
constexpr std::int32_t NominalSectorSize(std::int32_t sizeCode) { return 128 << sizeCode; }
// Whether a record's data is of the size its code names; a code outside
// 0..MaxSizeCode names none.
constexpr bool HasNominalSize(std::int32_t sizeCode, std::int64_t dataSize) {
  return sizeCode >= 0 && sizeCode <= MaxSizeCode && dataSize == NominalSectorSize(sizeCode);
}

// b0 + 256 * b1, each byte unsigned: 0..65535, never negative.
constexpr std::uint16_t ReadLe16(std::span<const std::uint8_t, 2> bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// b0 + 2^8 * b1 + 2^16 * b2 + 2^24 * b3, each byte unsigned. Callers that keep
// the value in a signed 32-bit field see a set top bit as a negative number.
constexpr std::uint32_t ReadLe32(std::span<const std::uint8_t, 4> bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace d88

#endif  // D88_D88_FORMAT_H
