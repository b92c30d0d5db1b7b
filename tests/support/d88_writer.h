// D88 images for tests, fuzz seeds and the demo: the product's writer
// (d88/d88_writer.h), whose every field a reader interprets can be set to a
// lie, and beside it disks of the shape the tool reads and corruption helpers
// that change a built image in place (set a byte, shrink it), so bad input is
// made in code rather than checked in. The literal reader (literal_reader.h)
// restates the layout on its own, so that a fault the writer and the reader
// share still shows.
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

#include "d88/d88_writer.h"

namespace d88test {

// The product's writer (d88/d88_writer.h), under the names the tests use.
using d88::BuildDisk;
using d88::BuildImage;
using d88::Bytes;
using d88::Disk;
using d88::Record;
using d88::Track;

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
// `disk` with a failed read of record `index` of `track` stored before it, as
// old dump tools kept one: its data 0xEE, marked as a data CRC error (0xB0).
Disk WithBadCopyFirst(Disk disk, int track, std::size_t index);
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
