// A byte source over bytes in memory that breaks one read on purpose: the
// k-th read (counted from 0 since the source was made) fails outright or comes
// back short, as a failing disk or a file that changes under the reader would.
#ifndef D88CUT_TESTS_SUPPORT_FAULTY_SOURCE_H
#define D88CUT_TESTS_SUPPORT_FAULTY_SOURCE_H

#include <cstdint>
#include <span>
#include <system_error>

#include "d88/byte_source.h"

namespace d88test {

enum class Fault {
  Fail,     // delivers nothing and records an I/O error
  Shorten,  // delivers a sixteenth of what it would have, and no error
};

class FaultySource final : public d88::ByteSource {
 public:
  FaultySource(std::span<const std::uint8_t> image, std::int64_t brokenRead, Fault how)
      : bytes(image), faultyRead(brokenRead), fault(how) {}

  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination) override;
  std::error_code FirstError() const override { return error; }

  // How many reads the source has served.
  std::int64_t Reads() const { return reads; }

 private:
  d88::MemorySource bytes;
  std::int64_t faultyRead;
  Fault fault;
  std::int64_t reads = 0;
  std::error_code error;
};

}  // namespace d88test

#endif  // D88CUT_TESTS_SUPPORT_FAULTY_SOURCE_H
