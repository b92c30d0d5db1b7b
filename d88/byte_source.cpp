#include "d88/byte_source.h"

#include <algorithm>

namespace d88 {

std::size_t MemorySource::ReadAt(std::uint64_t position, std::span<std::uint8_t> destination) {
  if (position >= bytes.size()) return 0;
  const auto available = bytes.subspan(static_cast<std::size_t>(position));
  const std::size_t count = std::min(available.size(), destination.size());
  std::copy_n(available.begin(), count, destination.begin());
  return count;
}

bool FileSource::Open(const char* path, std::error_code& error) {
  firstError.clear();
  return file.Open(path, error);
}

void FileSource::Close() {
  file.Close();
  firstError.clear();
}

std::size_t FileSource::ReadAt(std::uint64_t position, std::span<std::uint8_t> destination) {
  std::error_code error;
  const std::size_t got = file.ReadAt(position, destination, error);
  if (error && !firstError) firstError = error;
  return got;
}

}  // namespace d88
