/*
 * Makes disks in memory from a seed, damages built images in place, and moves bytes and names
 * between memory and the file system. CompleteDisk gets its tracks from StandardTrack, which fills
 * each sector through SectorData; StandardRun calls the same SectorData, so its bytes match what
 * such a disk stores. The boot sector is the exception: CompleteDisk puts it over the first sector
 * of track 0, while StandardRun gives the plain pattern there.
 */
#include "tests/support/d88_writer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace d88test {

namespace {

// Where the tool looks in a boot sector, restated.
constexpr std::size_t SignatureOffset = 240;
constexpr std::size_t DiskIdOffset = 252;

}  // namespace

// Works on its own copy of the disk, so the caller's stays whole. The bad record keeps the good
// one's sector ID and data size and takes its place at `index`, which moves the good one to index
// + 1. A track or index that is not there throws.
Disk WithBadCopyFirst(Disk disk, int track, std::size_t index) {
  Track& records = disk.tracks.at(track);
  Record bad = records.at(index);
  bad.status = 0xB0;
  bad.data.assign(bad.data.size(), 0xEE);
  records.insert(records.begin() + static_cast<std::ptrdiff_t>(index), bad);
  return disk;
}

void SetByte(Bytes& image, std::size_t offset, std::uint8_t value) { image.at(offset) = value; }

void SetLe16(Bytes& image, std::size_t offset, std::uint16_t value) {
  SetByte(image, offset, static_cast<std::uint8_t>(value));
  SetByte(image, offset + 1, static_cast<std::uint8_t>(value >> 8));
}

// Low byte first: 0x12345678 is stored as 78 56 34 12. An offset past the end throws, since
// SetByte uses at().
void SetLe32(Bytes& image, std::size_t offset, std::uint32_t value) {
  SetLe16(image, offset, static_cast<std::uint16_t>(value));
  SetLe16(image, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

// Without the minimum, a size above the present one would make resize grow the image with zeros.
void Truncate(Bytes& image, std::size_t size) { image.resize(std::min(size, image.size())); }

Bytes SectorData(std::uint8_t seed, int track, int r) {
  Bytes data(StandardSectorSize);
  for (std::size_t i = 0; i < data.size(); ++i) {
    // The sum is kept modulo 256: seed 1, track 2, sector 3, i = 3 gives 151 + 74 + 33 + 21 = 279,
    // stored as 23.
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
    // Two heads share a cylinder number, so track 5 becomes C 2, H 1.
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
  // The 12 bytes fill 240 to 251, so the disk ID follows directly at 252.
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
    // From track 0, R 17, a count of 3 gives R 17 and R 18 of track 0, then R 1 of track 1.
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
  // Opening at the end makes tellg give the file's size; the seek back to 0 must come before the
  // read.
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
  // A directory iterator promises no order, so sorting lets tests compare against a fixed list.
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
  // The char8_t string tells the path that the text is UTF-8; a plain char string would be taken
  // in the platform's own narrow encoding.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace d88test
