/*
 * Identifies a disk from its boot sector: a fixed signature must match before the ID byte is
 * looked up in DiskKinds.
 */
#include "tool/recognition.h"

#include <algorithm>
#include <cstdio>

namespace d88cut {

std::int32_t ReadBootSector(d88::D88Image& image, std::span<std::uint8_t, BootSectorSize> destination) {
  return image.ReadSector(0, 0, 0, 1, 1, destination);
}

Recognition Recognise(std::span<const std::uint8_t> bootSector) {
  // Must stay first: the reads below do no bounds checks of their own.
  if (bootSector.size() < BootSectorSize) return {Verdict::BootSectorShort, 0, nullptr};
  if (!std::equal(DiskSignature.begin(), DiskSignature.end(), bootSector.begin() + DiskSignatureOffset)) {
    return {Verdict::SignatureDiffers, 0, nullptr};
  }
  const std::uint8_t diskId = bootSector[DiskIdOffset];
  for (const DiskKind& kind : DiskKinds) {
    // Points into DiskKinds itself, not a copy; the first entry with a matching ID wins.
    if (kind.diskId == diskId) return {Verdict::Recognised, diskId, &kind};
  }
  return {Verdict::UnknownDiskId, diskId, nullptr};
}

}  // namespace d88cut
