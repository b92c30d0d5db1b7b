// A small D88 image writer for tests, fuzz seeds and the demo.
//
// Describe disks as plain values, then build their bytes. Every field the
// reader interprets can be set to a lie: a record's sectorCount or dataSize,
// a disk's size, any track offset table entry. Corruption helpers change a
// built image in place (set a byte, shrink it), so bad input is made in code
// rather than checked in.
#ifndef D88CUT_TESTS_SUPPORT_D88_WRITER_H
#define D88CUT_TESTS_SUPPORT_D88_WRITER_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace d88test {

using Bytes = std::vector<std::uint8_t>;

struct Record {
  std::uint8_t c = 0;
  std::uint8_t h = 0;
  std::uint8_t r = 1;
  std::uint8_t n = 1;
  Bytes data;
  std::optional<std::uint16_t> sectorCount;  // default: the records in its track
  std::optional<std::uint16_t> dataSize;     // default: data.size()
  // What a dump tool says of the sector: bytes 6..8 of its header.
  std::uint8_t density = 0;  // 0x40: FM
  std::uint8_t deleted = 0;  // non-zero: deleted data
  std::uint8_t status = 0;   // the FDC status, 0xB0 a data CRC error, ...
};

using Track = std::vector<Record>;

struct Disk {
  std::string name;  // up to 16 bytes are stored
  std::uint8_t mediaType = 0;
  std::map<int, Track> tracks;                      // by track index; tracks are stored in index order
  std::optional<std::uint32_t> size;                // default: the bytes built
  std::map<int, std::uint32_t> trackOffsetEntries;  // overrides of table entries
  std::uint8_t writeProtect = 0;                    // 0x10: protected
  // Slots of the track table written (160 for the header of older tools):
  // the first track then starts right after them, where the last slots of a
  // full table would stand.
  int tableEntries = 164;
};

// The bytes of one disk: its header, then its tracks.
Bytes BuildDisk(const Disk& disk);
// Disks stored back to back.
Bytes BuildImage(std::span<const Disk> disks);

// --- Corruption helpers ----------------------------------------------------
void SetByte(Bytes& image, std::size_t offset, std::uint8_t value);
void SetLe16(Bytes& image, std::size_t offset, std::uint16_t value);
void SetLe32(Bytes& image, std::size_t offset, std::uint32_t value);
void Truncate(Bytes& image, std::size_t size);

// --- Disks of the shape the tool reads --------------------------------------
// Sector size of size code 1, the code of every sector of the disk set.
inline constexpr std::size_t StandardSectorSize = 256;
inline constexpr int StandardSectorsPerTrack = 18;
inline constexpr int StandardTrackCount = 80;

// Distinct contents for every (seed, track, sector): the first three bytes tag
// the sector, the rest is a pattern of all three.
Bytes SectorData(std::uint8_t seed, int track, int r);
// Track `track` with sectors R 1..18, C = track / 2, H = track % 2, N 1.
Track StandardTrack(std::uint8_t seed, int track);
// A boot sector carrying the disk-set signature and `diskId` at byte 252.
Bytes BootSector(std::uint8_t diskId);
// A disk whose only track, 0, holds the boot sector for `diskId`.
Disk BootOnlyDisk(std::uint8_t diskId);
// A disk of StandardTrackCount standard tracks whose track 0 sector 1 is the
// boot sector for `diskId`.
Disk CompleteDisk(std::uint8_t diskId, std::uint8_t seed);
// The data of `count` standard sectors from (track, r) on, stepping into R 1
// of the next track after R 18: what a run read of them must deliver.
Bytes StandardRun(std::uint8_t seed, int track, int r, int count);

// --- Files --------------------------------------------------------------------
void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
Bytes ReadFile(const std::filesystem::path& path);
// Every entry of `folder` by name, sorted; and every file in it with its bytes.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);
std::map<std::string, Bytes> FilesIn(const std::filesystem::path& folder);

// A path as the UTF-8 text that the programs and the reader take, on every
// platform.
std::string Utf8(const std::filesystem::path& path);
// A path from UTF-8 text.
std::filesystem::path PathOf(const std::string& utf8);

// Where writes go to be forgotten.
#ifdef _WIN32
inline constexpr char NullDevice[] = "NUL";
#else
inline constexpr char NullDevice[] = "/dev/null";
#endif

}  // namespace d88test

#endif  // D88CUT_TESTS_SUPPORT_D88_WRITER_H
