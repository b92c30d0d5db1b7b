// An image file as a ByteSource, read through the operating system's seam
// (os_file.h): the small library (d88_file) that joins the reader to the
// system. The reader (d88/) needs nothing of the operating system; this
// library also defines D88Image::Open(path), which opens a FileSource of the
// reader's own.
#ifndef D88CUT_PLATFORM_FILE_SOURCE_H
#define D88CUT_PLATFORM_FILE_SOURCE_H

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <system_error>

#include "d88/byte_source.h"
#include "d88/d88_image.h"
#include "platform/os_file.h"

namespace d88 {

// A file opened by path, read as raw bytes by absolute position.
class FileSource final : public ByteSource {
 public:
  // Opens `path`, closing any file opened before. False, with the reason,
  // when it cannot be opened, and at once, without blocking, when it is not a
  // file that can be read by position (a directory, a pipe, a terminal).
  // The file is read only within the size it had then: a file that grows
  // while it is read adds nothing, and one whose size says 0 (/proc) gives
  // nothing.
  [[nodiscard]] bool Open(const char* path, std::error_code& error) {
    if (!file.Open(path, error)) return false;
    openedSize = file.Size().value_or(0);
    return true;
  }
  void Close() { file.Close(); }
  bool IsOpen() const { return file.IsOpen(); }

  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code& error) override {
    if (position >= openedSize) return 0;
    const auto within = static_cast<std::size_t>(std::min<std::uint64_t>(destination.size(), openedSize - position));
    return file.ReadAt(position, destination.first(within), error);
  }

  // The open file's identity, size and modification time, so that a writer
  // can refuse to write it. An error when the system cannot say them.
  d88os::EntryStatus Status(std::error_code& error) const { return file.Status(error); }
  // Its length in bytes now.
  std::optional<std::uint64_t> Size() const { return file.Size(); }

 private:
  d88os::ReadOnlyFile file;
  std::uint64_t openedSize = 0;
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

}  // namespace d88

#endif  // D88CUT_PLATFORM_FILE_SOURCE_H
