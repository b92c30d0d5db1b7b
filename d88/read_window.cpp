#include "d88/read_window.h"

#include <algorithm>
#include <cstring>
#include <utility>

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
  kept.length = 0;
  kept.start = position;
  if (position < 0 || (position >= failedFrom && position < failedTo)) return false;
  std::error_code error;
  const std::size_t got = source.ReadAt(static_cast<std::uint64_t>(position), kept.bytes, error);
  if (error) {
    // Not yet a failure of the operation: the bytes it needs may be sound.
    failedFrom = position;
    failedTo = position + static_cast<std::int64_t>(kept.bytes.size());
    return false;
  }
  if (got < kept.bytes.size()) end = position + static_cast<std::int64_t>(got);
  kept.length = got;
  return kept.length > 0;
}

std::size_t ReadWindow::ReadAlone(std::span<std::uint8_t> destination) {
  if (position < 0) return 0;
  const std::size_t got = ReadSource(destination);
  position += static_cast<std::int64_t>(got);
  return got;
}

std::size_t ReadWindow::Read(std::span<std::uint8_t> destination) {
  if (std::exchange(fresh, false)) {
    // The stretch kept from an earlier operation serves this one only where
    // half a window or more of it lies ahead (or the data ends in it): a
    // walk that would soon leave it, and come back for a sector's data,
    // would read twice what one window from here holds.
    const std::int64_t ahead = kept.start + static_cast<std::int64_t>(kept.length) - position;
    if (kept.length == kept.bytes.size() && ahead < static_cast<std::int64_t>(Size / 2)) kept.Forget();
  }
  std::size_t delivered = 0;
  while (delivered < destination.size()) {
    if (end >= 0 && position >= end) break;
    const std::int64_t inWindow = position - kept.start;
    if (inWindow >= 0 && inWindow < static_cast<std::int64_t>(kept.length)) {
      const auto from = static_cast<std::size_t>(inWindow);
      const std::size_t count = std::min(kept.length - from, destination.size() - delivered);
      std::memcpy(destination.data() + delivered, kept.bytes.data() + from, count);
      delivered += count;
      position += static_cast<std::int64_t>(count);
      continue;
    }
    const std::size_t remaining = destination.size() - delivered;
    // Too large to be worth a copy, right after a leap over large data, or in
    // a stretch whose window failed: straight into the destination, and only
    // what it asks for.
    const bool alone = remaining >= kept.bytes.size() || leapt;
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
