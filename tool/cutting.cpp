#include "tool/cutting.h"

#include <array>
#include <cstdio>
#include <string>

#include "diskset/delivered_sectors.h"
#include "frame/diagnostic.h"
#include "frame/output_file.h"
#include "platform/text_output.h"

namespace d88cut {

namespace {

bool Failed(CutResult result) { return result == CutResult::WriteFailed || result == CutResult::ReadFailed; }

// One line per damaged sector that the file holds bytes of, naming the disk
// too: an image may hold two copies of one disk, one of them damaged.
// Whether there was any.
bool WarnOfDamage(const Workspace& workspace, const char* name, const diskset::DeliveredSectors& delivered,
                  std::int32_t offset, std::int32_t count) {
  const frame::Voice& voice = workspace.run.voice;
  bool damaged = false;
  delivered.ForEachDamagedIn(offset, count, [&](const d88::D88Image::SectorRecord& sector) {
    damaged = true;
    const bool onDisk = workspace.disk.kind != nullptr;
    frame::Say(workspace.run, onDisk ? frame::Message::SectorOfDiskMarkedDamaged : frame::Message::SectorMarkedDamaged,
               {frame::Path("file", name),
                {"sector", frame::SectorIdText(sector.id[d88::SectorIdOffsetC], sector.id[d88::SectorIdOffsetH],
                                               sector.id[d88::SectorIdOffsetR], sector.id[d88::SectorIdOffsetN])},
                {"disk", std::to_string(workspace.disk.index)},
                {"kind", onDisk ? workspace.disk.kind : ""},
                frame::Composed("damage", frame::Compose(voice, frame::DamageMessage(sector.status))),
                {"status", frame::HexByte(sector.status)}});
  });
  return damaged;
}

}  // namespace

CutResult CutFile(const Workspace& workspace, CutTally& tally, const char* name, std::int32_t track, std::int32_t c,
                  std::int32_t h, std::int32_t r, std::int32_t n, std::int32_t offset, std::int32_t count) {
  diskset::DeliveredSectors delivered(n);
  const d88::D88Image::RunReport run =
      diskset::ReadStretch(workspace.image, track, c, h, r, n, offset, count, workspace.buffer, &delivered);
  if (run.stop == d88::D88Image::RunStop::ReadFailed) {
    // Not damage in the image: the image could not be read.
    frame::SayReadError(workspace.run, tally, workspace.image.IoError());
    return CutResult::ReadFailed;
  }
  const int index = diskset::IndexOfCut(name);
  const auto missed = [&] {
    if (index >= 0) tally.files.Missed(static_cast<std::size_t>(index));
  };
  if (run.delivered == 0) {
    missed();
    return CutResult::NothingRead;
  }
  const std::size_t wanted = diskset::RunSize(offset, count);
  if (static_cast<std::size_t>(run.delivered) < wanted) {
    missed();
    // The stretch past what arrived would be stale buffer bytes: write nothing.
    // Both fit an int: the stretch fits the buffer.
    frame::Say(workspace.run, frame::Message::RunBrokeOff,
               {frame::Path("file", name), {"got", std::to_string(run.delivered)}, {"wanted", std::to_string(wanted)}});
    return CutResult::ShortRun;
  }

  d88os::PrintWholeLines(workspace.run.out, "cutting ... %s\n", name);
  // Said before the write, so that it stands whatever the write gives.
  const bool damaged = WarnOfDamage(workspace, name, delivered, offset, count);
  const auto stretch = workspace.buffer.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
  if (CutBatch* batch = workspace.batch; batch != nullptr && batch->count < batch->added.size()) {
    // Counted once it has its name, at the disk's end.
    batch->added[batch->count++] = {index, damaged};
    return batch->outputs.Add(name, stretch) ? CutResult::Written : CutResult::WriteFailed;
  }
  if (!frame::WriteOutput(workspace.run, tally, name, stretch)) return CutResult::WriteFailed;
  if (index >= 0) tally.files.Wrote(static_cast<std::size_t>(index), damaged);
  return CutResult::Written;
}

CutResult CutRow(const Workspace& workspace, CutTally& tally, const char* name, const diskset::CutEntry& row) {
  return CutFile(workspace, tally, name, row.track, diskset::CylinderOf(row.track), diskset::HeadOf(row.track),
                 row.sector, diskset::CutSizeCode, row.offset, row.count);
}

bool CutCatalogue(const Workspace& workspace, CutTally& tally, std::span<const diskset::CutEntry> catalogue,
                  const char* pattern) {
  bool allDone = true;
  diskset::ForEachRow(catalogue, pattern, [&](const char* name, const diskset::CutEntry& row) {
    if (Failed(CutRow(workspace, tally, name, row))) allDone = false;
  });
  return allDone;
}

bool CutAll(const Workspace& workspace, CutTally& tally, const diskset::CutPlan& plan) {
  // The catalogue is cut whatever the named cut gave.
  const bool firstDone =
      plan.first == nullptr || !Failed(CutRow(workspace, tally, plan.first->name, plan.first->entry));
  const bool catalogueDone = CutCatalogue(workspace, tally, plan.catalogue, plan.pattern);
  CutBatch* batch = workspace.batch;
  if (batch == nullptr) return catalogueDone && firstDone;
  // The disk's files take their names together.
  const bool named = batch->outputs.Finish();
  for (std::size_t k = 0; k < batch->count; ++k) {
    const CutBatch::Added& added = batch->added[k];
    if (batch->outputs.Named(k) && added.index >= 0) {
      tally.files.Wrote(static_cast<std::size_t>(added.index), added.damaged);
    }
  }
  batch->count = 0;
  return catalogueDone && firstDone && named;
}

}  // namespace d88cut
