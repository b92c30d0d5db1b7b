// How the reader reaches the image file within one operation.
//
// A FileWindow reads a stretch of the file with one absolute seek and one read,
// and a track walk then takes its record headers from it and passes over
// unwanted data without any further call; only a walk that leaves the stretch
// reads the next one. A window lives for one operation, so no sector data is
// cached between calls, and each of its reads starts with an absolute seek, so
// nothing depends on where an earlier operation left the file position.
#ifndef D88_FILE_WINDOW_H
#define D88_FILE_WINDOW_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

namespace d88 {

class FileWindow {
 public:
  // A whole track of 18 records of 256 bytes fits with room to spare.
  static constexpr std::size_t Size = 8192;

  explicit FileWindow(std::FILE* file) : file_(file) {}

  // Goes to an absolute file position. Nothing is read yet.
  void MoveTo(std::int64_t position) { position_ = position; }

  // Passes over `count` bytes. Past the end of the file is no error: a read
  // there delivers nothing.
  void Skip(std::int64_t count) { position_ += count; }

  // Copies up to destination.size() bytes from the current position and
  // moves past them. Returns how many the file delivered: fewer at its end,
  // or when a seek or read fails.
  std::size_t Read(std::span<std::uint8_t> destination);

 private:
  bool Fill();
  bool SeekTo(std::int64_t position);

  std::FILE* file_;
  std::int64_t position_ = 0;
  std::int64_t start_ = 0;    // file position of window_[0]
  std::size_t length_ = 0;    // bytes of window_ that hold file data
  std::int64_t end_ = -1;     // the end of the file, once a read has found it
  std::array<std::uint8_t, Size> window_;
};

}  // namespace d88

#endif  // D88_FILE_WINDOW_H
