#include "info/unreached_disk.h"

#include <algorithm>

#include "info/disk_listing.h"
#include "info/report_printer.h"

namespace d88info {

namespace {

using d88::D88Image;

// The image's bytes from `base` on, as a file of their own.
class BytesFrom final : public d88::ByteSource {
 public:
  BytesFrom(D88Image& from, std::uint64_t start) : image(from), base(start) {}

  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code&) override {
    // Past the signed range the image reads nothing, as its directory does.
    if (position > static_cast<std::uint64_t>(INT64_MAX) - base) return 0;
    return image.ReadBytes(static_cast<std::int64_t>(base + position), destination);
  }

 private:
  D88Image& image;
  std::uint64_t base;
};

}  // namespace

std::vector<UnreachedDisk> DisksFrom(D88Image& image, std::uint64_t offset, std::int32_t most) {
  BytesFrom bytes(image, offset);
  D88Image there;
  std::vector<UnreachedDisk> disks;
  if (!there.Open(bytes)) return disks;
  for (std::int32_t k = 0; k < std::min(most, there.DiskCount()); ++k) {
    if (!there.SelectDisk(k)) break;
    there.SetSectorRange(diskset::FirstSector, diskset::LastSector);
    const diskset::Recognition recognition = RecogniseSelected(there);
    disks.push_back(
        {offset + Unsigned(there.DiskOffsets()[k]), Unsigned(there.DiskSize()), there.DiskName(), recognition.kind});
  }
  return disks;
}

std::string CutNames(const frame::Voice& voice, const diskset::CutPlan& plan) {
  std::string names;
  if (plan.first != nullptr) names = plan.first->name;
  std::string firstRow;
  std::string lastRow;
  diskset::ForEachRow(plan.catalogue, plan.pattern, [&](const char* name, const diskset::CutEntry&) {
    if (firstRow.empty()) firstRow = name;
    lastRow = name;
  });
  if (firstRow.empty()) return names;
  if (!names.empty()) names += ListSeparator(voice);
  names += firstRow;
  if (lastRow != firstRow) {
    names += '-';
    names += lastRow;
  }
  return names;
}

std::string CostOf(const frame::Voice& voice, const UnreachedDisk& disk) {
  if (disk.kind == nullptr) return "";
  if (disk.kind->cuts == nullptr)
    return Words(voice, frame::Message::RUnreachedCutsNothing, {{"kind", disk.kind->name}});
  return Words(voice, frame::Message::RUnreachedCosts,
               {{"kind", disk.kind->name}, {"files", CutNames(voice, *disk.kind->cuts)}});
}

}  // namespace d88info
