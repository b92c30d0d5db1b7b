/*
 * Turns disk descriptions into D88 bytes. BuildDisk lays down a header with an empty track table,
 * appends each track's records while noting where the track starts, then applies the caller's
 * table overrides and lastly the disk size. Table entries count from the disk's own start, so
 * BuildImage can join finished disks without adjusting them. Counts and sizes the caller gives
 * explicitly are written as given, even when they contradict the data; derived ones that do not
 * fit throw Unwritable.
 */
#include "d88/d88_writer.h"

#include <algorithm>

namespace d88 {

namespace {

// Given a slot count instead of an index, this is the header's length: 164 gives 688, 160 gives
// 672.
std::size_t TrackEntryOffset(int index) { return TrackTableOffset + TrackEntrySize * static_cast<std::size_t>(index); }

void SetLe32At(Bytes& out, std::size_t offset, std::uint32_t value) {
  for (std::size_t k = 0; k < 4; ++k) out[offset + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

// A count or size as its 16-bit field holds it.
std::uint16_t Field16(std::size_t value, const char* what) {
  if (value > 0xFFFF) throw Unwritable(std::string("more ") + what + " than 16 bits hold");
  return static_cast<std::uint16_t>(value);
}

void AppendRecord(Bytes& out, const Record& record, std::size_t recordsInTrack) {
  const std::size_t start = out.size();
  out.resize(start + SectorHeaderSize, 0);
  out[start + SectorIdOffsetC] = record.c;
  out[start + SectorIdOffsetH] = record.h;
  out[start + SectorIdOffsetR] = record.r;
  out[start + SectorIdOffsetN] = record.n;
  const std::uint16_t count = record.sectorCount ? *record.sectorCount : Field16(recordsInTrack, "records in a track");
  out[start + SectorCountOffset] = static_cast<std::uint8_t>(count);
  out[start + SectorCountOffset + 1] = static_cast<std::uint8_t>(count >> 8);
  out[start + SectorDensityOffset] = record.density;
  out[start + SectorDeletedOffset] = record.deleted;
  out[start + SectorStatusOffset] = record.status;
  const std::uint16_t size =
      record.dataSize ? *record.dataSize : Field16(record.data.size(), "bytes of a record's data");
  out[start + DataSizeOffset] = static_cast<std::uint8_t>(size);
  out[start + DataSizeOffset + 1] = static_cast<std::uint8_t>(size >> 8);
  out.insert(out.end(), record.data.begin(), record.data.end());
}

}  // namespace

Bytes BuildDisk(const Disk& disk) {
  // Even with 0 slots the header keeps 32 bytes, enough for every fixed field written below.
  const int slots = std::clamp(disk.tableEntries, 0, TrackCount);
  std::size_t total = TrackEntryOffset(slots);
  for (const auto& [index, track] : disk.tracks) {
    for (const Record& record : track) total += SectorHeaderSize + record.data.size();
  }
  Bytes out;
  out.reserve(std::max(total, DiskHeaderSize));
  out.resize(TrackEntryOffset(slots), 0);
  std::copy_n(disk.name.begin(), std::min(disk.name.size(), DiskNameSize), out.begin());
  out[WriteProtectOffset] = disk.writeProtect;
  out[MediaTypeOffset] = disk.mediaType;
  constexpr std::size_t Limit = std::size_t{1} << 31;
  for (const auto& [index, track] : disk.tracks) {
    if (track.empty()) continue;  // entry 0: no track
    if (index < 0 || index >= slots) throw Unwritable("a track whose index has no slot in the table");
    // Must precede the appends: the current length is where the track's first record will land,
    // 688 for the first track after a full table.
    SetLe32At(out, TrackEntryOffset(index), static_cast<std::uint32_t>(out.size()));
    for (const Record& record : track) {
      AppendRecord(out, record, track.size());
      if (!disk.size && out.size() >= Limit) throw Unwritable("a disk of 2^31 bytes or more");
    }
  }
  // Runs after the tracks so that an override wins. An index past the slots overwrites record data
  // if the bytes exist; with 160 slots and no tracks, entry 160 would end at 676, beyond 672, and
  // is dropped.
  for (const auto& [index, entry] : disk.trackOffsetEntries) {
    if (index >= 0 && TrackEntryOffset(index) + TrackEntrySize <= out.size()) {
      SetLe32At(out, TrackEntryOffset(index), entry);
    }
  }
  // A short table: the disk still has a whole header's room when it has no track.
  if (out.size() < DiskHeaderSize) out.resize(DiskHeaderSize, 0);
  SetLe32At(out, DiskSizeOffset, disk.size.value_or(static_cast<std::uint32_t>(out.size())));
  return out;
}

// The next disk follows the bytes actually built, whatever an explicit disk.size claims.
Bytes BuildImage(std::span<const Disk> disks) {
  Bytes out;
  for (const Disk& disk : disks) {
    const Bytes bytes = BuildDisk(disk);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

}  // namespace d88
