// Files that are not D88 images, told apart: what users give the tools by
// mistake (the image still in its archive, another disk-image form, any
// other file). A file is named so when its format's own structure holds
// (each from the format's published layout: an archive's every header
// walked to its end, as d88/archive_structures.h says; a disk-image form's
// header CRC or whole signature text), whatever a
// D88 reading of it says: compressed data is random, and a D88 reading of
// random bytes may well find a track. A mark whose structure does not hold
// names the file only when the reader, too, finds no D88 in it, so that no
// real, damaged or truncated D88 image whose name carries a mark is ever
// taken for something else.
#ifndef D88_OTHER_FORMATS_H
#define D88_OTHER_FORMATS_H

#include <cstdint>
#include <span>

#include "d88/d88_image.h"

namespace d88 {

enum class OtherFormat {
  None,  // a D88 image as far as can be told
  Zip,
  Lzh,
  SevenZip,
  Rar,
  Gzip,
  Bzip2,
  Xz,
  Cab,
  Tar,
  TarOfAnImage,  // a tar whose first member is a D88 image stored as it is, at TarImageOffset
  CpcDsk,        // the Amstrad CPC's DSK and extended DSK images
  Imd,           // ImageDisk
  TeleDisk,
  Nfd,         // T98-Next's NFD images
  NotAnImage,  // no known mark, and the first header reads as no D88 at all
  TooShort,    // shorter than a disk's header, and of no format whose structure holds
};

// The bytes a mark is looked for in: the file's first ones. (A tar's mark
// stands at 257, in its header, which the structure's check reads whole.)
inline constexpr std::size_t OtherFormatMarkBytes = 32;

// Where a tar's first member's bytes start: after its 512-byte header.
inline constexpr std::uint64_t TarImageOffset = 512;

// Whether `header` (a disk's first DiskHeaderSize bytes) starts as a D88
// disk's does: its track table blank (a disk not yet formatted), or its
// lowest entry right after a table of TrackCount entries or an older tool's
// of 160; and no entry past `room` (the bytes from the disk's start to the
// file's end, say). A header whose table does not is no disk's at all,
// whatever its size says (another file's header, junk, in which a real
// header's table may show through); a damaged disk's (its size 0, or too
// small) still is one.
bool TableStartsADisk(std::span<const std::uint8_t> header, std::uint64_t room = UINT64_MAX);

// The format's key in the programs' data ("zip", "tar", ...; "d88" for
// None).
const char* OtherFormatKey(OtherFormat format);

// The format whose mark `start` (the file's first bytes) carries; None for
// no known mark.
OtherFormat MarkOf(std::span<const std::uint8_t> start);

// Whether the structure of `format` holds in the file the open image reads,
// of `fileLength` bytes.
bool StructureHolds(OtherFormat format, D88Image& image, std::uint64_t fileLength);

// Whether a disk of the open image's directory has a track whose first
// record header lies in the file: a D88 reading finds something. Selects
// the disks in turn.
bool ReaderFindsATrack(D88Image& image, std::uint64_t fileLength);

// What the open image is, when it is no D88: a format whose structure holds;
// else, shorter than a disk's header, TooShort; else, when the file reads as
// no D88 at all (no disk's track entry leads to a record header in the file,
// and the first size field fits neither the file nor any disk), the format
// whose mark it carries, or NotAnImage. A D88 cut short after its header, or
// blank, is a D88 whatever its name. Selects disk 0. A file whose mark's
// structure does not hold, and in which no D88's own header holds either
// (a size a disk has, a table that starts a first track where a table
// ends), is that format damaged or cut short: `damaged` says so.
OtherFormat OtherFormatOf(D88Image& image, std::uint64_t fileLength, bool* damaged = nullptr);

}  // namespace d88

#endif  // D88_OTHER_FORMATS_H
