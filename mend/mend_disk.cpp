#include "mend/mend_disk.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <list>
#include <map>
#include <memory_resource>

#include "d88/track_room.h"

namespace d88mend {

namespace {

using Id = std::uint32_t;  // PackedId

Id IdOf(const d88::Record& record) { return PackedId(record.c, record.h, record.r, record.n); }

// A sector of a track: its ID, and which of the sectors that share that ID.
struct Key {
  Id id;
  int occurrence = 0;
  auto operator<=>(const Key&) const = default;
};

// The copies of one track in every read, as sectors; in the memory of the
// track's mend.
struct TrackCopies {
  explicit TrackCopies(std::pmr::memory_resource* memory) : order(memory), copies(memory) {}
  std::pmr::list<Key> order;  // the sectors in the order the reads agree on
  std::pmr::map<Key, std::pmr::vector<SectorCopy>> copies;
};

// An ID that every read of the track holds the same number of times, more
// than once, is that many sectors (a protected track with one ID twice); an
// ID held a different number of times is one sector read several times (a
// weak sector a tool stored again).
std::pmr::map<Id, bool> SeveralSectors(std::span<const d88::Track* const> held, std::pmr::memory_resource* memory) {
  std::pmr::map<Id, std::pmr::vector<int>> times(memory);
  int holding = 0;
  for (const d88::Track* track : held) {
    if (track == nullptr) continue;
    for (const d88::Record& record : *track) {
      std::pmr::vector<int>& of = times[IdOf(record)];
      of.resize(static_cast<std::size_t>(holding) + 1, 0);
      ++of.back();
    }
    ++holding;
  }
  std::pmr::map<Id, bool> several(memory);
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
TrackCopies CopiesOf(std::span<const d88::Track* const> held, std::pmr::memory_resource* memory) {
  const std::pmr::map<Id, bool> several = SeveralSectors(held, memory);
  TrackCopies track(memory);
  std::pmr::map<Key, std::pmr::list<Key>::iterator> placed(memory);
  for (std::size_t read = 0; read < held.size(); ++read) {
    if (held[read] == nullptr) continue;
    std::pmr::map<Id, int> seen(memory);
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
  // What a track's mend holds while it is made, released at once after it:
  // a track of 18 sectors takes under 8 KiB in two reads and under 16 KiB in
  // four; a track past the buffer takes the rest from the heap. On the
  // stack, as a block of the heap of some size is a mapping of its own for
  // every disk (a sanitizer's allocator maps and unmaps it, and its pages
  // fault in again). Not cleared, as nothing reads it before it is written.
  constexpr std::size_t ArenaBytes = std::size_t{32} << 10;
  alignas(std::max_align_t) std::byte arena[ArenaBytes];

  std::vector<const d88::Track*> held;  // each read's copy of the track, if it has one
  for (int track = 0; track < d88::TrackCount; ++track) {
    std::pmr::monotonic_buffer_resource memory(arena, ArenaBytes);
    held.assign(reads.size(), nullptr);
    const d88::Record* unformatted = nullptr;
    for (std::size_t read = 0; read < reads.size(); ++read) {
      if (const auto found = reads[read].tracks.find(track); found != reads[read].tracks.end()) {
        held[read] = &found->second;
      } else if (const auto blank = reads[read].unformatted.find(track);
                 blank != reads[read].unformatted.end() && unformatted == nullptr) {
        unformatted = &blank->second;
      }
    }
    const TrackCopies copies = CopiesOf(held, &memory);
    if (copies.order.empty()) {
      // Unformatted in every read that holds the track: so it stays.
      if (unformatted != nullptr) mended.disk.tracks[track] = {*unformatted};
      continue;
    }
    d88::Track& out = mended.disk.tracks[track];
    out.reserve(std::min(copies.order.size(), static_cast<std::size_t>(d88::MaxWalked)));
    for (const Key& key : copies.order) {
      // No more than a walk takes: the mended image reads in linear time.
      if (out.size() == static_cast<std::size_t>(d88::MaxWalked)) break;
      const auto& all = copies.copies.at(key);
      ChosenSector chosen = ChooseSector(all, count);
      ++mended.sectors;
      // The copy written: the first of the read taken that holds it.
      mended.written.push_back({track, key.id, chosen.choice, chosen.from, chosen.record.status,
                                static_cast<std::uint32_t>(chosen.record.data.size()), mended.copies.size(),
                                all.size()});
      bool taken = false;
      for (const SectorCopy& copy : all) {
        const bool isTheOne = !taken && copy.read == chosen.from && copy.record->status == chosen.record.status &&
                              copy.record->data == chosen.record.data;
        taken = taken || isTheOne;
        mended.copies.push_back(
            {copy.read, copy.record->status, static_cast<std::uint32_t>(copy.record->data.size()), isTheOne});
      }
      if (chosen.from >= 0) ++mended.takenFrom[static_cast<std::size_t>(chosen.from)];
      if (IsMarked(chosen.record)) ++mended.stillMarked;
      if (chosen.choice == Choice::Mended) ++mended.mended;
      // No count or size of its own: the writer sets them true.
      if (chosen.choice != Choice::Unanimous || !chosen.missing.empty()) {
        out.push_back(chosen.record);
        mended.notes.push_back({track, std::move(chosen)});
      } else {
        out.push_back(std::move(chosen.record));
      }
    }
  }
  return mended;
}

std::vector<DumpDisk> DisksOf(const DumpImage& dump, int place) {
  std::vector<DumpDisk> disks;
  for (std::int32_t index = 0; index < dump.image->DiskCount(); ++index) {
    if (!IsADisk(*dump.image, index)) continue;
    DumpDisk& disk = disks.emplace_back(DumpDisk{place, index, KindOf(*dump.image, index, dump.length), {}});
    if (!ReadPrints(*dump.image, index, dump.length, disk.prints)) break;  // the image says why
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
