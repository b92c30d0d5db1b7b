#include "d88/read_window.h"

#include <algorithm>
#include <cstring>

namespace d88 {

std::size_t ReadWindow::ReadSource(std::span<std::uint8_t> destination) {
  std::error_code error;
  const std::size_t got = source.ReadAt(static_cast<std::uint64_t>(position), destination, error);
  if (got < destination.size()) {
    end = position + static_cast<std::int64_t>(got);
    endFailed = static_cast<bool>(error);
  }
  if (error && !firstError) firstError = error;
  return got;
}

bool ReadWindow::Fill() {
  length = 0;
  start = position;
  if (position < 0 || (position >= failedFrom && position < failedTo)) return false;
  std::error_code error;
  const std::size_t got = source.ReadAt(static_cast<std::uint64_t>(position), window, error);
  if (error) {
    // Not yet a failure of the operation: the bytes it needs may be sound.
    failedFrom = position;
    failedTo = position + static_cast<std::int64_t>(window.size());
    return false;
  }
  if (got < window.size()) end = position + static_cast<std::int64_t>(got);
  length = got;
  return length > 0;
}

std::size_t ReadWindow::ReadAlone(std::span<std::uint8_t> destination) {
  if (position < 0) return 0;
  const std::size_t got = ReadSource(destination);
  position += static_cast<std::int64_t>(got);
  return got;
}

std::size_t ReadWindow::Read(std::span<std::uint8_t> destination) {
  std::size_t delivered = 0;
  while (delivered < destination.size()) {
    if (end >= 0 && position >= end) break;
    const std::int64_t inWindow = position - start;
    if (inWindow >= 0 && inWindow < static_cast<std::int64_t>(length)) {
      const auto from = static_cast<std::size_t>(inWindow);
      const std::size_t count = std::min(length - from, destination.size() - delivered);
      std::memcpy(destination.data() + delivered, window.data() + from, count);
      delivered += count;
      position += static_cast<std::int64_t>(count);
      continue;
    }
    const std::size_t remaining = destination.size() - delivered;
    // Too large to be worth a copy, right after a leap over large data, or in
    // a stretch whose window failed: straight into the destination, and only
    // what it asks for.
    const bool alone = remaining >= window.size() || leapt;
    leapt = false;
    if (alone || !Fill()) {
      if (end >= 0 && position >= end) break;
      delivered += ReadAlone(destination.subspan(delivered));
      break;
    }
  }
  return delivered;
}

}  // namespace d88
