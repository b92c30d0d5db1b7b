#include "tests/support/d88_writer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace d88test {

namespace {

// The layout is restated here, not taken from the reader, so that a fault in
// the reader's constants shows in the tests instead of being shared by them.
constexpr std::size_t DiskHeaderSize = 688;
constexpr std::size_t DiskNameSize = 16;
constexpr std::size_t WriteProtectOffset = 26;
constexpr std::size_t MediaTypeOffset = 27;
constexpr std::size_t DiskSizeOffset = 28;
constexpr std::size_t TrackTableOffset = 32;
constexpr std::size_t TrackEntrySize = 4;
constexpr int TrackCount = 164;
// Where the tool looks in a boot sector.
constexpr std::size_t SignatureOffset = 240;
constexpr std::size_t DiskIdOffset = 252;

std::size_t TrackEntryOffset(int index) { return TrackTableOffset + TrackEntrySize * static_cast<std::size_t>(index); }

void AppendLe16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendRecord(Bytes& out, const Record& record, std::size_t recordsInTrack) {
  out.insert(out.end(), {record.c, record.h, record.r, record.n});
  AppendLe16(out, record.sectorCount.value_or(static_cast<std::uint16_t>(recordsInTrack)));
  out.insert(out.end(), {record.density, record.deleted, record.status, 0, 0, 0, 0, 0});
  AppendLe16(out, record.dataSize.value_or(static_cast<std::uint16_t>(record.data.size())));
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
    if (index >= 0 && index < slots) {
      SetLe32(out, TrackEntryOffset(index), static_cast<std::uint32_t>(out.size()));
    }
    for (const Record& record : track) AppendRecord(out, record, track.size());
  }
  for (const auto& [index, entry] : disk.trackOffsetEntries) {
    SetLe32(out, TrackEntryOffset(index), entry);
  }
  // A short table: the disk still has a whole header's room when it has no track.
  if (out.size() < DiskHeaderSize) out.resize(DiskHeaderSize, 0);
  SetLe32(out, DiskSizeOffset, disk.size.value_or(static_cast<std::uint32_t>(out.size())));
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

void SetByte(Bytes& image, std::size_t offset, std::uint8_t value) { image.at(offset) = value; }

void SetLe16(Bytes& image, std::size_t offset, std::uint16_t value) {
  SetByte(image, offset, static_cast<std::uint8_t>(value));
  SetByte(image, offset + 1, static_cast<std::uint8_t>(value >> 8));
}

void SetLe32(Bytes& image, std::size_t offset, std::uint32_t value) {
  SetLe16(image, offset, static_cast<std::uint16_t>(value));
  SetLe16(image, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

void Truncate(Bytes& image, std::size_t size) { image.resize(std::min(size, image.size())); }

Bytes SectorData(std::uint8_t seed, int track, int r) {
  Bytes data(StandardSectorSize);
  for (std::size_t i = 0; i < data.size(); ++i) {
    data[i] = static_cast<std::uint8_t>(seed * 151u + static_cast<unsigned>(track) * 37u +
                                        static_cast<unsigned>(r) * 11u + i * 7u);
  }
  data[0] = seed;
  data[1] = static_cast<std::uint8_t>(track);
  data[2] = static_cast<std::uint8_t>(r);
  return data;
}

Track StandardTrack(std::uint8_t seed, int track) {
  Track out;
  for (int r = 1; r <= StandardSectorsPerTrack; ++r) {
    out.push_back({.c = static_cast<std::uint8_t>(track / 2),
                   .h = static_cast<std::uint8_t>(track % 2),
                   .r = static_cast<std::uint8_t>(r),
                   .n = 1,
                   .data = SectorData(seed, track, r)});
  }
  return out;
}

Bytes BootSector(std::uint8_t diskId) {
  // "PSY-O-BLADE " with the half-width katakana middle dots of Shift-JIS.
  static constexpr std::uint8_t Signature[12] = {0x50, 0x53, 0x59, 0xA5, 0x4F, 0xA5,
                                                 0x42, 0x4C, 0x41, 0x44, 0x45, 0x20};
  Bytes sector(StandardSectorSize, 0xE5);
  std::copy(std::begin(Signature), std::end(Signature), sector.begin() + SignatureOffset);
  sector[DiskIdOffset] = diskId;
  return sector;
}

Disk BootOnlyDisk(std::uint8_t diskId) {
  Disk disk{.name = "BOOT " + std::string(1, static_cast<char>(diskId))};
  disk.tracks[0] = {Record{.data = BootSector(diskId)}};
  return disk;
}

Disk CompleteDisk(std::uint8_t diskId, std::uint8_t seed) {
  Disk disk{.name = "DISK " + std::string(1, static_cast<char>(diskId)), .mediaType = 0x00};
  for (int t = 0; t < StandardTrackCount; ++t) disk.tracks[t] = StandardTrack(seed, t);
  disk.tracks[0][0].data = BootSector(diskId);
  return disk;
}

Bytes StandardRun(std::uint8_t seed, int track, int r, int count) {
  Bytes out;
  for (int i = 0; i < count; ++i) {
    const Bytes data = SectorData(seed, track, r);
    out.insert(out.end(), data.begin(), data.end());
    if (++r > StandardSectorsPerTrack) {
      r = 1;
      ++track;
    }
  }
  return out;
}

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  Bytes bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    throw std::runtime_error("cannot read " + path.string());
  }
  return bytes;
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, Bytes> FilesIn(const std::filesystem::path& folder) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadFile(entry.path());
  }
  return files;
}

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace d88test
