// The D88 writer: disks described as plain values, built into their bytes,
// one disk at a time (an image is its disks back to back).
//
//   d88::Disk disk{.name = "DISK 1"};
//   disk.tracks[0] = {d88::Record{.c = 0, .h = 0, .r = 1, .n = 1, .data = boot}};
//   const d88::Bytes bytes = d88::BuildDisk(disk);
//
// A disk is built as the format lays it out: its header with a full table of
// TrackCount entries, then its tracks in index order, each record's header
// followed by its data, every count and size true. Every field a reader
// interprets can also be set to a lie (a record's sectorCount or dataSize, a
// disk's size, any table entry, a shorter table), which is how the tests make
// damaged images in code instead of checking them in; d88mend writes only
// true ones. What the writer cannot write truly it refuses (Unwritable): a
// count or a size that its 16 bits do not hold, a track with records whose
// index has no slot in the table, a disk of 2^31 bytes or more; those are
// never cut to fit. A track with no records has entry 0. The writer prints
// nothing and touches no file.
#ifndef D88_D88_WRITER_H
#define D88_D88_WRITER_H

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "d88/d88_format.h"

namespace d88 {

using Bytes = std::vector<std::uint8_t>;

struct Record {
  std::uint8_t c = 0;
  std::uint8_t h = 0;
  std::uint8_t r = 1;
  std::uint8_t n = 1;
  Bytes data;
  std::optional<std::uint16_t> sectorCount;  // default: the records in its track
  std::optional<std::uint16_t> dataSize;     // default: data.size()
  // What a dump tool says of the sector: bytes 6..8 of its header.
  std::uint8_t density = 0;  // DensityFm: FM
  std::uint8_t deleted = 0;  // non-zero: deleted data
  std::uint8_t status = 0;   // the FDC status (SectorStatus)
};

using Track = std::vector<Record>;

struct Disk {
  std::string name;  // up to DiskNameSize bytes are stored
  std::uint8_t mediaType = 0;
  std::map<int, Track> tracks;                      // by track index; stored in index order
  std::optional<std::uint32_t> size;                // default: the bytes built
  std::map<int, std::uint32_t> trackOffsetEntries;  // overrides of table entries
  std::uint8_t writeProtect = 0;                    // 0x10: protected
  // Slots of the track table written (160 for the header of older tools):
  // the first track then starts right after them, where the last slots of a
  // full table would stand.
  int tableEntries = TrackCount;
};

// What a disk asks that the format cannot hold, where a field is left to
// the writer (a lie set on purpose is written as it is).
class Unwritable : public std::length_error {
 public:
  using std::length_error::length_error;
};

// The disk's bytes; throws Unwritable.
Bytes BuildDisk(const Disk& disk);
Bytes BuildImage(std::span<const Disk> disks);

}  // namespace d88

#endif  // D88_D88_WRITER_H
