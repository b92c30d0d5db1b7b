// A dump as d88mend reads it: the file, and the image on it. A mend walks
// every record of every track twice (for pairing, then for the mend), so a
// dump is read whole once and held, in reads of a MiB, while the dumps held
// fit the room the run gives them; a dump past that room is read in blocks
// instead, sixteen of 64 KiB, which hold a whole disk of any kind with its
// header, which the reader goes back to, and again for the mend.
// Held in place: the image reads the held bytes or the blocks, which read
// the file.
#ifndef D88CUT_MEND_DUMP_FILE_H
#define D88CUT_MEND_DUMP_FILE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <system_error>

#include "d88/byte_source.h"
#include "d88/d88_image.h"
#include "mend/mend_disk.h"
#include "platform/file_source.h"
#include "platform/large_memory.h"

namespace d88mend {

struct DumpFile {
  static constexpr std::size_t BlockSize = std::size_t{64} << 10;
  static constexpr std::size_t Blocks = 16;
  static constexpr std::size_t HeldReadSize = std::size_t{1} << 20;
  // What the dumps of a run held whole may take together: five dumps of 64
  // 2D disks, and more of the few disks a set is.
  static constexpr std::uint64_t HeldRoom = std::uint64_t{256} << 20;

  DumpFile() = default;
  DumpFile(const DumpFile&) = delete;
  DumpFile& operator=(const DumpFile&) = delete;

  // Opens `path` and reads its directory; held whole when it fits `room`,
  // which it then takes its length from. False, with the reason: the
  // file's own when it cannot be opened, else the reader's.
  [[nodiscard]] bool Open(const char* path, std::error_code& error, std::uint64_t& room) {
    image.Close();
    if (!file.Open(path, error)) return false;
    if (Length() > room) return d88::OpenImageOn(image, blocks, error);
    room -= Length();
    memory = d88os::LargeMemory(static_cast<std::size_t>(Length()));
    held.emplace(file, memory.Bytes(), HeldReadSize);
    if (image.Open(*held)) return true;
    error = image.OpenError();
    return false;
  }
  std::uint64_t Length() const { return file.OpenedSize(); }  // all of it that is read
  DumpImage View() { return {&image, Length()}; }
  // What the image reads: the held bytes or the blocks.
  d88::ByteSource& Source() { return held ? static_cast<d88::ByteSource&>(*held) : blocks; }

  d88::FileSource file;
  d88os::LargeMemory memory;  // what `held` holds
  std::optional<d88::HeldSource> held;
  d88::BlockedSource blocks{file, BlockSize, Blocks};
  d88::D88Image image;
};

}  // namespace d88mend

#endif  // D88CUT_MEND_DUMP_FILE_H
