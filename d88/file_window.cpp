/*
 * Serves reads of a stdio file from one buffered stretch. Read copies what the window holds at
 * position_, has Fill load the stretch there when it holds nothing, and loops until the request is
 * met or no bytes come.
 */
#include "file_window.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace d88 {

bool FileWindow::SeekTo(std::int64_t position) {
  // fseek takes a long, so a larger position is refused before the cast could change it.
  if (position < 0 || position > LONG_MAX) return false;
  return std::fseek(file_, static_cast<long>(position), SEEK_SET) == 0;
}

bool FileWindow::Fill() {
  // Emptied first, so a failed seek cannot leave old bytes passing for those at the new start_.
  length_ = 0;
  start_ = position_;
  if (!SeekTo(position_)) return false;
  length_ = std::fread(window_.data(), 1, window_.size(), file_);
  // A short read without an error marks the end: 100 bytes read at 8192 give 8292.
  if (length_ < window_.size() && std::ferror(file_) == 0) end_ = start_ + static_cast<std::int64_t>(length_);
  return length_ > 0;
}

std::size_t FileWindow::Read(std::span<std::uint8_t> destination) {
  std::size_t delivered = 0;
  while (delivered < destination.size()) {
    if (end_ >= 0 && position_ >= end_) break;
    const std::int64_t inWindow = position_ - start_;
    if (inWindow >= 0 && inWindow < static_cast<std::int64_t>(length_)) {
      const auto from = static_cast<std::size_t>(inWindow);
      const std::size_t count = std::min(length_ - from, destination.size() - delivered);
      std::memcpy(destination.data() + delivered, window_.data() + from, count);
      delivered += count;
      position_ += static_cast<std::int64_t>(count);
      continue;
    }
    const std::size_t remaining = destination.size() - delivered;
    // Tested on what is still missing: with 8192 of 10000 bytes copied, the other 1808 go through
    // Fill.
    if (remaining >= window_.size()) {
      // Too large to be worth a copy: straight into the destination.
      if (!SeekTo(position_)) break;
      const std::size_t got = std::fread(destination.data() + delivered, 1, remaining, file_);
      delivered += got;
      position_ += static_cast<std::int64_t>(got);
      break;
    }
    if (!Fill()) break;
  }
  return delivered;
}

}  // namespace d88
