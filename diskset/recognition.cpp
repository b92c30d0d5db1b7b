/*
 * Judges whether a disk belongs to the set by comparing fixed bytes of its boot sector. Recognise
 * gives every verdict: RecognisesADisk passes it one disk after another until one is recognised,
 * while RecogniseCopy passes it the bytes of a single given record. Both hand over only the bytes
 * that arrived, so a short read ends as BootSectorShort.
 */
#include "diskset/recognition.h"

#include <algorithm>
#include <array>

namespace diskset {

std::int32_t ReadBootSector(d88::D88Image& image, std::span<std::uint8_t, BootSectorSize> destination) {
  return image.ReadSector(BootTrack, BootC, BootH, BootR, BootN, destination);
}

d88::D88Image::RunReport DescribeBootSectorRead(d88::D88Image& image,
                                                std::span<std::uint8_t, BootSectorSize> destination) {
  return image.DescribeRun(BootTrack, BootC, BootH, BootR, BootN, destination);
}

bool RecognisesADisk(d88::D88Image& image) {
  std::array<std::uint8_t, BootSectorSize> boot{};
  for (std::int32_t disk = 0; disk < image.DiskCount(); ++disk) {
    if (!image.SelectDisk(disk)) continue;
    image.SetSectorRange(FirstSector, LastSector);
    const auto read = static_cast<std::size_t>(ReadBootSector(image, boot));
    // The buffer is shared by all the disks, so first(read) keeps bytes left by an earlier disk
    // out of this verdict.
    if (Recognise(std::span(boot).first(read)).verdict == Verdict::Recognised) return true;
  }
  return false;
}

Recognition Recognise(std::span<const std::uint8_t> bootSector) {
  // This must come first: the code below indexes up to byte 252 without a check of its own.
  if (bootSector.size() < BootSectorSize) return {Verdict::BootSectorShort, 0, nullptr};
  if (!std::equal(DiskSignature.begin(), DiskSignature.end(), bootSector.begin() + DiskSignatureOffset)) {
    return {Verdict::SignatureDiffers, 0, nullptr};
  }
  const std::uint8_t diskId = bootSector[DiskIdOffset];
  for (const DiskKind& kind : DiskKinds) {
    if (kind.diskId == diskId) return {Verdict::Recognised, diskId, &kind};
  }
  return {Verdict::UnknownDiskId, diskId, nullptr};
}

bool IsBootSectorId(const d88::D88Image::SectorRecord& record) {
  const auto& id = record.id;
  return id[d88::SectorIdOffsetC] == BootC && id[d88::SectorIdOffsetH] == BootH && id[d88::SectorIdOffsetR] == BootR &&
         id[d88::SectorIdOffsetN] == BootN;
}

Recognition RecogniseCopy(d88::D88Image& image, const d88::D88Image::SectorRecord& copy) {
  std::array<std::uint8_t, BootSectorSize> boot{};
  // Reading 256 bytes from a smaller record would run past its own data, so it is judged as empty
  // instead.
  if (copy.dataSize < BootSectorSize) return Recognise({});
  const std::size_t got = image.ReadBytes(copy.position + static_cast<std::int64_t>(d88::SectorHeaderSize), boot);
  return Recognise(std::span(boot).first(got));
}

}  // namespace diskset
