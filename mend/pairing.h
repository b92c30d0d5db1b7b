// Which disks of the dumps are reads of the same disk.
//
// A disk of the set is known by its kind, wherever it lies: the dumps may
// hold the disks in different files and orders (one file of six disks, six
// files of one), and two copies of one kind in one dump are two reads of that
// disk. Any other disk is known by its place among the disks not of the set
// of its dump, which holds only when every dump that has such disks has as
// many; otherwise the dumps cannot be paired, and nothing is mended. A disk
// found in one dump only is taken as it is.
#ifndef D88CUT_MEND_PAIRING_H
#define D88CUT_MEND_PAIRING_H

#include <cstdint>
#include <optional>
#include <vector>

#include "diskset/recognition.h"

namespace d88mend {

// A disk of a dump: the dump's place among the dumps, the disk's index in
// its directory, and its kind.
struct DumpDisk {
  int dump = 0;
  std::int32_t index = 0;
  const diskset::DiskKind* kind = nullptr;
};

// One disk of the mended image and its reads, in the order of the dumps.
struct DiskToMend {
  const diskset::DiskKind* kind = nullptr;  // null for a disk not of the set
  int place = -1;                           // for one not of the set: its place among those
  std::vector<DumpDisk> reads;
};

// Why the dumps cannot be paired: two dumps with different numbers of disks
// not of the set.
struct Mismatch {
  int first = 0;
  int firstCount = 0;
  int other = 0;
  int otherCount = 0;
};

struct Pairing {
  std::vector<DiskToMend> disks;  // in the order of the first dump, then those only in later ones
  std::optional<Mismatch> mismatch;
};

// Pairs the disks of the dumps, `disks[d]` holding those of dump d in its
// order.
Pairing PairDisks(const std::vector<std::vector<DumpDisk>>& disks);

}  // namespace d88mend

#endif  // D88CUT_MEND_PAIRING_H
