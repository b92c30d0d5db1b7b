#include "mend/sector_choice.h"

#include <algorithm>
#include <array>

#include "d88/d88_format.h"
#include "mend/disk_copy.h"

namespace d88mend {

namespace {

bool SameContent(const d88::Record& a, const d88::Record& b) {
  return a.data == b.data && a.status == b.status && a.deleted == b.deleted && a.density == b.density;
}

void AddOnce(std::vector<int>& reads, int read) {
  if (std::find(reads.begin(), reads.end(), read) == reads.end()) reads.push_back(read);
}

// The status most of `copies` have; on a tie `chosen`'s when it is among
// the most, else that of the earliest copy that is.
std::uint8_t UsualStatus(std::span<const SectorCopy> copies, std::uint8_t chosen) {
  const auto holding = [&](std::uint8_t status) {
    return std::count_if(copies.begin(), copies.end(),
                         [&](const SectorCopy& copy) { return copy.record->status == status; });
  };
  std::uint8_t best = chosen;
  for (const SectorCopy& copy : copies) {
    if (holding(copy.record->status) > holding(best)) best = copy.record->status;
  }
  return best;
}

// Each byte by the majority of `copies` (all of one size), the first copy's
// where there is none.
d88::Bytes ByteMajority(std::span<const SectorCopy> copies) {
  const std::size_t size = copies.front().record->data.size();
  d88::Bytes data(size);
  for (std::size_t at = 0; at < size; ++at) {
    std::array<int, 256> votes{};
    for (const SectorCopy& copy : copies) ++votes[copy.record->data[at]];
    const auto best = std::max_element(votes.begin(), votes.end());
    const bool majority = *best * 2 > static_cast<int>(copies.size());
    data[at] = majority ? static_cast<std::uint8_t>(best - votes.begin()) : copies.front().record->data[at];
  }
  return data;
}

bool HasFullSize(const d88::Record& record) {
  return d88::HasNominalSize(record.n, static_cast<std::int64_t>(record.data.size()));
}

}  // namespace

ChosenSector ChooseSector(std::span<const SectorCopy> copies, int reads) {
  ChosenSector chosen;
  chosen.copies = static_cast<int>(copies.size());
  // The copies come in the order of the reads: a read that the next copy
  // is not of has none.
  std::size_t next = 0;
  for (int read = 0; read < reads; ++read) {
    if (next == copies.size() || copies[next].read != read) {
      chosen.missing.push_back(read);
      continue;
    }
    while (next < copies.size() && copies[next].read == read) ++next;
  }

  const SectorCopy& first = copies.front();
  if (std::all_of(copies.begin(), copies.end(),
                  [&](const SectorCopy& copy) { return SameContent(*copy.record, *first.record); })) {
    chosen.record = *first.record;
    chosen.from = first.read;
    // Alike and marked (a protected sector every read stores off-size, or the
    // one read of it): still marked, and said.
    if (IsMarked(*first.record)) chosen.choice = Choice::StillMarked;
    return chosen;
  }

  std::vector<SectorCopy> unmarked;
  std::vector<SectorCopy> full;  // marked by their status only
  for (const SectorCopy& copy : copies) {
    if (IsMarked(*copy.record)) {
      chosen.marked.push_back(copy.record);
      chosen.markedIn.push_back(copy.read);
      if (HasFullSize(*copy.record)) full.push_back(copy);
    } else {
      unmarked.push_back(copy);
    }
  }
  if (unmarked.empty()) {
    // No read was sound: the output holds what a read stored, never a size or
    // a status that no read gave it.
    chosen.marked.clear();
    chosen.markedIn.clear();
    if (full.size() >= 3) {
      chosen.record = *full.front().record;
      chosen.record.data = ByteMajority(full);
      chosen.record.status = UsualStatus(full, full.front().record->status);
      chosen.choice = Choice::ByteMajority;
      chosen.copies = static_cast<int>(full.size());
      return chosen;
    }
    chosen.record = *first.record;
    chosen.from = first.read;
    chosen.choice = Choice::StillMarked;
    return chosen;
  }

  // The unmarked copies by their data: the group most hold, the first's on a tie.
  const SectorCopy* best = &unmarked.front();
  int bestCount = 0;
  for (const SectorCopy& candidate : unmarked) {
    const int count = static_cast<int>(std::count_if(unmarked.begin(), unmarked.end(), [&](const SectorCopy& copy) {
      return copy.record->data == candidate.record->data;
    }));
    if (count > bestCount) {
      best = &candidate;
      bestCount = count;
    }
  }
  const int count = static_cast<int>(unmarked.size());
  if (bestCount < count) {
    // With no majority, the first read's unmarked copy.
    const bool majority = bestCount * 2 > count;
    const SectorCopy& taken = majority ? *best : unmarked.front();
    chosen.choice = majority ? Choice::Majority : Choice::Conflict;
    chosen.record = *taken.record;
    chosen.from = taken.read;
    chosen.record.status = UsualStatus(unmarked, taken.record->status);
    for (const SectorCopy& copy : unmarked) {
      if (copy.record->data != taken.record->data) AddOnce(chosen.other, copy.read);
    }
    chosen.agree = bestCount;
    chosen.copies = count;
    chosen.marked.clear();
    chosen.markedIn.clear();
    return chosen;
  }
  chosen.record = *best->record;
  chosen.from = best->read;
  chosen.record.status = UsualStatus(unmarked, best->record->status);
  chosen.choice = chosen.marked.empty() ? Choice::StatusDiffers : Choice::Mended;
  if (chosen.choice == Choice::StatusDiffers &&
      std::all_of(unmarked.begin(), unmarked.end(),
                  [&](const SectorCopy& copy) { return copy.record->status == unmarked.front().record->status; })) {
    // Alike but for the density or the deleted mark: the chosen copy's, as unanimous as it gets.
    chosen.choice = Choice::Unanimous;
  }
  return chosen;
}

}  // namespace d88mend
