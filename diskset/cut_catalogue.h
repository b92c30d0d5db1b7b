// The disk set's knowledge, which d88cut and d88info both stand on: what is
// cut from which disk. This header holds the catalogues of byte runs per disk
// kind, the names of their files, and the run read behind every cut; beside
// it:
//
//   recognition.h        which disk of the set a boot sector names
//   delivered_sectors.h  the sectors a cut's run delivered, and the words for
//                        a damaged one
//   file_outcomes.h      what a walk leaves of the set's files: whole,
//                        damaged, not written
//
// Nothing here writes or prints: d88cut cuts (tool/), d88info reports (info/).
//
// A catalogue is a table of CutEntry rows closed by an end row (sector 0).
// Each row names a run of sectors on the current disk and the stretch of it
// that becomes one output file, named from the catalogue's pattern and the
// row's index. Every cut reads size code 1 (256-byte) sectors with the sector
// range 1..18, so a run goes on from R 18 into R 1 of the next track index.
//
//   disk kind      first                       then
//   Program Disk   "PROG" from track 2 R 1     ProgramDiskCuts as MUS000..MUS002
//   Disk A         -                           DiskACuts as MUS100..MUS113
//   Disk C         -                           DiskCCuts as MUS300..MUS307
#ifndef D88CUT_DISKSET_CUT_CATALOGUE_H
#define D88CUT_DISKSET_CUT_CATALOGUE_H

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "d88/d88_image.h"

namespace diskset {

// Every boot sector and every cut run lands at the start of a buffer of this
// size, the tool's DataBuffer.
inline constexpr std::size_t DataBufferSize = 0x5A000;  // 368,640 bytes
using DataBufferSpan = std::span<std::uint8_t, DataBufferSize>;

struct CutEntry {
  std::int32_t track;   // track index of the run's first sector; C = track >> 1, H = track & 1
  std::int32_t sector;  // R of the run's first sector; 0 marks the end row
  std::int32_t offset;  // first byte of the run written to the file
  std::int32_t count;   // bytes written: the file's size
};

inline constexpr CutEntry EndRow{0, 0, 0, 0};

// The size code of every sector the tool cuts from, and its size.
inline constexpr std::int32_t CutSizeCode = 1;
inline constexpr std::size_t CutSectorSize = d88::NominalSectorSize(CutSizeCode);
// The sector numbers of every track of the disk set.
inline constexpr std::int32_t FirstSector = 1;
inline constexpr std::int32_t LastSector = 18;

inline constexpr CutEntry ProgramDiskCuts[] = {
    {6, 16, 0, 0x300},
    {7, 1, 0, 0xF00},
    {79, 1, 0, 0x800},
    EndRow,
};

inline constexpr CutEntry DiskACuts[] = {
    {26, 1, 0, 0x300},  {26, 4, 0, 0x300},  {26, 7, 0, 0x700}, {26, 14, 0, 0x300}, {26, 17, 0, 0x200},
    {27, 1, 0, 0x200},  {27, 3, 0, 0x200},  {27, 5, 0, 0x200}, {27, 7, 0, 0x300},  {27, 10, 0, 0x500},
    {27, 15, 0, 0x300}, {27, 18, 0, 0x200}, {28, 2, 0, 0x200}, {28, 4, 0, 0x300},  EndRow,
};

inline constexpr CutEntry DiskCCuts[] = {
    {25, 1, 0, 0x380},     {25, 4, 0x80, 0x180},  {25, 6, 0, 0x680},
    {25, 12, 0x80, 0x780}, {73, 1, 0, 0x380},     {73, 4, 0x80, 0x180},
    {73, 6, 0, 0x680},     {73, 12, 0x80, 0x780}, EndRow,
};

// A cut that is not a catalogue row: its own name, its own row.
struct NamedCut {
  const char* name;
  CutEntry entry;
};

inline constexpr NamedCut ProgramCut{"PROG", {2, 1, 0, 0x2800}};

// Everything cut from one kind of disk, in order: the named cut, if any, then
// every row of the catalogue.
struct CutPlan {
  const NamedCut* first = nullptr;
  std::span<const CutEntry> catalogue;
  const char* pattern = nullptr;  // one "%02d", which takes the row's index
};

inline constexpr CutPlan ProgramDiskPlan{&ProgramCut, ProgramDiskCuts, "MUS0%02d"};
inline constexpr CutPlan DiskAPlan{nullptr, DiskACuts, "MUS1%02d"};
inline constexpr CutPlan DiskCPlan{nullptr, DiskCCuts, "MUS3%02d"};

// The rows of a catalogue before its end row.
constexpr std::span<const CutEntry> RowsBeforeEnd(std::span<const CutEntry> catalogue) {
  std::size_t rows = 0;
  while (rows < catalogue.size() && catalogue[rows].sector != 0) ++rows;
  return catalogue.first(rows);
}

// Room for any name a pattern gives: four characters, the index and the zero.
inline constexpr std::size_t CutNameCapacity = 16;
using CutName = std::array<char, CutNameCapacity>;

// The file name of row `index` of a catalogue with this pattern.
CutName FormatCutName(const char* pattern, std::int32_t index);

// Calls visit(name, row) for every row of a catalogue before its end row, in
// order, with the name that the pattern gives its index.
template <typename Visit>
void ForEachRow(std::span<const CutEntry> catalogue, const char* pattern, Visit&& visit) {
  const auto rows = RowsBeforeEnd(catalogue);
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const CutName name = FormatCutName(pattern, static_cast<std::int32_t>(index));
    visit(name.data(), rows[index]);
  }
}

// Calls visit(name, row) for every cut of a plan, in cutting order.
template <typename Visit>
void ForEachCut(const CutPlan& plan, Visit&& visit) {
  if (plan.first != nullptr) visit(plan.first->name, plan.first->entry);
  ForEachRow(plan.catalogue, plan.pattern, visit);
}

// The bytes a run must deliver for a stretch: the stretch and everything
// before it.
constexpr std::size_t RunSize(std::int32_t offset, std::int32_t count) {
  return static_cast<std::size_t>(offset) + static_cast<std::size_t>(count);
}
constexpr std::size_t RunSize(const CutEntry& row) { return RunSize(row.offset, row.count); }

// The sector ID of a row's first sector follows from its track index.
constexpr std::int32_t CylinderOf(std::int32_t track) { return track >> 1; }
constexpr std::int32_t HeadOf(std::int32_t track) { return track & 1; }

// Every stretch must fit the buffer its run is read into.
constexpr bool FitsDataBuffer(std::int32_t offset, std::int32_t count) {
  return offset >= 0 && count >= 1 &&
         static_cast<std::int64_t>(offset) + count <= static_cast<std::int64_t>(DataBufferSize);
}

// The run read behind every cut: offset + count bytes of the run from sector
// (c, h, r, n) on `track` of the selected disk, into the start of
// `destination`; how far it got, and why it stopped. A stretch that does not
// fit the buffer reads nothing.
// With a `delivered` visitor, each sector the run delivers is shown to it.
d88::D88Image::RunReport ReadStretch(d88::D88Image& image, std::int32_t track, std::int32_t c, std::int32_t h,
                                     std::int32_t r, std::int32_t n, std::int32_t offset, std::int32_t count,
                                     DataBufferSpan destination, d88::D88Image::RecordVisitor* delivered = nullptr);

// ReadStretch for a row, with the sector ID the row implies. Nothing is
// written to any file.
d88::D88Image::RunReport ReadRowRun(d88::D88Image& image, const CutEntry& row, DataBufferSpan destination,
                                    d88::D88Image::RecordVisitor* delivered = nullptr);

// How many sectors a row's run reads, and the last track index it reaches:
// the run starts at the row's track and sector and goes on into R 1 of the
// next track after R LastSector. For images that must hold a row's run (test
// seeds, benchmark images).
constexpr std::size_t SectorsOfRun(const CutEntry& row) { return (RunSize(row) + CutSectorSize - 1) / CutSectorSize; }
constexpr std::int32_t LastTrackOfRun(const CutEntry& row) {
  const auto sectors = static_cast<std::int32_t>(SectorsOfRun(row));
  return row.track + (row.sector - FirstSector + sectors - 1) / (LastSector - FirstSector + 1);
}

// The plans of the set, each cut of each a file of its own name.
inline constexpr const CutPlan* AllPlans[] = {&ProgramDiskPlan, &DiskAPlan, &DiskCPlan};
// How many names the plans give.
inline constexpr std::size_t CutNameCount = 1 + 3 + 14 + 8;

// The number of the cut named `name` among all the plans' names (0 for PROG,
// in cutting order); -1 for a name no cut has.
int IndexOfCut(std::string_view name);

// The names a plan's cuts give, by their numbers (IndexOfCut).
std::bitset<CutNameCount> NamesOf(const CutPlan& plan);

// The name of cut number `index` (IndexOfCut).
std::string NameOfCut(std::size_t index);
// Which catalogue cut number `index` is a row of: the same number for the
// rows of one plan's catalogue, a number of its own for a plan's first cut.
std::size_t CatalogueOfCut(std::size_t index);

// The names of `names` in cutting order as items of a list: a run of three
// or more consecutive names of one catalogue as one item, made by
// `range(first, last)`; each item with how many names it stands for.
template <typename Range>
std::vector<std::pair<std::string, std::size_t>> CutNameItems(const std::bitset<CutNameCount>& names, Range&& range) {
  std::vector<std::pair<std::string, std::size_t>> items;
  for (std::size_t k = 0; k < CutNameCount; ++k) {
    if (!names.test(k)) continue;
    std::size_t last = k;
    while (last + 1 < CutNameCount && names.test(last + 1) && CatalogueOfCut(last + 1) == CatalogueOfCut(k)) ++last;
    if (last >= k + 2) {
      items.emplace_back(range(NameOfCut(k), NameOfCut(last)), last - k + 1);
      k = last;
    } else {
      items.emplace_back(NameOfCut(k), 1);
    }
  }
  return items;
}

// Calls visit(name, track, r) for every sector each cut of a plan reads,
// in cutting order (a sector read by two cuts, once for each).
template <typename Visit>
void ForEachCutSector(const CutPlan& plan, Visit&& visit) {
  ForEachCut(plan, [&](const char* name, const CutEntry& row) {
    std::int32_t track = row.track;
    std::int32_t r = row.sector;
    for (std::size_t k = 0; k < SectorsOfRun(row); ++k) {
      visit(name, track, r);
      if (r == LastSector) {
        ++track;
        r = FirstSector;
      } else {
        ++r;
      }
    }
  });
}

// Calls visit(track, r) for every sector that the cuts of a plan read, in
// cutting order (a sector read by two cuts, twice).
template <typename Visit>
void ForEachSectorOf(const CutPlan& plan, Visit&& visit) {
  ForEachCutSector(plan, [&](const char*, std::int32_t track, std::int32_t r) { visit(track, r); });
}

}  // namespace diskset

#endif  // D88CUT_DISKSET_CUT_CATALOGUE_H
