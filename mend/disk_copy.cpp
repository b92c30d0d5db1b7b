#include "mend/disk_copy.h"

#include <algorithm>
#include <array>

#include "d88/track_room.h"
#include "diskset/cut_catalogue.h"

namespace d88mend {

namespace {

using d88::D88Image;

bool Select(D88Image& image, std::int32_t index) {
  if (!image.SelectDisk(index)) return false;
  image.SetSectorRange(diskset::FirstSector, diskset::LastSector);
  return true;
}

// Whether `track` of the selected disk has records to take.
bool Taken(const D88Image& image, std::int32_t track) {
  return image.HasTrack(track) && image.TrackOffsets()[track] != image.DiskSize();
}

d88::Record RecordOf(D88Image& image, const D88Image::SectorRecord& found) {
  d88::Record record{.c = found.id[d88::SectorIdOffsetC],
                     .h = found.id[d88::SectorIdOffsetH],
                     .r = found.id[d88::SectorIdOffsetR],
                     .n = found.id[d88::SectorIdOffsetN],
                     .density = found.density,
                     .deleted = found.deleted,
                     .status = found.status};
  record.data.resize(found.dataSize);
  const std::size_t got =
      image.ReadBytes(found.position + static_cast<std::int64_t>(d88::SectorHeaderSize), record.data);
  record.data.resize(got);  // a file that ends within the data holds no more of it
  return record;
}

// The records in the room of `track` of the selected disk.
d88::RoomRecords InRoom(D88Image& image, std::int32_t track, std::uint64_t fileLength) {
  return d88::WalkRoom(image, track, d88::RoomOf(image, track, fileLength));
}

}  // namespace

bool IsMarked(std::uint8_t status, std::int32_t sizeCode, std::int64_t dataSize) {
  return d88::IsDamaged(status) || !d88::HasNominalSize(sizeCode, dataSize);
}

bool IsMarked(const d88::Record& record) {
  return IsMarked(record.status, record.n, static_cast<std::int64_t>(record.data.size()));
}

bool ReadDiskCopy(D88Image& image, std::int32_t index, std::uint64_t fileLength, DiskCopy& copy) {
  copy = {};
  if (!Select(image, index)) return false;
  copy.name = image.DiskName();
  copy.mediaType = static_cast<std::uint8_t>(image.MediaType());
  copy.writeProtect = static_cast<std::uint8_t>(image.WriteProtect());
  for (std::int32_t track = 0; track < image.TableEntries(); ++track) {
    if (!Taken(image, track)) continue;
    const d88::RoomRecords records = InRoom(image, track, fileLength);
    if (records.inRoom.empty()) continue;
    if (const D88Image::SectorRecord& only = records.inRoom.front();
        records.inRoom.size() == 1 && only.sectorCount == 0 && only.dataSize == 0) {
      d88::Record blank = RecordOf(image, only);
      blank.sectorCount = 0;
      copy.unformatted.emplace(track, std::move(blank));
      continue;
    }
    d88::Track& into = copy.tracks[track];
    for (const D88Image::SectorRecord& found : records.inRoom) into.push_back(RecordOf(image, found));
  }
  return !image.IoError();
}

bool IsADisk(D88Image& image, std::int32_t index) {
  const auto offsets = image.DiskOffsets();
  if (std::find(offsets.begin(), offsets.begin() + index, offsets[index]) != offsets.begin() + index) return false;
  if (!Select(image, index)) return false;
  // A blank disk (no track, a header of its own size) is a disk of the dump.
  if (image.DiskSize() >= static_cast<std::int32_t>(d88::DiskHeaderSize)) return true;
  for (std::int32_t track = 0; track < image.TableEntries(); ++track) {
    if (Taken(image, track)) return true;
  }
  return false;
}

const diskset::DiskKind* KindOf(D88Image& image, std::int32_t index, std::uint64_t fileLength) {
  if (!Select(image, index) || !Taken(image, diskset::BootTrack)) return nullptr;
  const d88::RoomRecords records = InRoom(image, diskset::BootTrack, fileLength);
  const diskset::DiskKind* marked = nullptr;
  for (const D88Image::SectorRecord& found : records.inRoom) {
    if (!diskset::IsBootSectorId(found)) continue;
    const diskset::Recognition recognition = diskset::RecogniseCopy(image, found);
    if (recognition.verdict != diskset::Verdict::Recognised) continue;
    if (!IsMarked(found.status, found.id[d88::SectorIdOffsetN], found.dataSize)) return recognition.kind;
    if (marked == nullptr) marked = recognition.kind;
  }
  return marked;
}

std::optional<CutShort> WhereCutShort(D88Image& image, std::uint64_t fileLength) {
  for (std::int32_t index = 0; index < image.DiskCount(); ++index) {
    const auto offset = static_cast<std::uint64_t>(image.DiskOffsets()[index]);
    if (!Select(image, index) || offset + static_cast<std::uint64_t>(image.DiskSize()) <= fileLength) continue;
    std::int32_t last = -1;  // the track that starts last before the end
    for (std::int32_t track = 0; track < image.TableEntries(); ++track) {
      const auto start = static_cast<std::uint64_t>(image.TrackOffsets()[track]);
      if (image.HasTrack(track) && offset + start < fileLength &&
          (last < 0 || start > static_cast<std::uint64_t>(image.TrackOffsets()[last]))) {
        last = track;
      }
    }
    if (last >= 0) return CutShort{index, last};
  }
  return std::nullopt;
}

std::int64_t MarkedSectors(D88Image& image, std::uint64_t fileLength) {
  std::int64_t marked = 0;
  for (std::int32_t index = 0; index < image.DiskCount(); ++index) {
    if (!IsADisk(image, index)) continue;
    for (std::int32_t track = 0; track < image.TableEntries(); ++track) {
      if (!Taken(image, track)) continue;
      const d88::RoomRecords records = InRoom(image, track, fileLength);
      for (const D88Image::SectorRecord& found : records.inRoom) {
        if (IsMarked(found.status, found.id[d88::SectorIdOffsetN], found.dataSize)) ++marked;
      }
    }
  }
  return marked;
}

}  // namespace d88mend
