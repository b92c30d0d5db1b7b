// Where a D88Image reads its bytes: a small positional source, "read up to n
// bytes at absolute offset p, say how many arrived". The reader keeps no file
// position of its own, so no operation depends on where another one stopped.
//
//   FileSource    an image file, by path
//   MemorySource  bytes the caller holds (tests, fuzzers, programs that have
//                 an image in memory already)
//
// Any other source (one that injects faults, say) implements ByteSource. A
// source keeps the first read error it met, so that a caller can tell a damaged
// image, which simply ends early, from one that could not be read.
#ifndef D88_BYTE_SOURCE_H
#define D88_BYTE_SOURCE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <system_error>

#include "platform/os_file.h"

namespace d88 {

class ByteSource {
 public:
  // Copies up to destination.size() bytes from `position` on into the start
  // of `destination`; returns how many arrived. Fewer than asked at the end
  // of the data, and when a read failed.
  virtual std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination) = 0;

  // The first read error since the source was opened; empty when every read
  // delivered all the data there was.
  virtual std::error_code FirstError() const = 0;

 protected:
  ByteSource() = default;
  ~ByteSource() = default;
  ByteSource(const ByteSource&) = default;
  ByteSource& operator=(const ByteSource&) = default;
};

// Bytes held by the caller, who keeps them alive while the source is in use.
class MemorySource final : public ByteSource {
 public:
  MemorySource() = default;
  explicit MemorySource(std::span<const std::uint8_t> image) : bytes(image) {}

  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination) override;
  std::error_code FirstError() const override { return {}; }

 private:
  std::span<const std::uint8_t> bytes;
};

// A file opened by path, read as raw bytes.
class FileSource final : public ByteSource {
 public:
  // Opens `path`, closing any file opened before. False, with the reason,
  // when it cannot be opened.
  bool Open(const char* path, std::error_code& error);
  void Close();
  bool IsOpen() const { return file.IsOpen(); }

  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination) override;
  std::error_code FirstError() const override { return firstError; }

  // The identity of the open file, so that a writer can refuse to write it.
  std::optional<d88os::FileIdentity> Identity() const { return file.Identity(); }
  // Its length in bytes now.
  std::optional<std::uint64_t> Size() const { return file.Size(); }

 private:
  d88os::ReadOnlyFile file;
  std::error_code firstError;
};

}  // namespace d88

#endif  // D88_BYTE_SOURCE_H
