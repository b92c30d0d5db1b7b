#include "tests/support/faulty_source.h"

namespace d88test {

std::size_t FaultySource::ReadAt(std::uint64_t position, std::span<std::uint8_t> destination) {
  if (reads++ != faultyRead) return bytes.ReadAt(position, destination);
  if (fault == Fault::Fail) {
    if (!error) error = std::make_error_code(std::errc::io_error);
    return 0;
  }
  const std::size_t got = bytes.ReadAt(position, destination);
  return got / 16;
}

}  // namespace d88test
