#include <algorithm>
#include <cstdio>

#include "cut_catalogue.h"
#include "output_file.h"

namespace d88cut {

namespace {

constexpr bool AllRowsFit(std::span<const CutEntry> catalogue) {
  const auto rows = RowsBeforeEnd(catalogue);
  return rows.size() < catalogue.size() &&
         std::all_of(rows.begin(), rows.end(), [](const CutEntry& row) { return FitsDataBuffer(row.offset, row.count); });
}
static_assert(AllRowsFit(ProgramDiskCuts) && AllRowsFit(DiskACuts) && AllRowsFit(DiskCCuts),
              "every catalogue is closed by an end row and every run fits DataBuffer");
static_assert(FitsDataBuffer(ProgramCut.entry.offset, ProgramCut.entry.count));

// The sector ID of a run's first sector follows from its track index.
constexpr std::int32_t CylinderOf(std::int32_t track) { return track >> 1; }
constexpr std::int32_t HeadOf(std::int32_t track) { return track & 1; }

// The run read behind every cut: offset + count bytes of the run from sector
// (c, h, r, n) on `track`, into the start of `destination`. A stretch that does
// not fit the buffer reads nothing.
d88::D88Image::RunReport ReadStretch(d88::D88Image& image, std::int32_t track, std::int32_t c, std::int32_t h,
                                     std::int32_t r, std::int32_t n, std::int32_t offset, std::int32_t count,
                                     DataBufferSpan destination) {
  if (!FitsDataBuffer(offset, count)) return image.DescribeRun(track, c, h, r, n, {});
  return image.DescribeRun(track, c, h, r, n, destination.first(RunSize(offset, count)));
}

}  // namespace

CutName FormatCutName(const char* pattern, std::int32_t index) {
  CutName name{};
  std::snprintf(name.data(), name.size(), pattern, index);
  return name;
}

CutResult CutFile(const Workspace& workspace, const char* name, std::int32_t track, std::int32_t c,
                  std::int32_t h, std::int32_t r, std::int32_t n, std::int32_t offset, std::int32_t count) {
  const std::int32_t delivered =
      ReadStretch(workspace.image, track, c, h, r, n, offset, count, workspace.buffer).delivered;
  if (delivered == 0) return CutResult::NothingRead;
  const std::size_t wanted = RunSize(offset, count);
  if (static_cast<std::size_t>(delivered) < wanted) {
    // The stretch past what arrived would be stale buffer bytes: write nothing.
    std::fflush(workspace.out);
    std::fprintf(workspace.err, "d88cut: %s not written: its run broke off after %d of %zu bytes\n", name,
                 delivered, wanted);
    return CutResult::ShortRun;
  }

  std::fprintf(workspace.out, "cutting ... %s\n", name);
  const auto stretch = workspace.buffer.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
  return WriteOutput(workspace, name, stretch) ? CutResult::Written : CutResult::WriteFailed;
}

CutResult CutRow(const Workspace& workspace, const char* name, const CutEntry& row) {
  return CutFile(workspace, name, row.track, CylinderOf(row.track), HeadOf(row.track), row.sector,
                 CutSizeCode, row.offset, row.count);
}

d88::D88Image::RunReport DescribeRun(d88::D88Image& image, const CutEntry& row, DataBufferSpan destination) {
  return ReadStretch(image, row.track, CylinderOf(row.track), HeadOf(row.track), row.sector,
                     CutSizeCode, row.offset, row.count, destination);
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
