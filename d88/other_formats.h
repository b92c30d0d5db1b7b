// Files that are not D88 images, told apart: what users give the tools by
// mistake (the image still in its archive, another disk-image form, any
// other file). A file is named so only when the reader, too, finds no D88 in
// it, so that no real, damaged or truncated D88 image is ever taken for
// something else.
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
  CpcDsk,  // the Amstrad CPC's DSK and extended DSK images
  Imd,     // ImageDisk
  TeleDisk,
  Nfd,         // T98-Next's NFD images
  NotAnImage,  // no known mark, and the first header reads as no D88 at all
};

// The bytes a mark is looked for in: the file's first ones.
inline constexpr std::size_t OtherFormatMarkBytes = 32;

// The format whose mark `start` (the file's first bytes) carries; None for
// no known mark.
OtherFormat MarkOf(std::span<const std::uint8_t> start);

// What the open image is, when it is no D88: a known mark at its start, or
// none but a first header that reads as no D88 at all (no track entry leads
// to a record header in the file, and the size field fits neither the file
// nor any disk). None whenever the first disk has a track whose record header
// lies in the file. Selects disk 0.
OtherFormat OtherFormatOf(D88Image& image, std::uint64_t fileLength);

}  // namespace d88

#endif  // D88_OTHER_FORMATS_H
