#include "recognition.h"

#include <algorithm>
#include <cstdio>

namespace d88cut {

std::int32_t ReadBootSector(d88::D88Image& image, std::span<std::uint8_t, BootSectorSize> destination) {
  return image.ReadSector(0, 0, 0, 1, 1, destination);
}

Recognition Recognise(std::span<const std::uint8_t> bootSector) {
  if (bootSector.size() < BootSectorSize) return {Verdict::BootSectorShort, 0, nullptr};
  if (!std::equal(DiskSignature.begin(), DiskSignature.end(),
                  bootSector.begin() + DiskSignatureOffset)) {
    return {Verdict::SignatureDiffers, 0, nullptr};
  }
  const std::uint8_t diskId = bootSector[DiskIdOffset];
  for (const DiskKind& kind : DiskKinds) {
    if (kind.diskId == diskId) return {Verdict::Recognised, diskId, &kind};
  }
  return {Verdict::UnknownDiskId, diskId, nullptr};
}

bool RecogniseDisk(const Workspace& workspace) {
  const auto bootSector = workspace.buffer.first<BootSectorSize>();
  const std::int32_t delivered = ReadBootSector(workspace.image, bootSector);
  // Decided once: the cuts below overwrite the boot sector in the buffer.
  const Recognition recognition = Recognise(bootSector.first(static_cast<std::size_t>(delivered)));
  if (recognition.verdict != Verdict::Recognised) return true;

  std::fprintf(workspace.out, "%s %s\n", recognition.kind->name, RecognisedText);
  if (recognition.kind->cuts == nullptr) return true;
  return CutAll(workspace, *recognition.kind->cuts);
}

}  // namespace d88cut
