#include "mend/disk_copy.h"

#include <algorithm>
#include <span>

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

// The data of `found` in `bytes`, which hold the file from `from` on: a
// file that ends within the data holds no more of it.
std::span<const std::uint8_t> DataOf(const D88Image::SectorRecord& found, std::span<const std::uint8_t> bytes,
                                     std::int64_t from) {
  const auto start = static_cast<std::size_t>(found.position + static_cast<std::int64_t>(d88::SectorHeaderSize) - from);
  if (start >= bytes.size()) return {};
  return bytes.subspan(start, std::min<std::size_t>(found.dataSize, bytes.size() - start));
}

d88::Record RecordOf(const D88Image::SectorRecord& found, std::span<const std::uint8_t> bytes, std::int64_t from) {
  const auto data = DataOf(found, bytes, from);
  return {.c = found.id[d88::SectorIdOffsetC],
          .h = found.id[d88::SectorIdOffsetH],
          .r = found.id[d88::SectorIdOffsetR],
          .n = found.id[d88::SectorIdOffsetN],
          .data = d88::Bytes(data.begin(), data.end()),
          .density = found.density,
          .deleted = found.deleted,
          .status = found.status};
}

// Reads the bytes of `records` (a walk's, which lie one after another) into
// `bytes` at once, from the first record's header on.
void ReadBytesOf(D88Image& image, const std::vector<D88Image::SectorRecord>& records, d88::Bytes& bytes) {
  const std::int64_t from = records.front().position;
  std::int64_t to = from;
  for (const D88Image::SectorRecord& found : records) {
    to = std::max(to, found.position + static_cast<std::int64_t>(d88::SectorHeaderSize) + found.dataSize);
  }
  bytes.resize(static_cast<std::size_t>(to - from));
  bytes.resize(image.ReadBytes(from, bytes));
}

// A tool's mark of an unformatted track: one record that counts no sectors
// and holds no data.
bool IsUnformatted(const std::vector<D88Image::SectorRecord>& records) {
  return records.size() == 1 && records.front().sectorCount == 0 && records.front().dataSize == 0;
}

// The records in the room of `track` of the selected disk.
d88::RoomRecords InRoom(D88Image& image, std::int32_t track, std::uint64_t fileLength) {
  return d88::WalkRoom(image, track, d88::RoomOf(image, track, fileLength));
}

// Calls `visit(track, records, bytes, from)` for every track of the selected
// disk that has records: the records of its room, and their bytes, which
// hold the file from `from` on. False when a read of the image failed.
template <class Visit>
bool EachTrack(D88Image& image, std::uint64_t fileLength, Visit&& visit) {
  d88::Bytes bytes;
  for (std::int32_t track = 0; track < image.TableEntries(); ++track) {
    if (!Taken(image, track)) continue;
    const d88::RoomRecords records = InRoom(image, track, fileLength);
    if (records.inRoom.empty()) continue;
    ReadBytesOf(image, records.inRoom, bytes);
    visit(track, records.inRoom, std::span<const std::uint8_t>(bytes), records.inRoom.front().position);
  }
  return !image.IoError();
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
  return EachTrack(image, fileLength, [&](std::int32_t track, const auto& records, auto bytes, std::int64_t from) {
    if (IsUnformatted(records)) {
      d88::Record blank = RecordOf(records.front(), bytes, from);
      blank.sectorCount = 0;
      copy.unformatted.emplace(track, std::move(blank));
      return;
    }
    d88::Track& into = copy.tracks[track];
    into.reserve(records.size());
    for (const D88Image::SectorRecord& found : records) into.push_back(RecordOf(found, bytes, from));
  });
}

bool ReadPrints(D88Image& image, std::int32_t index, std::uint64_t fileLength, Prints& prints) {
  prints = {};
  if (!Select(image, index)) return false;
  std::vector<SectorPrint> copies;
  const bool read =
      EachTrack(image, fileLength, [&](std::int32_t track, const auto& records, auto bytes, std::int64_t from) {
        if (IsUnformatted(records)) return;
        for (const D88Image::SectorRecord& found : records) {
          const auto data = DataOf(found, bytes, from);
          const bool marked =
              IsMarked(found.status, found.id[d88::SectorIdOffsetN], static_cast<std::int64_t>(data.size()));
          const std::uint32_t id = PackedId(found.id[0], found.id[1], found.id[2], found.id[3]);
          copies.push_back({static_cast<std::uint16_t>(track), id, marked ? 0 : DataHash(data)});
        }
      });
  prints = PrintsOf(copies);
  return read;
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
