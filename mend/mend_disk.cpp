#include "mend/mend_disk.h"

#include <array>
#include <map>

#include "d88/track_room.h"

namespace d88mend {

namespace {

using Id = std::array<std::uint8_t, 4>;

Id IdOf(const d88::Record& record) { return {record.c, record.h, record.r, record.n}; }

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
    // The IDs in the order they first come, and every copy of each.
    std::vector<Id> order;
    std::map<Id, std::vector<SectorCopy>> copies;
    for (int read = 0; read < count; ++read) {
      const auto found = reads[static_cast<std::size_t>(read)].tracks.find(track);
      if (found == reads[static_cast<std::size_t>(read)].tracks.end()) continue;
      for (const d88::Record& record : found->second) {
        std::vector<SectorCopy>& of = copies[IdOf(record)];
        if (of.empty()) order.push_back(IdOf(record));
        // A read's own copies of an ID count as reads of it too (a weak sector stored again).
        of.push_back({read, &record});
      }
    }
    if (order.empty()) continue;
    // No more than a walk takes: the mended image reads in linear time.
    if (order.size() > static_cast<std::size_t>(d88::MaxWalked)) order.resize(static_cast<std::size_t>(d88::MaxWalked));
    d88::Track& out = mended.disk.tracks[track];
    for (const Id& id : order) {
      ChosenSector chosen = ChooseSector(copies[id], count);
      ++mended.sectors;
      if (chosen.from >= 0) ++mended.takenFrom[static_cast<std::size_t>(chosen.from)];
      if (chosen.choice == Choice::ByteMajority || chosen.choice == Choice::StillMarked) ++mended.stillMarked;
      out.push_back(chosen.record);  // no count or size of its own: the writer sets them true
      if (chosen.choice != Choice::Unanimous || !chosen.missing.empty()) {
        mended.notes.push_back({track, std::move(chosen)});
      }
    }
  }
  return mended;
}

std::vector<DumpDisk> DisksOf(const DumpImage& dump, int place) {
  std::vector<DumpDisk> disks;
  for (std::int32_t index = 0; index < dump.image->DiskCount(); ++index) {
    if (IsADisk(*dump.image, index)) disks.push_back({place, index, KindOf(*dump.image, index, dump.length)});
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
