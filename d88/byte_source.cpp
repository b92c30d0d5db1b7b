#include "d88/byte_source.h"

#include <algorithm>

namespace d88 {

std::size_t MemorySource::ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code&) {
  if (position >= bytes.size()) return 0;
  const auto available = bytes.subspan(static_cast<std::size_t>(position));
  const std::size_t count = std::min(available.size(), destination.size());
  std::copy_n(available.begin(), count, destination.begin());
  return count;
}

}  // namespace d88
