// Sector reading on the selected disk: the record walk of a track, the single
// sector read, the run read across sectors and tracks, and the ID listing.
#include <algorithm>
#include <cstdint>

#include "d88_image.h"
#include "file_window.h"

namespace d88 {

namespace {

using SectorHeader = std::array<std::uint8_t, SectorHeaderSize>;

// Byte counts are reported in signed 32 bits.
constexpr std::size_t MaxByteCount = INT32_MAX;

std::uint16_t SectorCountOf(std::span<const std::uint8_t, SectorHeaderSize> header) {
  return ReadLe16(header.subspan<SectorCountOffset, 2>());
}

std::uint16_t DataSizeOf(std::span<const std::uint8_t, SectorHeaderSize> header) {
  return ReadLe16(header.subspan<DataSizeOffset, 2>());
}

bool HasId(std::span<const std::uint8_t, SectorHeaderSize> header, std::int32_t c,
           std::int32_t h, std::int32_t r, std::int32_t n) {
  return header[SectorIdOffsetC] == c && header[SectorIdOffsetH] == h &&
         header[SectorIdOffsetR] == r && header[SectorIdOffsetN] == n;
}

// The walk ends after the record at `position` whose own count says it is the
// last. Only equality counts: a record whose count is already below its
// position + 1 lets the walk go on.
bool IsLastRecord(std::int64_t position, std::uint16_t sectorCount) {
  return position == static_cast<std::int64_t>(sectorCount) - 1;
}

}  // namespace

std::int64_t D88Image::TrackStart(std::int32_t track) const {
  if (file == nullptr) return -1;
  if (track < 0 || track >= TrackCount) return -1;
  const std::int32_t entry = trackOffsets[track];
  // 0 marks an absent track; a negative entry lies outside the supported
  // range and would otherwise point before the disk.
  if (entry <= 0) return -1;
  if (entry > diskSize) return -1;
  return static_cast<std::int64_t>(diskOffset) + entry;
}

std::int32_t D88Image::ReadSector(std::int32_t track, std::int32_t c, std::int32_t h,
                                  std::int32_t r, std::int32_t n,
                                  std::span<std::uint8_t> destination) {
  const std::int64_t start = TrackStart(track);
  if (start < 0) return 0;
  FileWindow window(file);
  window.MoveTo(start);
  SectorHeader header;
  for (std::int64_t position = 0;; ++position) {
    if (window.Read(header) != header.size()) return 0;
    const std::uint16_t sectorCount = SectorCountOf(header);
    if (sectorCount == 0) return 0;
    const std::uint16_t dataSize = DataSizeOf(header);
    if (HasId(header, c, h, r, n)) {
      const std::size_t wanted = std::min<std::size_t>(dataSize, destination.size());
      // What the file actually supplied: a record cut short by the end of the
      // file must not pass off stale buffer bytes as its data.
      return static_cast<std::int32_t>(window.Read(destination.first(wanted)));
    }
    window.Skip(dataSize);
    if (IsLastRecord(position, sectorCount)) return 0;
  }
}

std::int32_t D88Image::ReadSectors(std::int32_t track, std::int32_t c, std::int32_t h,
                                   std::int32_t r, std::int32_t n,
                                   std::span<std::uint8_t> destination) {
  if (n < 0 || n > MaxSizeCode) return 0;
  const std::size_t total = std::min(destination.size(), MaxByteCount);
  const auto chunk = static_cast<std::size_t>(NominalSectorSize(n));

  std::size_t delivered = 0;
  while (delivered < total) {
    const std::size_t wanted = std::min(chunk, total - delivered);
    const std::int32_t got = ReadSector(track, c, h, r, n, destination.subspan(delivered, wanted));
    if (static_cast<std::size_t>(got) < wanted) break;
    delivered += wanted;

    // A sector was found, so c, h and r each matched a byte and track is a
    // table index: none of the steps below can overflow.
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

std::int32_t D88Image::ListSectorIds(std::int32_t track, std::span<std::uint8_t> destination) {
  const std::size_t capacity = std::min(destination.size(), MaxByteCount);
  if (capacity < SectorIdSize) return 0;
  const std::int64_t start = TrackStart(track);
  if (start < 0) return 0;
  FileWindow window(file);
  window.MoveTo(start);

  SectorHeader header;
  std::size_t written = 0;
  for (std::int64_t position = 0; written + SectorIdSize <= capacity; ++position) {
    if (window.Read(header) != header.size()) break;
    std::copy_n(header.begin(), SectorIdSize, destination.begin() + static_cast<std::ptrdiff_t>(written));
    written += SectorIdSize;
    window.Skip(DataSizeOf(header));
    if (IsLastRecord(position, SectorCountOf(header))) break;
  }
  return static_cast<std::int32_t>(written);
}

}  // namespace d88
