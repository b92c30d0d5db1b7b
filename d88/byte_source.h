// Where a D88Image reads its bytes: a small positional source, "read up to n
// bytes at absolute offset p, say how many arrived, and why fewer". The reader
// keeps no file position of its own, so no operation depends on where another
// one stopped.
//
//   MemorySource  bytes the caller holds (tests, fuzzers, programs that have
//                 an image in memory already)
//   FileSource    an image file, by path (file_source.h)
//   BlockedSource, HeldSource  another source read in blocks, or whole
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
#include <vector>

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

// Another source read in blocks: a read fills a block of `blockSize` bytes
// that starts at a multiple of it, and later reads within a block held are
// served from memory; of `blocks` blocks, the one used longest ago is filled
// again. For a reader that walks a whole file in small steps (a disk's
// header, a record header, its data, the next header), going back to the
// header now and then: one read of the source a block. A read larger than a
// block goes straight through; a block that could not be read whole keeps
// only what arrived, so a failed read is failed again, never taken from
// memory.
class BlockedSource final : public ByteSource {
 public:
  BlockedSource(ByteSource& of, std::size_t blockSize, std::size_t blocks = 2);

  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code& error) override;

  // While passing through, every read goes straight to the other source and
  // no block is filled: for reads far apart, such as a directory's headers.
  void PassThrough(bool through) { passing = through; }

 private:
  struct Block {
    std::vector<std::uint8_t> bytes;
    std::uint64_t start = 0;
    std::size_t held = 0;  // bytes that hold data
    std::uint64_t used = 0;
  };
  // The block that holds `position`, filled when none does; null when the
  // source holds nothing there (its end, or a failed read).
  const Block* Holding(std::uint64_t position, std::error_code& error);

  ByteSource& inner;
  std::size_t size;
  std::vector<Block> held;
  std::uint64_t clock = 0;
  bool passing = false;
};

// Another source read whole, once: at the first read, its first
// `into.size()` bytes in reads of `blockSize`, into the caller's memory
// `into`, held there from then on; for a reader that walks a whole file more
// than once (d88mend pairs the dumps' disks by their content, then mends
// them). Where a read of it fails or ends early, what arrived is held and
// every read past it goes to the source again, so a failed read is failed
// again, never taken from memory, and a source that grew is read where it
// grew.
class HeldSource final : public ByteSource {
 public:
  HeldSource(ByteSource& of, std::span<std::uint8_t> into, std::size_t blockSize);

  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code& error) override;

 private:
  void Fill();

  ByteSource& inner;
  std::span<std::uint8_t> bytes;
  std::size_t size;
  std::size_t held = 0;  // of them, the bytes that arrived
  bool filled = false;
};

}  // namespace d88

#endif  // D88_BYTE_SOURCE_H
