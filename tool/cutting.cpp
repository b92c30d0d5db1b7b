// Cutting: a run read into the buffer, its stretch written as one file.
#include <cstdio>

#include "tool/cut_catalogue.h"
#include "tool/diagnostic.h"
#include "tool/output_file.h"

namespace d88cut {

CutResult CutFile(const Workspace& workspace, const char* name, std::int32_t track, std::int32_t c, std::int32_t h,
                  std::int32_t r, std::int32_t n, std::int32_t offset, std::int32_t count) {
  const std::int32_t delivered =
      ReadStretch(workspace.image, track, c, h, r, n, offset, count, workspace.buffer).delivered;
  if (delivered == 0) return CutResult::NothingRead;
  const std::size_t wanted = RunSize(offset, count);
  if (static_cast<std::size_t>(delivered) < wanted) {
    // The stretch past what arrived would be stale buffer bytes: write nothing.
    // Both fit an int: the stretch fits the buffer.
    Diagnose(workspace, "d88cut: %s not written: its run broke off after %d of %d bytes\n", name, delivered,
             static_cast<int>(wanted));
    return CutResult::ShortRun;
  }

  std::fprintf(workspace.out, "cutting ... %s\n", name);
  const auto stretch = workspace.buffer.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
  return WriteOutput(workspace, name, stretch) ? CutResult::Written : CutResult::WriteFailed;
}

CutResult CutRow(const Workspace& workspace, const char* name, const CutEntry& row) {
  return CutFile(workspace, name, row.track, CylinderOf(row.track), HeadOf(row.track), row.sector, CutSizeCode,
                 row.offset, row.count);
}

bool CutCatalogue(const Workspace& workspace, std::span<const CutEntry> catalogue, const char* pattern) {
  bool allWritten = true;
  ForEachRow(catalogue, pattern, [&](const char* name, const CutEntry& row) {
    if (CutRow(workspace, name, row) == CutResult::WriteFailed) allWritten = false;
  });
  return allWritten;
}

bool CutAll(const Workspace& workspace, const CutPlan& plan) {
  bool allWritten = true;
  // The catalogue is cut whatever the named cut gave.
  if (plan.first != nullptr && CutRow(workspace, plan.first->name, plan.first->entry) == CutResult::WriteFailed) {
    allWritten = false;
  }
  return CutCatalogue(workspace, plan.catalogue, plan.pattern) && allWritten;
}

}  // namespace d88cut
