// The report's lines for hidden disks: disk headers the directory does not
// reach (unreached_disk.h), where they are found. Inside a disk's size past
// its last track, in that disk's block:
//
//   hidden      a disk header at offset 392624, inside this disk's size: "DISK 4", size 392368 bytes; the
//               directory does not reach it, and d88cut passes it by; it is Disk C, so d88cut does not cut
//               MUS300-MUS307; this disk's size field, 784992, would reach it as 392624
//
// and in the bytes no disk of the directory holds (after padding, a broken
// chain, a size of 0 or one too small, past the 64th disk) after the line
// that says where the directory ends. Each header of a place is named up to
// 64 of them, and past those the disks of the set; the rest are counted.
#ifndef D88CUT_INFO_HIDDEN_DISKS_H
#define D88CUT_INFO_HIDDEN_DISKS_H

#include <cstdint>
#include <string>
#include <vector>

#include "d88/d88_image.h"
#include "info/image_verdict.h"
#include "info/report_model.h"
#include "info/report_printer.h"

namespace d88info {

// The bytes a disk of the directory holds: from its start to the end of its
// size or of its tracks, whichever is later.
struct HeldBytes {
  std::uint64_t start;
  std::uint64_t end;
  std::int32_t disk;
  std::uint32_t sizeField;
};

// The hidden disks inside the selected disk's size from `from` (where its
// tracks end) on. The first says which size field would reach it: this
// disk's, or, for a disk that starts inside the bytes `before` holds (its
// size field too small), that one's. Each disk of the set joins
// `files.hidden`, and each disk named joins `named`.
std::vector<std::string> HiddenInDisk(const ReportBlock& block, d88::D88Image& image, std::uint64_t from,
                                      const HeldBytes* before, std::uint64_t fileLength, FilesVerdict& files,
                                      std::vector<HiddenFacts>& named);

// The hidden disks in the bytes that none of `held` holds, for the lines
// after the directory's end. Each disk of the set joins `files.hidden`,
// and each disk named joins `named`.
std::vector<std::string> HiddenAfterTheDisks(const ReportBlock& block, d88::D88Image& image,
                                             std::vector<HeldBytes> held, std::uint64_t fileLength, FilesVerdict& files,
                                             std::vector<HiddenFacts>& named);

}  // namespace d88info

#endif  // D88CUT_INFO_HIDDEN_DISKS_H
