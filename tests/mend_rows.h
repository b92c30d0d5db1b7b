// The dumps the mend tests run d88mend on, as real dumps of the set come:
// every copy of a sector marked, a damaged boot sector, reads in different
// orders, a weak sector stored several times, duplicate IDs, a dump cut
// short; each with the disks a sound dump gives, which the mended image
// must be, and the lines d88mend says of it.
#ifndef D88CUT_TESTS_MEND_ROWS_H
#define D88CUT_TESTS_MEND_ROWS_H

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/d88_writer.h"

namespace d88test {

struct MendRow {
  std::string name;
  std::vector<std::vector<Disk>> dumps;  // a.d88, b.d88, ...
  std::vector<Disk> sound;               // what the mended image must cut as
  std::vector<std::string> lines;        // of standard output, each there once
  std::size_t padding = 0;               // zeros after the first dump's disks
  bool odd = false;                      // the disks hold a track out of the ordinary, as the dumps do
  std::size_t cut = 0;                   // the first dump's file cut to this many bytes
};

void PrintTo(const MendRow& row, std::ostream* out);

Disk Program();

// `disk` with the record of (track, r) marked as read with `status`, its data spoilt.
Disk Marked(Disk disk, int track, int r, std::uint8_t status, std::uint8_t fill = 0xEE);

std::vector<MendRow> MendRows();

// A disk of no set, named `name`: two tracks whose data `seed` makes, so
// that disks of two seeds share no sector's bytes.
Disk ForeignDisk(const std::string& name, std::uint8_t seed);

// The records of `disks` a dump marks: a status of an error, or data not of
// the size its code names; a tool's mark of an unformatted track is no sector.
std::size_t MarkedRecords(const std::vector<Disk>& disks);

}  // namespace d88test

#endif  // D88CUT_TESTS_MEND_ROWS_H
