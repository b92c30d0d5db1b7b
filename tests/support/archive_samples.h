// Files of the formats that are no D88 images, made as real files of each
// carry them: their headers as the formats lay them out (every header an
// archive chains, to its end), then the given bytes where the format has
// its data — random bytes, as compressed data is. For the tests of what a
// file is, and as seeds for the fuzz targets.
#ifndef D88CUT_TESTS_SUPPORT_ARCHIVE_SAMPLES_H
#define D88CUT_TESTS_SUPPORT_ARCHIVE_SAMPLES_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "d88/other_formats.h"
#include "tests/support/d88_writer.h"

namespace d88test {

struct ArchiveSample {
  std::string name;
  d88::OtherFormat format;
  std::size_t mark;  // the bytes of its mark at its start
  std::size_t flip;  // a byte whose change breaks its structure (a CRC, a field, the signature)
  std::function<Bytes(const Bytes& data)> make;
};

// One sample of each format and of each form of it (ZIP deflated and
// empty, RAR 4 and 5, LZH levels 0, 2 and 3, ...).
std::vector<ArchiveSample> ArchiveSamples();

}  // namespace d88test

#endif  // D88CUT_TESTS_SUPPORT_ARCHIVE_SAMPLES_H
