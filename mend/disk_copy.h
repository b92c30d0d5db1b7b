// One read of a disk: a disk of one dump as the reader finds it, held in
// memory while it is mended (one disk of each dump at a time).
//
// A track holds the records whose headers start in its room, as d88info
// lists them (d88/track_room.h), each with the data the file holds for it.
#ifndef D88CUT_MEND_DISK_COPY_H
#define D88CUT_MEND_DISK_COPY_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "d88/d88_image.h"
#include "d88/d88_writer.h"
#include "diskset/recognition.h"
#include "mend/pairing.h"

namespace d88mend {

struct DiskCopy {
  std::string name;  // as stored
  std::uint8_t mediaType = 0;
  std::uint8_t writeProtect = 0;
  std::map<int, d88::Track> tracks;  // by track index; records in walk order
  // Tracks a tool stored as unformatted: one record that counts no sectors
  // and holds no data (its count of 0 kept), by track index. They hold no
  // sector, and are not in `tracks`.
  std::map<int, d88::Record> unformatted;
};

// Reads disk `index` of `image`, whose file holds `fileLength` bytes. False
// when the disk cannot be selected or a read of the image failed.
[[nodiscard]] bool ReadDiskCopy(d88::D88Image& image, std::int32_t index, std::uint64_t fileLength, DiskCopy& copy);

// The prints of the sectors of disk `index` (for pairing: pairing.h), read
// as ReadDiskCopy reads them, with no copy kept. False when the disk cannot
// be selected or a read of the image failed.
[[nodiscard]] bool ReadPrints(d88::D88Image& image, std::int32_t index, std::uint64_t fileLength, Prints& prints);

// Whether the dump marks a sector as not read right: a status other than
// normal and deleted data (which is the sector's nature), or data not of
// its size code's size.
bool IsMarked(std::uint8_t status, std::int32_t sizeCode, std::int64_t dataSize);
bool IsMarked(const d88::Record& record);

// Whether disk `index` is a disk of a dump at all: not a disk the directory
// lists again where an earlier one starts (a size of 0), and with a track
// that is read or a size that holds its header (a blank disk), not the zeros
// of padding after the last disk.
bool IsADisk(d88::D88Image& image, std::int32_t index);

// The disk of the set that disk `index` is, by any copy of its boot sector
// that reads whole, an unmarked one first: a disk whose first copy is damaged
// is still known by another. Null for a disk not of the set.
const diskset::DiskKind* KindOf(d88::D88Image& image, std::int32_t index, std::uint64_t fileLength);

// Where a dump cut short ends: the first disk whose size reaches past the
// end of the file, and the track inside whose records the file ends.
struct CutShort {
  std::int32_t disk = 0;
  std::int32_t track = 0;
};
std::optional<CutShort> WhereCutShort(d88::D88Image& image, std::uint64_t fileLength);

// How many sectors of the whole image are marked (IsMarked).
std::int64_t MarkedSectors(d88::D88Image& image, std::uint64_t fileLength);

}  // namespace d88mend

#endif  // D88CUT_MEND_DISK_COPY_H
