// A second reader of D88 images, written as literally as the format is
// described and as slowly as that takes: every sector of a run is looked up
// by its own walk of the track from the first record, every number is read
// from the bytes where it stands. Tests and fuzz targets hold D88Image's
// answers against it, so a faster reader must still give the same bytes.
#ifndef D88CUT_TESTS_SUPPORT_LITERAL_READER_H
#define D88CUT_TESTS_SUPPORT_LITERAL_READER_H

#include <cstdint>
#include <span>
#include <vector>

namespace d88test {

class LiteralReader {
 public:
  explicit LiteralReader(std::span<const std::uint8_t> image);

  // The start of every disk of the directory (at most 64).
  const std::vector<std::int64_t>& DiskStarts() const { return starts; }

  // Makes disk `index` the one read; false (and nothing readable) when the
  // index is not in the directory.
  bool Select(std::int32_t index);
  void SetSectorRange(std::int32_t first, std::int32_t last) {
    firstSector = first;
    lastSector = last;
  }

  // The same contracts as D88Image's operations of the same names; a
  // destination's size is the maximum, the total or the capacity.
  std::int32_t ReadSector(std::int32_t track, std::int32_t c, std::int32_t h, std::int32_t r, std::int32_t n,
                          std::span<std::uint8_t> destination) const;
  std::int32_t ReadSectors(std::int32_t track, std::int32_t c, std::int32_t h, std::int32_t r, std::int32_t n,
                           std::span<std::uint8_t> destination) const;
  std::int32_t ListSectorIds(std::int32_t track, std::span<std::uint8_t> destination) const;

 private:
  std::uint32_t Le32(std::int64_t at) const;
  std::uint16_t Le16(std::int64_t at) const;
  bool Has(std::int64_t at, std::int64_t count) const;
  std::int64_t TrackStart(std::int32_t track) const;

  std::span<const std::uint8_t> image;
  std::vector<std::int64_t> starts;
  std::int64_t disk = -1;  // start of the selected disk; -1: none
  std::int32_t firstSector = 1;
  std::int32_t lastSector = 16;
};

}  // namespace d88test

#endif  // D88CUT_TESTS_SUPPORT_LITERAL_READER_H
