// One disk mended from its reads: every track of any read, each sector once,
// chosen as sector_choice.h says, with what was chosen and why for each
// sector whose choice was not unanimous or which is still marked.
//
// A track's sectors stand in the order the reads agree on (a merge of their
// orders, the earlier read's where they conflict). An ID every read of the
// track holds the same number of times, more than once, is that many sectors,
// mended copy by copy; an ID held a different number of times is one sector
// read several times. A track a read stores as unformatted adds no sector
// where another read holds sectors of it.
#ifndef D88CUT_MEND_MEND_DISK_H
#define D88CUT_MEND_MEND_DISK_H

#include <cstdint>
#include <span>
#include <vector>

#include "d88/d88_writer.h"
#include "mend/disk_copy.h"
#include "mend/pairing.h"
#include "mend/sector_choice.h"

namespace d88mend {

struct SectorNote {
  int track = 0;
  ChosenSector chosen;  // of a choice that is not unanimous, or a sector missing in a read
};

// A copy of a written sector: its read (its place among the disk's reads),
// its status and data size (either may mark it), and whether it is the copy
// written.
struct CopyOf {
  int read = 0;
  std::uint8_t status = 0;
  std::uint32_t size = 0;  // of its data
  bool taken = false;
};

// A sector of the mended disk, in the order the image holds them: what was
// chosen and from which read, and its copies (`copies` of them, from
// `firstCopy` on in MendedDisk::copies).
struct WrittenSector {
  int track = 0;
  std::uint32_t id = 0;  // PackedId
  Choice choice = Choice::Unanimous;
  int from = -1;            // the read taken; -1 for bytes by majority
  std::uint8_t status = 0;  // as written
  std::uint32_t size = 0;   // of its data, as written
  std::size_t firstCopy = 0;
  std::size_t copies = 0;
};

struct MendedDisk {
  d88::Disk disk;              // header fields from the first read
  std::vector<int> takenFrom;  // per read: the sectors taken from its copies
  int sectors = 0;
  int mended = 0;                      // sectors whose unmarked copy was chosen over marked ones (Choice::Mended)
  int stillMarked = 0;                 // the records written marked (IsMarked), each in `notes`
  std::vector<SectorNote> notes;       // in track order, then record order
  std::vector<WrittenSector> written;  // every sector written
  std::vector<CopyOf> copies;          // of every sector written, in its order
};

// Mends a disk from `reads` (at least one), in the order of the dumps. A
// track holds at most d88::MaxWalked records, as a walk takes them. The
// notes point into `reads`, which must outlive them.
MendedDisk MendDisk(std::span<const DiskCopy> reads);

// Whether a mended disk of `size` bytes that starts at `start` of the image
// can be read back as the format is read: its size and its start below 2^31.
// A disk past that would be written but never found again.
constexpr bool WithinTheRange(std::uint64_t start, std::uint64_t size) {
  constexpr std::uint64_t Limit = std::uint64_t{1} << 31;
  return start < Limit && size < Limit;
}

// A dump as the mend reads it: an open image and the length of its file.
struct DumpImage {
  d88::D88Image* image = nullptr;
  std::uint64_t length = 0;
};

// The disks of a dump that are disks (IsADisk), with their kinds and
// prints, as dump number `place`: every disk read once. A failed read ends
// the list; the image's IoError says why.
std::vector<DumpDisk> DisksOf(const DumpImage& dump, int place);

// One disk of the mended image: its reads, held while its notes are, and
// the disk mended from them.
struct MendedFromDumps {
  std::vector<DiskCopy> reads;
  MendedDisk mended;
};

// Reads the disk's reads from `dumps` and mends it. False when a read of a
// dump failed; `failedDump` then names it.
[[nodiscard]] bool MendFromDumps(std::span<const DumpImage> dumps, const DiskToMend& disk, MendedFromDumps& result,
                                 int& failedDump);

}  // namespace d88mend

#endif  // D88CUT_MEND_MEND_DISK_H
