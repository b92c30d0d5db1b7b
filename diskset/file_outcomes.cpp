/*
 * Replays a disk's cuts in memory: the boot sector picks the plan, each run is read into one
 * shared buffer, and its result is booked in the caller's outcomes, which add up over disks.
 */
#include "diskset/file_outcomes.h"

#include <vector>

#include "diskset/delivered_sectors.h"

namespace diskset {

void AddOutcomesOfDisk(d88::D88Image& image, FileOutcomes& outcomes) {
  image.SetSectorRange(FirstSector, LastSector);
  std::vector<std::uint8_t> room(DataBufferSize);
  const DataBufferSpan buffer(room.data(), DataBufferSize);
  const auto bootSector = buffer.first<BootSectorSize>();
  const std::int32_t read = ReadBootSector(image, bootSector);
  const Recognition recognition = Recognise(bootSector.first(static_cast<std::size_t>(read)));
  if (recognition.verdict != Verdict::Recognised || recognition.kind->cuts == nullptr) return;
  ForEachCut(*recognition.kind->cuts, [&](const char* name, const CutEntry& row) {
    const int index = IndexOfCut(name);
    if (index < 0) return;
    // Made anew for each cut, since a sector's place in the run follows from its index here.
    DeliveredSectors delivered(CutSizeCode);
    const d88::D88Image::RunReport run = ReadRowRun(image, row, buffer, &delivered);
    if (run.stop == d88::D88Image::RunStop::ReadFailed) return;  // not the image's damage
    // The row {25, 4, 0x80, 0x180} needs 0x200 bytes, two sectors; with only 0x100 delivered it
    // counts as missed.
    if (static_cast<std::size_t>(run.delivered) < RunSize(row)) {
      outcomes.Missed(static_cast<std::size_t>(index));
      return;
    }
    bool damaged = false;
    delivered.ForEachDamagedIn(row.offset, row.count, [&](const d88::D88Image::SectorRecord&) { damaged = true; });
    outcomes.Wrote(static_cast<std::size_t>(index), damaged);
  });
}

}  // namespace diskset
