// The variations of real dumps, one small image per row: each a sound
// Program Disk with one variation, as dump tools and converters over the
// years have written them, with what each program says of it and leaves.
// Both tools are run on every row (real_dumps_test.cpp), and d88info's
// report as data and as a page against its text (report_data_test.cpp).
#ifndef D88CUT_TESTS_DUMP_VARIATIONS_H
#define D88CUT_TESTS_DUMP_VARIATIONS_H

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/cut_words.h"
#include "tests/support/d88_writer.h"

namespace d88test {

using Files = std::map<std::string, Bytes>;

// The Program Disk's files as d88cut cuts them from a sound one.
Files ProgramFiles();
// d88cut's standard output for a sound Program Disk.
std::string ProgramOut();

struct Variation {
  std::string name;
  Bytes image;
  std::vector<std::string> report;    // lines of d88info's report, each there exactly once
  std::vector<std::string> absent;    // words that are nowhere in it
  std::string cutOut = ProgramOut();  // d88cut's standard output
  std::string cutErr;                 // and its standard error
  Files files = ProgramFiles();       // the files it leaves
  // The disks of the set built where the directory does not reach them: the
  // offset and kind of each, which the report names, and which d88cut finds
  // in the bytes from that offset on.
  std::vector<std::pair<std::uint64_t, std::string>> hidden;
};

void PrintTo(const Variation& variation, std::ostream* out);

std::vector<Variation> Variations();

// An offset as the report writes it.
inline std::string At(std::uint64_t position) { return std::to_string(position); }

}  // namespace d88test

#endif  // D88CUT_TESTS_DUMP_VARIATIONS_H
