/*
 * Finds disks, tracks and sectors by walking the raw bytes anew for each question. The constructor
 * follows the disk sizes once to list where disks start; Select must then choose one, since until
 * it does TrackStart finds no track and the reads return 0. ReadSector and ListSectorIds each walk
 * a track's records from the first, and ReadSectors repeats ReadSector for a whole run.
 */
#include "tests/support/literal_reader.h"

#include <algorithm>
#include <climits>

namespace d88test {

namespace {

// The layout, restated rather than taken from the reader under test.
constexpr std::int64_t HeaderSize = 688;
constexpr std::int64_t RecordHeaderSize = 16;
constexpr int MaxDisks = 64;
constexpr int Tracks = 164;

}  // namespace

LiteralReader::LiteralReader(std::span<const std::uint8_t> bytes) : image(bytes) {
  std::int64_t start = 0;
  // A disk is listed only if its whole header is there. A size of 0 leaves the start where it is,
  // so the limit on disks is what ends that chain.
  while (static_cast<int>(starts.size()) < MaxDisks && Has(start, HeaderSize)) {
    starts.push_back(start);
    const auto size = static_cast<std::int32_t>(Le32(start + 28));
    // Offsets live in signed 32 bits: a top-bit size, or a next start at
    // 2^31 or beyond, ends the chain after this disk.
    if (size < 0 || start + size > INT32_MAX) break;
    start += size;
  }
}

bool LiteralReader::Has(std::int64_t at, std::int64_t count) const {
  return at >= 0 && count >= 0 && at + count <= static_cast<std::int64_t>(image.size());
}

std::uint16_t LiteralReader::Le16(std::int64_t at) const {
  return static_cast<std::uint16_t>(image[at] | (image[at + 1] << 8));
}

std::uint32_t LiteralReader::Le32(std::int64_t at) const {
  return static_cast<std::uint32_t>(Le16(at)) | (static_cast<std::uint32_t>(Le16(at + 2)) << 16);
}

bool LiteralReader::Select(std::int32_t index) {
  disk = -1;
  if (index < 0 || index >= static_cast<std::int32_t>(starts.size())) return false;
  disk = starts[index];
  return true;
}

std::int64_t LiteralReader::TrackStart(std::int32_t track) const {
  if (disk < 0 || track < 0 || track >= Tracks) return -1;
  // The last entry, for track 163, ends at 32 + 4 * 163 + 4 = 688, just inside the header the
  // constructor found present.
  const auto entry = static_cast<std::int32_t>(Le32(disk + 32 + 4 * track));
  const auto diskSize = static_cast<std::int32_t>(Le32(disk + 28));
  // Entries count from the disk's start. One equal to the disk's size still passes; the callers
  // test with Has whether a record lies there.
  if (entry <= 0 || entry > diskSize) return -1;
  return disk + entry;
}

std::int32_t LiteralReader::ReadSector(std::int32_t track, std::int32_t c, std::int32_t h, std::int32_t r,
                                       std::int32_t n, std::span<std::uint8_t> destination) const {
  std::int64_t at = TrackStart(track);
  if (at < 0) return 0;
  for (std::int64_t i = 0;; ++i) {
    if (!Has(at, RecordHeaderSize)) return 0;
    const std::uint16_t count = Le16(at + 4);
    const std::uint16_t dataSize = Le16(at + 14);
    if (count == 0) return 0;
    if (image[at] == c && image[at + 1] == h && image[at + 2] == r && image[at + 3] == n) {
      const std::int64_t data = at + RecordHeaderSize;
      const std::int64_t wanted = std::min<std::int64_t>(dataSize, static_cast<std::int64_t>(destination.size()));
      // The image may end inside the data: with 256 bytes wanted and 100 left, 100 are copied and
      // returned.
      const std::int64_t there = std::clamp<std::int64_t>(static_cast<std::int64_t>(image.size()) - data, 0, wanted);
      std::copy_n(image.begin() + data, there, destination.begin());
      return static_cast<std::int32_t>(there);
    }
    at += RecordHeaderSize + dataSize;
    // The count is taken from the record just passed, not from the first one, so records that
    // disagree can end the walk early or late.
    if (i == count - 1) return 0;
  }
}

std::int32_t LiteralReader::ReadSectors(std::int32_t track, std::int32_t c, std::int32_t h, std::int32_t r,
                                        std::int32_t n, std::span<std::uint8_t> destination) const {
  if (n < 0 || n > 23) return 0;
  const std::int64_t total = std::min<std::int64_t>(static_cast<std::int64_t>(destination.size()), INT32_MAX);
  // An n of 0 means 128 bytes and 1 means 256; the limit of 23 keeps this at 2^30 or less.
  const std::int64_t chunk = std::int64_t{128} << n;
  std::int64_t delivered = 0;
  while (delivered < total) {
    const std::int64_t size = std::min(chunk, total - delivered);
    const std::int32_t got = ReadSector(track, c, h, r, n, destination.subspan(delivered, size));
    // A short sector ends the run and is not counted, though its bytes are already in the
    // destination.
    if (got < size) break;
    delivered += size;
    // With sectors 1 to 16, sector 16 of head 0 is followed by sector 1 of head 1 on the next
    // track, same c; after head 1, c goes up too.
    if (r == lastSector) {
      ++track;
      if (h == 0) {
        h = 1;
      } else {
        h = 0;
        ++c;
      }
      r = firstSector;
    } else {
      ++r;
    }
  }
  return static_cast<std::int32_t>(delivered);
}

std::int32_t LiteralReader::ListSectorIds(std::int32_t track, std::span<std::uint8_t> destination) const {
  const std::int64_t capacity = static_cast<std::int64_t>(destination.size());
  std::int64_t at = TrackStart(track);
  if (capacity < 4 || at < 0) return 0;
  std::int64_t written = 0;
  // Only whole ids of four bytes are written: a capacity of 10 takes two.
  for (std::int64_t i = 0; written + 4 <= capacity; ++i) {
    if (!Has(at, RecordHeaderSize)) break;
    std::copy_n(image.begin() + at, 4, destination.begin() + written);
    written += 4;
    const std::uint16_t count = Le16(at + 4);
    at += RecordHeaderSize + Le16(at + 14);
    if (i == count - 1) break;
  }
  return static_cast<std::int32_t>(written);
}

}  // namespace d88test
