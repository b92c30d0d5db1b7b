// A dump as d88mend reads it: the file, read in blocks (a mend walks every
// record of every track, twice: for pairing, then for the mend), and the
// image on it. Sixteen blocks of 64 KiB hold a whole disk of any kind with
// its header, which the reader goes back to; a block small enough that
// reading the directory, a header a disk, does not read the whole file.
// Held in place: the image reads the blocks, which read the file.
#ifndef D88CUT_MEND_DUMP_FILE_H
#define D88CUT_MEND_DUMP_FILE_H

#include <cstddef>
#include <cstdint>
#include <system_error>

#include "d88/byte_source.h"
#include "d88/d88_image.h"
#include "mend/mend_disk.h"
#include "platform/file_source.h"

namespace d88mend {

struct DumpFile {
  static constexpr std::size_t BlockSize = std::size_t{64} << 10;
  static constexpr std::size_t Blocks = 16;

  DumpFile() = default;
  DumpFile(const DumpFile&) = delete;
  DumpFile& operator=(const DumpFile&) = delete;

  // Opens `path` and reads its directory. False, with the reason: the
  // file's own when it cannot be opened, else the reader's.
  [[nodiscard]] bool Open(const char* path, std::error_code& error) {
    return d88::OpenImageFile(image, file, blocks, path, error);
  }
  std::uint64_t Length() const { return file.OpenedSize(); }  // all of it that is read
  DumpImage View() { return {&image, Length()}; }

  d88::FileSource file;
  d88::BlockedSource blocks{file, BlockSize, Blocks};
  d88::D88Image image;
};

}  // namespace d88mend

#endif  // D88CUT_MEND_DUMP_FILE_H
