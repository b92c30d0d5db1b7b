// The sectors a run read delivered, in run order, with where their bytes lie
// in the run: what a cut's file holds bytes of, for what the tools say about
// them (the dump's marks on a sector, a sector stored twice). Kept without
// allocating: a run into the data buffer delivers at most as many sectors as
// the smallest sector size fits into it, and nothing of that room is
// cleared. The words for a damaged sector
// are the catalogue's (frame::DamageMessage).
#ifndef D88CUT_DISKSET_DELIVERED_SECTORS_H
#define D88CUT_DISKSET_DELIVERED_SECTORS_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "d88/d88_format.h"
#include "d88/d88_image.h"
#include "diskset/cut_catalogue.h"

namespace diskset {

class DeliveredSectors final : public d88::D88Image::RecordVisitor {
 public:
  // For a run of sectors of size code `n`; a run of any other code than
  // 0..MaxSizeCode delivers nothing.
  explicit DeliveredSectors(std::int32_t n)
      : sectorSize(n >= 0 && n <= d88::MaxSizeCode ? d88::NominalSectorSize(n) : 1) {}

  bool Visit(const d88::D88Image::SectorRecord& record) override {
    if (count < sectors.size()) sectors[count++].record = record;
    return true;
  }

  // Calls `visit(record)` for each delivered sector that the stretch of
  // `size` bytes from `offset` of the run holds bytes of, wholly or in part.
  // ForEachDamagedIn: those of them the dump marks as read with an error
  // (d88::IsDamaged).
  template <typename Visit>
  void ForEachIn(std::int64_t offset, std::int64_t size, Visit&& visit) const {
    ForEachInFile(offset, size,
                  [&](const d88::D88Image::SectorRecord& record, std::int64_t, std::int64_t) { visit(record); });
  }
  // The same, with the bytes of the stretch the sector holds: `visit(record,
  // first, end)`, counted from the stretch's start, `end` past the last.
  template <typename Visit>
  void ForEachInFile(std::int64_t offset, std::int64_t size, Visit&& visit) const {
    for (std::size_t k = 0; k < count; ++k) {
      const std::int64_t start = static_cast<std::int64_t>(k) * sectorSize;
      if (start < offset + size && start + sectorSize > offset) {
        visit(sectors[k].record, std::max(start, offset) - offset,
              std::min(start + sectorSize, offset + size) - offset);
      }
    }
  }
  template <typename Visit>
  void ForEachDamagedIn(std::int64_t offset, std::int64_t size, Visit&& visit) const {
    ForEachIn(offset, size, [&](const d88::D88Image::SectorRecord& record) {
      if (d88::IsDamaged(record.status)) visit(record);
    });
  }

 private:
  // A slot that is made empty: only the first `count` are ever read, so a
  // cut costs what it delivers, not the room for the largest run.
  union Slot {
    Slot() {}
    d88::D88Image::SectorRecord record;
  };
  std::int64_t sectorSize;
  std::array<Slot, DataBufferSize / d88::NominalSectorSize(0)> sectors;
  std::size_t count = 0;
};

}  // namespace diskset

#endif  // D88CUT_DISKSET_DELIVERED_SECTORS_H
