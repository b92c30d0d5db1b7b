// A byte source over bytes in memory that breaks reads on purpose: chosen
// reads (counted from 0 since the source was made) fail outright with a
// chosen error or come back short, as a failing disk or a file that changes
// under the reader would; or every read that touches a bad stretch of bytes
// fails, as a bad block of a disk does, however often it is read.
#ifndef D88CUT_TESTS_SUPPORT_FAULTY_SOURCE_H
#define D88CUT_TESTS_SUPPORT_FAULTY_SOURCE_H

#include <cstdint>
#include <span>
#include <system_error>
#include <vector>

#include "d88/byte_source.h"

namespace d88test {

enum class Fault {
  Fail,     // delivers nothing and says the error
  Shorten,  // delivers a sixteenth of what it would have, and no error
};

struct Breakage {
  std::int64_t read;  // which read, from 0
  Fault fault = Fault::Fail;
  std::errc error = std::errc::io_error;  // what a failed read says
};

// Bytes from..to - 1 of the source cannot be read.
struct BadBytes {
  std::uint64_t from;
  std::uint64_t to;
  std::errc error = std::errc::io_error;
};

class FaultySource final : public d88::ByteSource {
 public:
  // Fails every read that touches one of the bad stretches.
  FaultySource(std::span<const std::uint8_t> image, std::vector<BadBytes> stretches)
      : bytes(image), bad(std::move(stretches)) {}
  // Breaks the read numbered `brokenRead` (none for -1) in the way given.
  FaultySource(std::span<const std::uint8_t> image, std::int64_t brokenRead, Fault how)
      : FaultySource(image, {Breakage{brokenRead, how}}) {}
  FaultySource(std::span<const std::uint8_t> image, std::vector<Breakage> breakages)
      : bytes(image), broken(std::move(breakages)) {}

  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code& error) override;

  // How many reads the source has served, and how many of them failed.
  std::int64_t Reads() const { return reads; }
  std::int64_t Failures() const { return failures; }

 private:
  d88::MemorySource bytes;
  std::vector<Breakage> broken;
  std::vector<BadBytes> bad;
  std::int64_t reads = 0;
  std::int64_t failures = 0;
};

}  // namespace d88test

#endif  // D88CUT_TESTS_SUPPORT_FAULTY_SOURCE_H
