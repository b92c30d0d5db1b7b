#include "mend/mend_disk.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <list>
#include <map>
#include <tuple>

#include "d88/track_room.h"

namespace d88mend {

namespace {

using Id = std::array<std::uint8_t, 4>;

Id IdOf(const d88::Record& record) { return {record.c, record.h, record.r, record.n}; }

// A sector of a track: its ID, and which of the sectors that share that ID.
struct Key {
  Id id;
  int occurrence = 0;
  auto operator<=>(const Key&) const = default;
};

// The copies of one track in every read, as sectors.
struct TrackCopies {
  std::list<Key> order;  // the sectors in the order the reads agree on
  std::map<Key, std::vector<SectorCopy>> copies;
};

// An ID that every read of the track holds the same number of times, more
// than once, is that many sectors (a protected track with one ID twice); an
// ID held a different number of times is one sector read several times (a
// weak sector a tool stored again).
std::map<Id, bool> SeveralSectors(std::span<const d88::Track* const> held) {
  std::map<Id, std::vector<int>> times;
  int holding = 0;
  for (const d88::Track* track : held) {
    if (track == nullptr) continue;
    for (const d88::Record& record : *track) {
      std::vector<int>& of = times[IdOf(record)];
      of.resize(static_cast<std::size_t>(holding) + 1, 0);
      ++of.back();
    }
    ++holding;
  }
  std::map<Id, bool> several;
  for (auto& [id, counts] : times) {
    counts.resize(static_cast<std::size_t>(holding), 0);
    const int first = counts.front();
    several[id] = first > 1 && std::all_of(counts.begin(), counts.end(), [first](int count) { return count == first; });
  }
  return several;
}

// Every read's sectors of one track, ordered as a merge of the reads' own
// orders: a sector missing in a read goes where the reads that have it put
// it, after the sector that comes before it there; where the orders
// conflict, the earlier read's stands.
TrackCopies CopiesOf(std::span<const d88::Track* const> held) {
  const std::map<Id, bool> several = SeveralSectors(held);
  TrackCopies track;
  std::map<Key, std::list<Key>::iterator> placed;
  for (std::size_t read = 0; read < held.size(); ++read) {
    if (held[read] == nullptr) continue;
    std::map<Id, int> seen;
    auto after = track.order.end();  // the last sector of this read placed; end() for none yet
    for (const d88::Record& record : *held[read]) {
      const Id id = IdOf(record);
      const int occurrence = seen[id]++;
      const Key key{id, several.at(id) ? occurrence : 0};
      track.copies[key].push_back({static_cast<int>(read), &record});
      const auto known = placed.find(key);
      if (known != placed.end()) {
        after = known->second;
        continue;
      }
      const auto at = track.order.insert(after == track.order.end() ? track.order.begin() : std::next(after), key);
      placed.emplace(key, at);
      after = at;
    }
  }
  return track;
}

}  // namespace

MendedDisk MendDisk(std::span<const DiskCopy> reads) {
  MendedDisk mended;
  const DiskCopy& first = reads.front();
  mended.disk.name = first.name;
  mended.disk.mediaType = first.mediaType;
  mended.disk.writeProtect = first.writeProtect;
  mended.takenFrom.assign(reads.size(), 0);
  const int count = static_cast<int>(reads.size());

  for (int track = 0; track < d88::TrackCount; ++track) {
    std::vector<const d88::Track*> held(reads.size(), nullptr);
    const d88::Record* unformatted = nullptr;
    for (std::size_t read = 0; read < reads.size(); ++read) {
      if (const auto found = reads[read].tracks.find(track); found != reads[read].tracks.end()) {
        held[read] = &found->second;
      } else if (const auto blank = reads[read].unformatted.find(track);
                 blank != reads[read].unformatted.end() && unformatted == nullptr) {
        unformatted = &blank->second;
      }
    }
    const TrackCopies copies = CopiesOf(held);
    if (copies.order.empty()) {
      // Unformatted in every read that holds the track: so it stays.
      if (unformatted != nullptr) mended.disk.tracks[track] = {*unformatted};
      continue;
    }
    d88::Track& out = mended.disk.tracks[track];
    for (const Key& key : copies.order) {
      // No more than a walk takes: the mended image reads in linear time.
      if (out.size() == static_cast<std::size_t>(d88::MaxWalked)) break;
      ChosenSector chosen = ChooseSector(copies.copies.at(key), count);
      ++mended.sectors;
      if (chosen.from >= 0) ++mended.takenFrom[static_cast<std::size_t>(chosen.from)];
      if (IsMarked(chosen.record)) ++mended.stillMarked;
      out.push_back(chosen.record);  // no count or size of its own: the writer sets them true
      if (chosen.choice != Choice::Unanimous || !chosen.missing.empty()) {
        mended.notes.push_back({track, std::move(chosen)});
      }
    }
  }
  return mended;
}

std::vector<SectorPrint> PrintsOf(const DiskCopy& copy) {
  std::vector<SectorPrint> prints;
  for (const auto& [track, records] : copy.tracks) {
    for (const d88::Record& record : records) {
      if (IsMarked(record)) continue;
      std::uint64_t hash = 0xcbf29ce484222325;  // FNV-1a
      for (const std::uint8_t byte : record.data) hash = (hash ^ byte) * 0x100000001b3;
      prints.push_back({static_cast<std::uint16_t>(track), IdOf(record), hash});
    }
  }
  // One a sector: its first unmarked copy (the sort keeps their order).
  std::stable_sort(prints.begin(), prints.end(), [](const SectorPrint& a, const SectorPrint& b) {
    return std::tie(a.track, a.id) < std::tie(b.track, b.id);
  });
  prints.erase(
      std::unique(prints.begin(), prints.end(),
                  [](const SectorPrint& a, const SectorPrint& b) { return a.track == b.track && a.id == b.id; }),
      prints.end());
  return prints;
}

std::vector<DumpDisk> DisksOf(const DumpImage& dump, int place) {
  std::vector<DumpDisk> disks;
  DiskCopy copy;
  for (std::int32_t index = 0; index < dump.image->DiskCount(); ++index) {
    if (!IsADisk(*dump.image, index)) continue;
    const diskset::DiskKind* kind = KindOf(*dump.image, index, dump.length);
    if (!ReadDiskCopy(*dump.image, index, dump.length, copy)) break;  // the image says why
    disks.push_back({place, index, kind, PrintsOf(copy)});
  }
  return disks;
}

bool MendFromDumps(std::span<const DumpImage> dumps, const DiskToMend& disk, MendedFromDumps& result, int& failedDump) {
  result.reads.assign(disk.reads.size(), {});
  for (std::size_t read = 0; read < disk.reads.size(); ++read) {
    const DumpImage& dump = dumps[static_cast<std::size_t>(disk.reads[read].dump)];
    if (!ReadDiskCopy(*dump.image, disk.reads[read].index, dump.length, result.reads[read])) {
      failedDump = disk.reads[read].dump;
      return false;
    }
  }
  result.mended = MendDisk(result.reads);
  return true;
}

}  // namespace d88mend
