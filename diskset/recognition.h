// Recognising the disks of the set by their boot sector.
//
// The boot sector is sector C 0, H 0, R 1, N 1 of track index 0, 256 bytes.
// Only 13 of its bytes count: the 12-byte DiskSignature at 240 and the DiskId,
// the disk-kind byte, at 252. The disk's name and media type play no part.
#ifndef D88CUT_DISKSET_RECOGNITION_H
#define D88CUT_DISKSET_RECOGNITION_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "d88/d88_image.h"
#include "diskset/cut_catalogue.h"

namespace diskset {

inline constexpr std::size_t BootSectorSize = 256;
// The boot sector's place: track index 0, sector C 0, H 0, R 1, N 1.
inline constexpr std::int32_t BootTrack = 0;
inline constexpr std::int32_t BootC = 0;
inline constexpr std::int32_t BootH = 0;
inline constexpr std::int32_t BootR = 1;
inline constexpr std::int32_t BootN = 1;
inline constexpr std::size_t DiskSignatureOffset = 240;
inline constexpr std::size_t DiskIdOffset = 252;

// "PSY･O･BLADE " in Shift-JIS: A5 is the half-width katakana middle dot and the
// last byte a blank. Compared as raw bytes, all twelve.
inline constexpr std::array<std::uint8_t, 12> DiskSignature = {0x50, 0x53, 0x59, 0xA5, 0x4F, 0xA5,
                                                               0x42, 0x4C, 0x41, 0x44, 0x45, 0x20};

struct DiskKind {
  std::uint8_t diskId;
  const char* name;     // ASCII; the message is the name, a blank and RecognisedText
  const CutPlan* cuts;  // null for the disks that carry nothing to cut
};

inline constexpr DiskKind DiskKinds[] = {
    {'1', "Program Disk", &ProgramDiskPlan},
    {'2', "Disk A", &DiskAPlan},
    {'3', "Disk B", nullptr},
    {'4', "Disk C", &DiskCPlan},
    {'5', "Disk D", nullptr},
    {'U', "Data Disk", nullptr},
};

// "を認識しました." in Shift-JIS, the tail of every recognition message.
inline constexpr char RecognisedText[] = "\x82\xF0\x94\x46\x8E\xAF\x82\xB5\x82\xDC\x82\xB5\x82\xBD.";

enum class Verdict {
  Recognised,
  BootSectorShort,  // missing, or fewer than BootSectorSize bytes arrived
  SignatureDiffers,
  UnknownDiskId,
};

struct Recognition {
  Verdict verdict;
  std::uint8_t diskId;   // meaningful from UnknownDiskId on
  const DiskKind* kind;  // set when Recognised
};

// Reads the selected disk's boot sector into `destination`; returns the bytes
// delivered, 0 when there is no such sector.
std::int32_t ReadBootSector(d88::D88Image& image, std::span<std::uint8_t, BootSectorSize> destination);

// The same lookup as a one-sector run, saying where and why it stops; for
// reports.
d88::D88Image::RunReport DescribeBootSectorRead(d88::D88Image& image,
                                                std::span<std::uint8_t, BootSectorSize> destination);

// Judges the bytes that a boot-sector read delivered.
Recognition Recognise(std::span<const std::uint8_t> bootSector);

// Whether d88cut's walk of the open image recognises any disk of the set in
// it (each disk selected in turn, as the walk selects it): what makes a
// file worth a D88 report beside what else it is.
bool RecognisesADisk(d88::D88Image& image);

// Whether a record carries the boot sector's ID, 0/0/1/1 (on track 0, any
// copy of it: a dump may store it more than once).
bool IsBootSectorId(const d88::D88Image::SectorRecord& record);

// The verdict on one copy of the boot sector as the image holds it: its
// first BootSectorSize bytes; BootSectorShort for a copy with fewer, or
// whose bytes cannot be read.
Recognition RecogniseCopy(d88::D88Image& image, const d88::D88Image::SectorRecord& copy);

}  // namespace diskset

#endif  // D88CUT_DISKSET_RECOGNITION_H
