#include "d88/read_window.h"

#include <algorithm>
#include <cstring>

namespace d88 {

bool ReadWindow::Fill() {
  length_ = 0;
  start_ = position_;
  if (position_ < 0) return false;
  length_ = source_.ReadAt(static_cast<std::uint64_t>(position_), window_);
  // A short read ends the data for this operation, whether the source ended
  // or failed; the source keeps the failure.
  if (length_ < window_.size()) end_ = start_ + static_cast<std::int64_t>(length_);
  return length_ > 0;
}

std::size_t ReadWindow::Read(std::span<std::uint8_t> destination) {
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
    if (remaining >= window_.size()) {
      // Too large to be worth a copy: straight into the destination.
      if (position_ < 0) break;
      const std::size_t got = source_.ReadAt(static_cast<std::uint64_t>(position_), destination.subspan(delivered));
      delivered += got;
      position_ += static_cast<std::int64_t>(got);
      if (got < remaining) end_ = position_;
      break;
    }
    if (!Fill()) break;
  }
  return delivered;
}

}  // namespace d88
