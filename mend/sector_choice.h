// Which copy of a sector the mended image holds.
//
// Every copy of one sector on one track is a read of it: from every read of
// the disk, a weak sector stored several times in one read included. A
// record is written unmarked only when a read was sound: a copy the dump does
// not mark (IsMarked: a status of an error, or data not of its size) wins
// over every marked one. Deleted data is the sector's nature, not damage: the
// mended sector keeps the status most unmarked copies have. Where unmarked
// copies differ, the majority of them wins where there is one, else the
// first read's. Where every copy is marked, the output holds a copy as a read
// stored it, never padded, cut or given a status that no read gave it: three
// or more copies of the full size give each byte by their majority, with the
// status most of them have; otherwise the first read's copy is kept as it is
// (so a sector every read stores off-size stays so). A sector missing in some
// read is taken from those that have it. Each choice that is not unanimous,
// and each sector still marked, says so (Choice), for the report.
#ifndef D88CUT_MEND_SECTOR_CHOICE_H
#define D88CUT_MEND_SECTOR_CHOICE_H

#include <span>
#include <vector>

#include "d88/d88_writer.h"

namespace d88mend {

// A copy of a sector and the read it comes from (its place among the disk's
// reads).
struct SectorCopy {
  int read = 0;
  const d88::Record* record = nullptr;
};

enum class Choice {
  Unanimous,      // every copy alike (or only one read of the disk)
  Mended,         // an unmarked copy over marked ones
  StatusDiffers,  // the unmarked copies alike but for deleted data
  Majority,       // the unmarked copies differ; most agree
  Conflict,       // the unmarked copies differ, with no majority: the first
  ByteMajority,   // every copy marked, three or more of the full size: each byte by their majority
  StillMarked,    // every copy marked, otherwise: the first read's, as it is
};

struct ChosenSector {
  d88::Record record;
  Choice choice = Choice::Unanimous;
  int from = -1;   // the read taken; -1 for bytes by majority
  int agree = 0;   // Majority: the copies that agree with it
  int copies = 0;  // of all copies; Majority, Conflict: of the unmarked ones; ByteMajority: of the full ones
  std::vector<const d88::Record*> marked;  // Mended: the marked copies, with `markedIn` their reads
  std::vector<int> markedIn;
  std::vector<int> other;    // Majority, Conflict: the reads whose copy holds other data
  std::vector<int> missing;  // the reads that have no copy of it
};

// Chooses among `copies` (at least one, in the order of the reads, walk
// order within a read), of a disk that has `reads` reads.
ChosenSector ChooseSector(std::span<const SectorCopy> copies, int reads);

}  // namespace d88mend

#endif  // D88CUT_MEND_SECTOR_CHOICE_H
