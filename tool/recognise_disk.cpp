/*
 * Judges the selected disk by its boot sector; only failing cuts make the result false.
 */
#include "tool/recognise_disk.h"

#include <cstdio>

#include "diskset/recognition.h"
#include "platform/text_output.h"
#include "tool/cutting.h"

namespace d88cut {

bool RecogniseDisk(const Workspace& workspace, CutTally& tally, std::int32_t index) {
  const auto bootSector = workspace.buffer.first<diskset::BootSectorSize>();
  // A short read leaves older bytes behind it in the buffer, so only the delivered ones are
  // judged.
  const std::int32_t delivered = diskset::ReadBootSector(workspace.image, bootSector);
  // Decided once: the cuts below overwrite the boot sector in the buffer.
  const diskset::Recognition recognition = diskset::Recognise(bootSector.first(static_cast<std::size_t>(delivered)));
  if (recognition.verdict != diskset::Verdict::Recognised) return true;

  d88os::PrintWholeLines(workspace.run.out, "%s %s\n", recognition.kind->name, diskset::RecognisedText);
  ++tally.disksFound;
  if (recognition.kind->cuts == nullptr) return true;
  // The copy names this disk for its cuts' warnings, leaves the caller's workspace unchanged and
  // still shares its batch.
  Workspace onDisk = workspace;
  onDisk.disk = {index, recognition.kind->name};
  return CutAll(onDisk, tally, *recognition.kind->cuts);
}

}  // namespace d88cut
