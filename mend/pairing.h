// Which disks of the dumps are reads of the same disk: by their kind and
// their content together.
//
// Two disks are reads of one disk when, of the sectors both hold with an
// unmarked copy (at least MinComparable of them), more than half carry the
// same bytes; two disks whose comparable sectors mostly differ are never
// paired (two Data Disks holding different saves are two disks). Kinds bound
// it: disks of two different kinds never pair, a disk whose kind is unknown
// (its boot sector damaged in that dump, or a disk not of the set) pairs by
// content with any. The pairs are taken greedily, the largest agreement
// first, each disk joining at most one disk of each other dump; among equal
// agreements, disks at the same place among their dumps' disks of their kind
// first. Disks that hold too few comparable sectors (blank formatted disks)
// pair by kind and that place. A disk that pairs with none is a disk of one
// read. The disks may lie in different files and orders: one file of six
// disks against six files of one.
#ifndef D88CUT_MEND_PAIRING_H
#define D88CUT_MEND_PAIRING_H

#include <array>
#include <cstdint>
#include <vector>

#include "diskset/recognition.h"

namespace d88mend {

// A sector as pairing compares it: its track, its ID and a hash of the data
// of its first unmarked copy.
struct SectorPrint {
  std::uint16_t track = 0;
  std::array<std::uint8_t, 4> id{};
  std::uint64_t hash = 0;
  auto operator<=>(const SectorPrint&) const = default;
};

// A disk of a dump: the dump's place among the dumps, the disk's index in
// its directory, its kind (null when unknown or not of the set), and its
// sectors' prints, sorted by track and ID, one a sector.
struct DumpDisk {
  int dump = 0;
  std::int32_t index = 0;
  const diskset::DiskKind* kind = nullptr;
  std::vector<SectorPrint> prints;
};

// The fewest sectors two disks must both hold unmarked for their content to
// tell whether they are one disk.
inline constexpr int MinComparable = 16;

// Of the sectors two disks both hold unmarked: how many, and how many carry
// the same bytes.
struct Agreement {
  int comparable = 0;
  int same = 0;
};
Agreement AgreementOf(const DumpDisk& a, const DumpDisk& b);

// One disk of the mended image and its reads, in the order of the dumps (no
// prints kept).
struct DiskToMend {
  const diskset::DiskKind* kind = nullptr;  // null for a disk not of the set
  std::vector<DumpDisk> reads;
};

struct Pairing {
  // In the order of the first dump's disks, then those only in later ones.
  std::vector<DiskToMend> disks;
  // Whether some disk of one dump pairs with a disk of another.
  bool inCommon = false;
};

// Pairs the disks of the dumps, `disks[d]` holding those of dump d in its
// order.
Pairing PairDisks(const std::vector<std::vector<DumpDisk>>& disks);

}  // namespace d88mend

#endif  // D88CUT_MEND_PAIRING_H
