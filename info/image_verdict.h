// The image's verdict, the answer the report gives first: what d88cut
// leaves of the image's files as its walk of every disk does — each name's
// last write, whether that held badly read sectors (and which), the names it
// tried and could not write — and the disks of the set the directory does
// not reach, whose files it never tries:
//
//   files       3 whole: PROG, MUS000, MUS002
//   files       with badly read sectors: MUS001 (3/1/5/1)
//   files       not cut, on hidden disks: MUS300-MUS307 (Disk C at offset 392368)
//   files       another dump of these disks may mend them, with d88mend
#ifndef D88CUT_INFO_IMAGE_VERDICT_H
#define D88CUT_INFO_IMAGE_VERDICT_H

#include <array>
#include <bitset>
#include <cstddef>
#include <string>
#include <vector>

#include "diskset/cut_catalogue.h"
#include "diskset/file_outcomes.h"
#include "frame/messages.h"
#include "info/unreached_disk.h"

namespace d88info {

// The hidden disks of the set the report names, at most: past them, a
// crafted file of tiny disks is only counted (a report holds 1 MiB).
inline constexpr std::size_t MostNamedHidden = 4096;

// A hidden disk of the set, and the files it holds that no disk of the
// directory writes.
struct HiddenLoss {
  const UnreachedDisk* disk;
  diskset::NameSet files;
};

struct FilesVerdict {
  diskset::FileOutcomes outcomes;
  std::array<std::vector<std::string>, diskset::CutNameCount> sectors;  // of each damaged name, its badly read IDs
  std::vector<UnreachedDisk> hidden;  // disks of the set the directory does not reach, as found

  // The hidden disks whose files d88cut does not write at all, in the order
  // found.
  std::vector<HiddenLoss> Losses() const;
};

// The verdict's lines; none for an image of which d88cut cuts nothing and
// that hides no disk it would cut from.
std::vector<std::string> VerdictLines(const frame::Voice& voice, const FilesVerdict& files);

}  // namespace d88info

#endif  // D88CUT_INFO_IMAGE_VERDICT_H
