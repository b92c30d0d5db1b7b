#include "d88/d88_writer.h"

#include <algorithm>

namespace d88 {

namespace {

std::size_t TrackEntryOffset(int index) { return TrackTableOffset + TrackEntrySize * static_cast<std::size_t>(index); }

void SetLe32At(Bytes& out, std::size_t offset, std::uint32_t value) {
  for (std::size_t k = 0; k < 4; ++k) out[offset + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

void AppendRecord(Bytes& out, const Record& record, std::size_t recordsInTrack) {
  const std::size_t start = out.size();
  out.resize(start + SectorHeaderSize, 0);
  out[start + SectorIdOffsetC] = record.c;
  out[start + SectorIdOffsetH] = record.h;
  out[start + SectorIdOffsetR] = record.r;
  out[start + SectorIdOffsetN] = record.n;
  const std::uint16_t count = record.sectorCount.value_or(static_cast<std::uint16_t>(recordsInTrack));
  out[start + SectorCountOffset] = static_cast<std::uint8_t>(count);
  out[start + SectorCountOffset + 1] = static_cast<std::uint8_t>(count >> 8);
  out[start + SectorDensityOffset] = record.density;
  out[start + SectorDeletedOffset] = record.deleted;
  out[start + SectorStatusOffset] = record.status;
  const std::uint16_t size = record.dataSize.value_or(static_cast<std::uint16_t>(record.data.size()));
  out[start + DataSizeOffset] = static_cast<std::uint8_t>(size);
  out[start + DataSizeOffset + 1] = static_cast<std::uint8_t>(size >> 8);
  out.insert(out.end(), record.data.begin(), record.data.end());
}

}  // namespace

Bytes BuildDisk(const Disk& disk) {
  const int slots = std::clamp(disk.tableEntries, 0, TrackCount);
  Bytes out(TrackEntryOffset(slots), 0);
  std::copy_n(disk.name.begin(), std::min(disk.name.size(), DiskNameSize), out.begin());
  out[WriteProtectOffset] = disk.writeProtect;
  out[MediaTypeOffset] = disk.mediaType;
  for (const auto& [index, track] : disk.tracks) {
    if (index >= 0 && index < slots) SetLe32At(out, TrackEntryOffset(index), static_cast<std::uint32_t>(out.size()));
    for (const Record& record : track) AppendRecord(out, record, track.size());
  }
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

Bytes BuildImage(std::span<const Disk> disks) {
  Bytes out;
  for (const Disk& disk : disks) {
    const Bytes bytes = BuildDisk(disk);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

}  // namespace d88
