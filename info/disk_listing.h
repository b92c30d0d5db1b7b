// Which disks of the directory d88info lists in a block of their own, and
// the one line that stands for the others. The directory itself, and with
// it d88cut, takes every disk as it is; the report says what a disk truly is:
//
//   disks 2-63: start at offset 392368, where disk 1 does (a disk size of 0): the same bytes, not listed again
//   disk 1: offset 392368, 688 bytes of zeros where a header would be: no disk
//   disk 1: offset 30000, inside track 5 of disk 0: disk 0's size field, 30000, is smaller than where ...
//
// A disk d88cut finds is always listed in full, or said to be the same bytes
// as one that is; a sound image has every disk listed in full.
#ifndef D88CUT_INFO_DISK_LISTING_H
#define D88CUT_INFO_DISK_LISTING_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "d88/d88_image.h"
#include "diskset/recognition.h"
#include "frame/messages.h"

namespace d88info {

// How a disk of the directory is shown.
enum class Listing {
  Full,          // a block of its own
  SameStart,     // where an earlier disk starts (a size of 0 before it): the same bytes
  InsideHeader,  // inside the header of the disk before it (a size below a header)
  InsideTracks,  // inside the tracks of an earlier disk whose size is smaller than where they lie
  Empty,         // a header of zero bytes: padding after the last disk, no disk
  NoDisk,        // the bytes after the last real disk, read as a header that leads nowhere
  HeaderLost,    // the report's own: a header listed that could not be read again
};

struct DiskListing {
  Listing listing = Listing::Full;
  std::int32_t reference = -1;  // SameStart: the first disk at that offset; InsideTracks: the disk
  std::int32_t track = -1;      // InsideTracks: the track of `reference` it starts in
  std::uint32_t size = 0;       // InsideTracks: the size field of `reference`
  std::uint64_t trackEnd = 0;   // InsideTracks of its last track: where that track's records end
  // d88cut's verdict on the disk, where the listing read its boot sector to
  // choose: the report need not read it again.
  std::optional<diskset::Recognition> recognition;
};

// The listing's key in the report as data: "full", "same_start", ...
const char* ListingKey(Listing listing);

// Every disk's listing, in directory order. Selects disks on the way.
std::vector<DiskListing> ListingsOf(d88::D88Image& image, std::uint64_t fileLength);

// The last disk that the line of disk `first` (not Full) stands for.
std::int32_t LastOfLine(std::span<const DiskListing> listings, std::int32_t first);

// The one line for disks `first`..`last`, all of one listing other than Full.
std::string Summary(const frame::Voice& voice, const d88::D88Image& image, const DiskListing& listing,
                    std::int32_t first, std::int32_t last, std::uint64_t fileLength);

// d88cut's verdict on the selected disk.
diskset::Recognition RecogniseSelected(d88::D88Image& image);

}  // namespace d88info

#endif  // D88CUT_INFO_DISK_LISTING_H
