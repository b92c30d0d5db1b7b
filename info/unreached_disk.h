// A disk the directory does not reach, and what that costs: a header inside
// an earlier disk's size, past its last track, or a disk after the 64th. The
// directory, and with it d88cut, never reads them; the report reads each as
// the directory would read a disk that starts there, so that it can say
// which disk of the set it is and which files d88cut does not cut.
#ifndef D88CUT_INFO_UNREACHED_DISK_H
#define D88CUT_INFO_UNREACHED_DISK_H

#include <cstdint>
#include <string>
#include <vector>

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

// The disks a directory would list from `offset` of the image's file on, as
// if the file started there: at most `most` of them, none where no disk
// header can be read. Reads through `image`, whose selection it leaves alone.
std::vector<UnreachedDisk> DisksFrom(d88::D88Image& image, std::uint64_t offset, std::int32_t most);

// What a disk d88cut does not reach costs: "; it is Disk C, so d88cut does
// not cut MUS300-MUS307", or that it cuts nothing from that kind; empty for
// a disk not of the set.
std::string CostOf(const frame::Voice& voice, const UnreachedDisk& disk);

// The names of a plan's files: "PROG, MUS000-MUS002" (the voice's list
// separator between them).
std::string CutNames(const frame::Voice& voice, const diskset::CutPlan& plan);

}  // namespace d88info

#endif  // D88CUT_INFO_UNREACHED_DISK_H
