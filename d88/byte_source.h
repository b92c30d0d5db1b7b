// Where a D88Image reads its bytes: a small positional source, "read up to n
// bytes at absolute offset p, say how many arrived, and why fewer". The reader
// keeps no file position of its own, so no operation depends on where another
// one stopped.
//
//   MemorySource  bytes the caller holds (tests, fuzzers, programs that have
//                 an image in memory already)
//   FileSource    an image file, by path (file_source.h)
//
// Any other source (one that injects faults, say) implements ByteSource. Each
// read says its own error; the reader keeps the first one since Open
// (D88Image::IoError), so that a caller can tell a damaged image, which simply
// ends early, from one that could not be read.
#ifndef D88_BYTE_SOURCE_H
#define D88_BYTE_SOURCE_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <system_error>

namespace d88 {

class ByteSource {
 public:
  // Copies up to destination.size() bytes from `position` on into the start
  // of `destination`; returns how many arrived. Fewer than asked at the end
  // of the data, and when the read failed, which it says in `error` (left as
  // it is when the read did not fail).
  virtual std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code& error) = 0;

 protected:
  ByteSource() = default;
  ~ByteSource() = default;
  ByteSource(const ByteSource&) = default;
  ByteSource& operator=(const ByteSource&) = default;
};

// Bytes held by the caller, who keeps them alive while the source is in use.
// Its reads never fail.
class MemorySource final : public ByteSource {
 public:
  MemorySource() = default;
  explicit MemorySource(std::span<const std::uint8_t> image) : bytes(image) {}

  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code& error) override;

 private:
  std::span<const std::uint8_t> bytes;
};

}  // namespace d88

#endif  // D88_BYTE_SOURCE_H
