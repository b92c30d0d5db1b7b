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

#include <cstdint>
#include <span>
#include <vector>

#include "diskset/recognition.h"

namespace d88mend {

// A sector's ID as one number: C, H, R, N from the top byte down.
constexpr std::uint32_t PackedId(std::uint8_t c, std::uint8_t h, std::uint8_t r, std::uint8_t n) {
  return static_cast<std::uint32_t>(c) << 24 | static_cast<std::uint32_t>(h) << 16 |
         static_cast<std::uint32_t>(r) << 8 | n;
}

// A copy of a sector as pairing compares it: its track, its ID (PackedId)
// and a hash of its data; 0 for a marked copy.
struct SectorPrint {
  std::uint16_t track = 0;
  std::uint32_t id = 0;
  std::uint32_t hash = 0;
};

// A disk's sectors as pairing compares them: every sector it holds,
// ascending by track and ID, and beside it the hash of its first unmarked
// copy's data, 0 for a sector with none. Two arrays, so that two reads of one
// layout (the same sectors, whatever their marks) compare side by side.
struct Prints {
  std::vector<std::uint64_t> sectors;  // track << 32 | ID
  std::vector<std::uint32_t> hashes;
};

// The prints of a disk's copies, in the order a walk meets them.
Prints PrintsOf(std::span<const SectorPrint> copies);

// A hash of a copy's data that is never 0.
std::uint32_t DataHash(std::span<const std::uint8_t> data);

// A disk of a dump: the dump's place among the dumps, the disk's index in
// its directory, its kind (null when unknown or not of the set), and its
// sectors' prints.
struct DumpDisk {
  int dump = 0;
  std::int32_t index = 0;
  const diskset::DiskKind* kind = nullptr;
  Prints prints;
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
// `oneLayout`: whether the two hold the same sectors (Prints::sectors), so
// that their hashes compare side by side.
Agreement AgreementOf(const DumpDisk& a, const DumpDisk& b, bool oneLayout);

// How a read joined its disk: by content, with its agreement with the
// disk's first read, or (too little to compare) by kind and place.
struct PairedBy {
  bool byContent = false;
  Agreement agreement;
};

// One disk of the mended image and its reads, in the order of the dumps (no
// prints kept), and how each read after the first joined it.
struct DiskToMend {
  const diskset::DiskKind* kind = nullptr;  // null for a disk not of the set
  std::vector<DumpDisk> reads;
  std::vector<PairedBy> paired;  // one for each read; the first's is empty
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
