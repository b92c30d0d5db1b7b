#include "tests/support/faulty_source.h"

namespace d88test {

std::size_t FaultySource::ReadAt(std::uint64_t position, std::span<std::uint8_t> destination) {
  if (reads_++ != faultyRead_) return bytes_.ReadAt(position, destination);
  if (fault_ == Fault::Fail) {
    if (!error_) error_ = std::make_error_code(std::errc::io_error);
    return 0;
  }
  const std::size_t got = bytes_.ReadAt(position, destination);
  return got / 16;
}

}  // namespace d88test
