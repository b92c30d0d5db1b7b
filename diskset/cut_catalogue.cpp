// The catalogues' own checks, file names, and the run read behind every cut.
#include "diskset/cut_catalogue.h"

#include <algorithm>
#include <cstdio>

namespace diskset {

namespace {

constexpr bool AllRowsFit(std::span<const CutEntry> catalogue) {
  // RowsBeforeEnd stops at the array's end when no end row turns up, so only a strictly shorter
  // result proves that the catalogue is closed.
  const auto rows = RowsBeforeEnd(catalogue);
  return rows.size() < catalogue.size() && std::all_of(rows.begin(), rows.end(), [](const CutEntry& row) {
           return FitsDataBuffer(row.offset, row.count);
         });
}
static_assert(AllRowsFit(ProgramDiskCuts) && AllRowsFit(DiskACuts) && AllRowsFit(DiskCCuts),
              "every catalogue is closed by an end row and every run fits DataBuffer");
// PROG is a named cut outside the catalogues, so AllRowsFit does not cover it.
static_assert(FitsDataBuffer(ProgramCut.entry.offset, ProgramCut.entry.count));
// PROG: tracks 2 and 3 whole, then four sectors of track 4; MUS111 crosses from 27 into 28.
static_assert(SectorsOfRun(ProgramCut.entry) == 40 && LastTrackOfRun(ProgramCut.entry) == 4);
// Row 11 starts at R 18 and needs two sectors: (18 - 1 + 2 - 1) / 18 = 1 track further. Row 10
// needs three from R 15: 16 / 18 = 0, so it stays on 27.
static_assert(LastTrackOfRun(DiskACuts[11]) == 28 && LastTrackOfRun(DiskACuts[10]) == 27);

}  // namespace

CutName FormatCutName(const char* pattern, std::int32_t index) {
  CutName name{};
  std::snprintf(name.data(), name.size(), pattern, index);
  return name;
}

// The plans are walked in AllPlans order with `base` as the number of the next cut: PROG is 0,
// MUS000 is 1, MUS100 is 4 and MUS300 is 18.
int IndexOfCut(std::string_view name) {
  // Read off the plans, not by formatting every name: d88cut asks for each
  // file it writes.
  int base = 0;
  for (const CutPlan* plan : AllPlans) {
    if (plan->first != nullptr) {
      if (name == plan->first->name) return base;
      ++base;
    }
    const int rows = static_cast<int>(RowsBeforeEnd(plan->catalogue).size());
    const std::string_view pattern(plan->pattern);
    const std::size_t hole = pattern.find("%02d");
    const std::string_view before = pattern.substr(0, hole);
    // 4 is the length of "%02d", which every pattern must contain.
    const std::string_view after = pattern.substr(hole + 4);
    const auto digit = [&](std::size_t at) { return name[at] >= '0' && name[at] <= '9'; };
    // The length is compared first, so the digit checks never index past the end of a short name.
    if (name.size() == before.size() + 2 + after.size() && name.starts_with(before) && name.ends_with(after) &&
        digit(before.size()) && digit(before.size() + 1)) {
      const int index = (name[before.size()] - '0') * 10 + (name[before.size() + 1] - '0');
      // MUS112 gives 12, below Disk A's 14 rows, hence 4 + 12 = 16. MUS003 is past the three rows
      // of its plan, matches no later pattern and ends as -1.
      if (index < rows) return base + index;
    }
    base += rows;
  }
  return -1;
}

namespace {

// Where cut number `index` stands: its catalogue (CatalogueOfCut) and its row
// there, -1 for a plan's first cut.
struct CutPlace {
  const CutPlan* plan = nullptr;
  std::size_t catalogue = 0;
  std::int32_t row = -1;
};

// The inverse of IndexOfCut, so both must count in the same order. Number 18 passes PROG and two
// catalogues and lands on row 0 of catalogue 3. A number past the last cut gives a null plan.
CutPlace PlaceOfCut(std::size_t index) {
  std::size_t base = 0;
  std::size_t catalogue = 0;
  for (const CutPlan* plan : AllPlans) {
    if (plan->first != nullptr) {
      if (index == base) return {plan, catalogue, -1};
      ++base;
      ++catalogue;
    }
    const std::size_t rows = RowsBeforeEnd(plan->catalogue).size();
    if (index < base + rows) return {plan, catalogue, static_cast<std::int32_t>(index - base)};
    base += rows;
    ++catalogue;
  }
  return {nullptr, catalogue, -1};
}

}  // namespace

std::string NameOfCut(std::size_t index) {
  const CutPlace place = PlaceOfCut(index);
  if (place.plan == nullptr) return "";
  // The formatted array is a temporary that lives just long enough for the returned string to copy
  // it.
  return place.row < 0 ? place.plan->first->name : FormatCutName(place.plan->pattern, place.row).data();
}

std::bitset<CutNameCount> NamesOf(const CutPlan& plan) {
  std::bitset<CutNameCount> names;
  // The -1 must be filtered out before the cast, which would turn it into a huge bit position.
  ForEachCut(plan, [&](const char* name, const CutEntry&) {
    if (const int index = IndexOfCut(name); index >= 0) names.set(static_cast<std::size_t>(index));
  });
  return names;
}

std::size_t CatalogueOfCut(std::size_t index) { return PlaceOfCut(index).catalogue; }

d88::D88Image::RunReport ReadStretch(d88::D88Image& image, std::int32_t track, std::int32_t c, std::int32_t h,
                                     std::int32_t r, std::int32_t n, std::int32_t offset, std::int32_t count,
                                     DataBufferSpan destination, d88::D88Image::RecordVisitor* delivered) {
  // Checked before RunSize and first(), since a negative value would become a huge size. The run
  // is still described, but with an empty destination.
  if (!FitsDataBuffer(offset, count)) return image.DescribeRun(track, c, h, r, n, {}, delivered);
  // The bytes before the stretch are read too: offset 0x80 with count 0x180 fills 0x200 bytes, and
  // the stretch itself begins at destination[0x80].
  return image.DescribeRun(track, c, h, r, n, destination.first(RunSize(offset, count)), delivered);
}

d88::D88Image::RunReport ReadRowRun(d88::D88Image& image, const CutEntry& row, DataBufferSpan destination,
                                    d88::D88Image::RecordVisitor* delivered) {
  return ReadStretch(image, row.track, CylinderOf(row.track), HeadOf(row.track), row.sector, CutSizeCode, row.offset,
                     row.count, destination, delivered);
}

}  // namespace diskset
