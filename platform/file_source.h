// An image file as a ByteSource, read through the operating system's seam
// (os_file.h): the small library (d88_file) that joins the reader to the
// system. The reader (d88/) needs nothing of the operating system; this
// library also defines D88Image::Open(path), which opens a FileSource of the
// reader's own.
#ifndef D88CUT_PLATFORM_FILE_SOURCE_H
#define D88CUT_PLATFORM_FILE_SOURCE_H

#include <algorithm>
#include <cstdint>
#include <span>
#include <system_error>

#include "d88/byte_source.h"
#include "d88/d88_image.h"
#include "platform/os_file.h"

namespace d88 {

// A file opened by path, read as raw bytes by absolute position.
class FileSource final : public ByteSource {
 public:
  // Opens `path`, closing any file opened before, with its status read on
  // the way: its identity, size and modification time. False, with the
  // reason, when it cannot be opened or its status cannot be read, and at
  // once, without blocking, when it is not a file that can be read by
  // position (a directory, a pipe, a terminal). The file is read only within
  // the size it had then: a file that grows while it is read adds nothing,
  // and one whose size says 0 (/proc) gives nothing.
  [[nodiscard]] bool Open(const char* path, std::error_code& error) { return file.Open(path, error); }
  void Close() { file.Close(); }
  bool IsOpen() const { return file.IsOpen(); }

  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code& error) override {
    const std::uint64_t size = OpenedSize();
    if (position >= size) return 0;
    const auto within = static_cast<std::size_t>(std::min<std::uint64_t>(destination.size(), size - position));
    return file.ReadAt(position, destination.first(within), error);
  }

  // The status the file had when it was opened: what a writer compares an
  // output's name with, so that it never writes over its input.
  const d88os::EntryStatus& OpenedStatus() const { return file.OpenedStatus(); }
  // Its length in bytes then: all of it that is read.
  std::uint64_t OpenedSize() const { return file.OpenedStatus().size; }
  // Its status now, to tell whether it changed while it was read. An error
  // when the system cannot say it.
  d88os::EntryStatus Status(std::error_code& error) const { return file.Status(error); }

 private:
  d88os::ReadOnlyFile file;
};

// Opens the image file at `path` as `file` and builds `image`'s directory
// from it, for a caller that needs the file too (its identity, its length).
// `image` is closed first, as it may be reading `file`. False, with the
// reason: the file's own when it cannot be opened, else the reader's.
[[nodiscard]] inline bool OpenImageFile(D88Image& image, FileSource& file, const char* path, std::error_code& error) {
  image.Close();
  if (!file.Open(path, error)) return false;
  if (image.Open(file)) return true;
  error = image.OpenError();
  return false;
}

// The same for a reader that walks the whole file in small steps: `image`
// reads `blocks`, a BlockedSource on `file`, which reads the directory a
// header at a time and everything after it in blocks.
// Opens `image` on `blocks`, whose file is open: the directory a header at a
// time, past the blocks. False, with the reader's reason.
[[nodiscard]] inline bool OpenImageOn(D88Image& image, BlockedSource& blocks, std::error_code& error) {
  blocks.PassThrough(true);
  const bool open = image.Open(blocks);
  blocks.PassThrough(false);
  if (open) return true;
  error = image.OpenError();
  return false;
}
[[nodiscard]] inline bool OpenImageFile(D88Image& image, FileSource& file, BlockedSource& blocks, const char* path,
                                        std::error_code& error) {
  image.Close();
  return file.Open(path, error) && OpenImageOn(image, blocks, error);
}

}  // namespace d88

#endif  // D88CUT_PLATFORM_FILE_SOURCE_H
