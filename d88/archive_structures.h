// Whether an archive's whole structure holds, each from the format's
// published layout: every header the format chains walked to its end, with
// its CRC or checksum, and the sizes it gives staying inside the file. A
// structure that holds says the file is that archive; one that breaks (a
// download cut short, a damaged copy) says the file is that archive damaged,
// as its mark still shows. The checks read only headers, never the data they
// describe, so a file costs a few reads per member.
//
// Each takes the open image's reader (positional reads of the file), the
// file's first bytes (`head`, as many as the file has up to a disk header's
// size) and the file's length.
#ifndef D88_ARCHIVE_STRUCTURES_H
#define D88_ARCHIVE_STRUCTURES_H

#include <cstdint>
#include <span>

#include "d88/d88_image.h"

namespace d88::archive {

// ZIP: the end record (its comment ends the file), a ZIP64 locator and end
// record where the end record defers to them, the central directory right
// before them, and each local header it names, its data (sizes from the
// directory, as a data descriptor leaves the local ones 0) ending before the
// directory; the first member at the file's start.
bool ZipHolds(D88Image& image, std::span<const std::uint8_t> head, std::uint64_t fileLength);

// LZH: every member's header, levels 0 to 3, walked from the start to the
// terminating 0 that ends the file, each with its checksum (levels 0 and 1)
// or its header CRC (2 and 3).
bool LzhHolds(D88Image& image, std::uint64_t fileLength);

// 7z: the start header's CRC, and the next header it points at ending the
// file, its CRC too.
bool SevenZipHolds(D88Image& image, std::span<const std::uint8_t> head, std::uint64_t fileLength);

// RAR 4 and 5: every block walked from the archive's header to its end
// block (or, for RAR 4, the file's end), each header's CRC; headers past an
// encryption header are not read.
bool RarHolds(D88Image& image, std::span<const std::uint8_t> head, std::uint64_t fileLength);

// xz: the stream header's CRC and, at the end (after any stream padding),
// the stream footer, its CRC and an index where it says.
bool XzHolds(D88Image& image, std::span<const std::uint8_t> head, std::uint64_t fileLength);

// bzip2: its header and first block's (or the end's) magic, and the
// end-of-stream mark in the file's last bits.
bool Bzip2Holds(D88Image& image, std::span<const std::uint8_t> head, std::uint64_t fileLength);

// CAB: its header's size the file's, its version, its folders' and files'
// entries inside the file.
bool CabHolds(D88Image& image, std::span<const std::uint8_t> head, std::uint64_t fileLength);

// gzip: its header alone. A gzip cut short cannot be told without inflating
// its data: its trailer is the last eight bytes, whatever they are.
bool GzipHolds(std::span<const std::uint8_t> head, std::uint64_t fileLength);

// The CRC-32 of ZIP, 7z, RAR and xz (reflected, polynomial 0xEDB88320), of
// `bytes` after `crc` (0 to begin).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace d88::archive

#endif  // D88_ARCHIVE_STRUCTURES_H
