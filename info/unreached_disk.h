// Disks the directory does not reach, and what they cost: a disk header
// inside an earlier disk's size past its last track, one after padding or a
// broken chain, one past the 64th disk. The directory, and with it d88cut,
// never reads them; the report finds their headers by the form the format
// gives a header, reads each as the directory would read a disk that starts
// there, and says which disk of the set it is and which files d88cut does
// not cut.
#ifndef D88CUT_INFO_UNREACHED_DISK_H
#define D88CUT_INFO_UNREACHED_DISK_H

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "d88/d88_image.h"
#include "diskset/cut_catalogue.h"
#include "diskset/recognition.h"
#include "frame/messages.h"

namespace d88info {

struct UnreachedDisk {
  std::uint64_t offset = 0;
  std::uint32_t size = 0;
  std::string name;                         // as stored, up to 16 bytes
  const diskset::DiskKind* kind = nullptr;  // the disk of the set it is; null for any other
};

// The first disk a directory would list from `offset` of the image's file
// on, as if the file started there; none where no disk header can be read.
// Reads through `image`, whose selection it leaves alone.
std::optional<UnreachedDisk> DiskAt(d88::D88Image& image, std::uint64_t offset);

// Calls found(disk) for every disk header that starts in [from, to) of the
// file, in file order: a first track entry of 688 or 672 (a table of 164 or
// 160 entries) and a size of at least a header that fits the file, its top
// bit aside. The search reads the stretch once, in blocks, and goes on past
// each header found, which is not searched again.
void SearchHeaders(d88::D88Image& image, std::uint64_t from, std::uint64_t to, std::uint64_t fileLength,
                   const std::function<void(const UnreachedDisk&)>& found);

// What a disk d88cut does not reach costs: "; it is Disk C, so d88cut does
// not cut MUS300-MUS307", or that it cuts nothing from that kind; empty for
// a disk not of the set.
std::string CostOf(const frame::Voice& voice, const UnreachedDisk& disk);

// Files by name in cutting order, three or more of one catalogue in a row as
// a range: "PROG, MUS000-MUS002, MUS105" (the voice's separator and range).
std::string CutNames(const frame::Voice& voice, const std::bitset<diskset::CutNameCount>& names);

}  // namespace d88info

#endif  // D88CUT_INFO_UNREACHED_DISK_H
