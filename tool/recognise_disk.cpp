#include "tool/recognise_disk.h"

#include <cstdio>

#include "platform/text_output.h"
#include "tool/cutting.h"
#include "tool/recognition.h"

namespace d88cut {

bool RecogniseDisk(const Workspace& workspace) {
  const auto bootSector = workspace.buffer.first<BootSectorSize>();
  const std::int32_t delivered = ReadBootSector(workspace.image, bootSector);
  // Decided once: the cuts below overwrite the boot sector in the buffer.
  const Recognition recognition = Recognise(bootSector.first(static_cast<std::size_t>(delivered)));
  if (recognition.verdict != Verdict::Recognised) return true;

  d88os::PrintText(workspace.out, "%s %s\n", recognition.kind->name, RecognisedText);
  ++workspace.disksFound;
  if (recognition.kind->cuts == nullptr) return true;
  return CutAll(workspace, *recognition.kind->cuts);
}

}  // namespace d88cut
