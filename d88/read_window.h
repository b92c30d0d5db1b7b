// How the reader reaches its byte source within one operation.
//
// A ReadWindow reads a stretch of the source with one positional read, and a
// track walk then takes its record headers from it and passes over unwanted
// data without any further read; only a walk that leaves the stretch reads the
// next one. The stretch last read is kept for the next operation on the same
// source (a WindowStore, which the image owns), so cuts that read one track
// one after another read it once; what an operation met (the end of the
// data, a failed stretch) is its own.
//
// A failed read costs only the bytes that failed: a window that cannot be
// read whole is not taken for the end of the data, and each piece the
// operation needs from that stretch (a record header, a sector's data) is
// read again by itself, so what lies before and beside a bad block still
// arrives. A read of just the bytes needed that comes back short ends the
// data for the rest of the operation, whether the source ended or failed;
// only such a failure is passed on to the reader's first error, and the
// window remembers whether the end it met was one.
#ifndef D88_READ_WINDOW_H
#define D88_READ_WINDOW_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <system_error>
#include <utility>

#include "d88/byte_source.h"

namespace d88 {

// The stretch of a source that the last window read, kept between the
// operations on that source. Empty after Forget, which a new source needs.
class WindowStore {
 public:
  // A whole track of 18 records of 256 bytes fits, and most of the next one.
  static constexpr std::size_t Size = 8192;

  void Forget() { length = 0; }

 private:
  friend class ReadWindow;
  std::int64_t start = 0;  // position of bytes[0]
  std::size_t length = 0;  // bytes that hold data
  std::array<std::uint8_t, Size> bytes;
};

class ReadWindow {
 public:
  static constexpr std::size_t Size = WindowStore::Size;

  // Reads `from`, keeping its stretch in `store`; the first read error it
  // meets goes into `firstError`, unless that already holds one.
  ReadWindow(ByteSource& from, WindowStore& store, std::error_code& readError)
      : source(from), kept(store), firstError(readError) {}

  // Goes to an absolute position. Nothing is read yet.
  void MoveTo(std::int64_t to) { position = to; }
  std::int64_t Position() const { return position; }

  // Passes over `count` bytes. Past the end of the data is no error: a read
  // there delivers nothing. After a leap of a window or more (the data of a
  // large sector), the next read takes just what it asks for: a record
  // header need not fetch a window of data the walk will pass over again.
  void Skip(std::int64_t count) {
    position += count;
    if (count >= static_cast<std::int64_t>(Size)) leapt = true;
  }

  // Copies up to destination.size() bytes from the current position and
  // moves past them. Returns how many the source delivered: fewer at its end,
  // or when a read failed.
  std::size_t Read(std::span<std::uint8_t> destination);

  // The same without a window: just these bytes, in one read of their own
  // (a disk header, which nothing after it shares).
  std::size_t ReadAlone(std::span<std::uint8_t> destination);

  // Whether the end of the data that a short Read met is a failed read
  // rather than the end of the source.
  bool Failed() const { return endFailed; }

 private:
  // Reads the window at the current position. False when it holds nothing:
  // at the end of the data, or when the window could not be read whole,
  // which marks its stretch for reads of their own.
  bool Fill();
  // Reads at the current position into `destination`; a short read ends the data.
  std::size_t ReadSource(std::span<std::uint8_t> destination);

  ByteSource& source;
  WindowStore& kept;
  std::error_code& firstError;
  std::int64_t position = 0;
  std::int64_t end = -1;   // where the data ended, once a read has come back short
  bool endFailed = false;  // that read failed
  bool leapt = false;      // the last Skip passed a window or more
  bool fresh = true;       // no Read yet in this operation
  // A stretch whose window read failed: read only piece by piece.
  std::int64_t failedFrom = 0;
  std::int64_t failedTo = 0;
};

}  // namespace d88

#endif  // D88_READ_WINDOW_H
