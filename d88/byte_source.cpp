/*
 * Serves positional reads either from memory or from another source with memory in front of it.
 * The two wrapping sources first look for the bytes in what they hold, then ask the inner source
 * for the rest, handing on its error. Both change their own state while reading, so the calls on
 * one object must not overlap.
 */
#include "d88/byte_source.h"

#include <algorithm>

namespace d88 {

std::size_t MemorySource::ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code&) {
  // Must come before the subspan, whose offset may not exceed the span's size.
  if (position >= bytes.size()) return 0;
  const auto available = bytes.subspan(static_cast<std::size_t>(position));
  const std::size_t count = std::min(available.size(), destination.size());
  std::copy_n(available.begin(), count, destination.begin());
  return count;
}

BlockedSource::BlockedSource(ByteSource& of, std::size_t blockSize, std::size_t blocks)
    : inner(of), size(blockSize), held(blocks) {}

const BlockedSource::Block* BlockedSource::Holding(std::uint64_t position, std::error_code& error) {
  // An unfilled block has `held` 0 and so matches no position, and its `used` of 0 makes it the
  // first to be filled.
  for (Block& block : held) {
    if (position >= block.start && position < block.start + block.held) {
      block.used = ++clock;
      return &block;
    }
  }
  // Filled again when it ended short before: the source says whether that
  // is its end or a failed read.
  Block& block =
      *std::min_element(held.begin(), held.end(), [](const Block& a, const Block& b) { return a.used < b.used; });
  block.bytes.resize(size);
  // With blocks of 4096, position 5000 gives start 4096.
  block.start = position - position % size;
  block.held = inner.ReadAt(block.start, block.bytes, error);
  block.used = ++clock;
  return position < block.start + block.held ? &block : nullptr;
}

std::size_t BlockedSource::ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code& error) {
  if (passing || destination.size() >= size) return inner.ReadAt(position, destination, error);
  std::size_t delivered = 0;
  while (delivered < destination.size()) {
    const std::uint64_t at = position + delivered;
    // The pointer is good only until the next call, which may refill that block, so its bytes are
    // copied out first.
    const Block* block = Holding(at, error);
    if (block == nullptr) break;
    const auto from = static_cast<std::size_t>(at - block->start);
    // With blocks of 4096, 200 bytes from 4000 take 96 here and 104 from the next block.
    const std::size_t count = std::min(block->held - from, destination.size() - delivered);
    std::copy_n(block->bytes.begin() + static_cast<std::ptrdiff_t>(from), count,
                destination.begin() + static_cast<std::ptrdiff_t>(delivered));
    delivered += count;
  }
  return delivered;
}

HeldSource::HeldSource(ByteSource& of, std::span<std::uint8_t> into, std::size_t blockSize)
    : inner(of), bytes(into), size(blockSize) {}

void HeldSource::Fill() {
  // Set before the loop, so a fill that stops short is not tried again.
  filled = true;
  while (held < bytes.size()) {
    const std::size_t want = std::min(size, bytes.size() - held);
    std::error_code ignored;  // said again by the read that needs the bytes
    const std::size_t got = inner.ReadAt(held, bytes.subspan(held, want), ignored);
    held += got;
    if (got < want) break;
  }
}

std::size_t HeldSource::ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code& error) {
  if (!filled) Fill();
  std::size_t delivered = 0;
  if (position < held) {
    delivered = static_cast<std::size_t>(std::min<std::uint64_t>(destination.size(), held - position));
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(position), delivered, destination.begin());
  }
  if (delivered == destination.size()) return delivered;
  // With 1000 bytes held, 50 from 980 are 20 from memory and 30 read at 1000.
  return delivered + inner.ReadAt(position + delivered, destination.subspan(delivered), error);
}

}  // namespace d88
