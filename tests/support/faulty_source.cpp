/*
 * Serves each read from the bytes in memory unless a bad stretch or a numbered breakage matches;
 * the stretches are tried first.
 */
#include "tests/support/faulty_source.h"

#include <algorithm>

namespace d88test {

std::size_t FaultySource::ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code& error) {
  const std::int64_t read = reads++;
  const std::uint64_t end = position + destination.size();
  const auto touched = std::find_if(bad.begin(), bad.end(), [&](const BadBytes& b) {
    // Both ranges are half-open: with bad bytes 10 to 20, ten bytes read from 0 pass and eleven
    // fail.
    return destination.size() > 0 && position < b.to && end > b.from;
  });
  if (touched != bad.end()) {
    ++failures;
    error = std::make_error_code(touched->error);
    return 0;
  }
  const auto breakage = std::find_if(broken.begin(), broken.end(), [&](const Breakage& b) { return b.read == read; });
  if (breakage == broken.end()) return bytes.ReadAt(position, destination, error);
  if (breakage->fault == Fault::Fail) {
    ++failures;
    error = std::make_error_code(breakage->error);
    return 0;
  }
  return bytes.ReadAt(position, destination, error) / 16;
}

}  // namespace d88test
