// What d88mend says of each disk it mends, in the user's language:
//
//   disk 0, Program Disk: 1440 sectors: 1439 from a.d88 (disk 0), 1 from b.d88 (disk 0); 1 mended, 0 still marked
//     track 7, 3/1/5-9/1: mended from b.d88 (disk 0); marked in a.d88 (disk 0) (a data CRC error, 0xB0)
//
// the disk's line (where its sectors came from, how many were mended, how
// many are still marked), then the sectors whose choice was not unanimous or
// which are still marked, as runs of one outcome within a track: mended, a
// majority or a conflict among unmarked copies, bytes by majority, still
// marked, a status that differs, missing in a read. At most MaxRunLines a
// disk, the last saying how many more there are, unless all are asked for.
#ifndef D88CUT_MEND_MEND_REPORT_H
#define D88CUT_MEND_MEND_REPORT_H

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "frame/messages.h"
#include "mend/mend_disk.h"
#include "mend/pairing.h"

namespace d88mend {

inline constexpr std::size_t MaxRunLines = 20;

// The lines for disk `disk` of the mended image, mended as `mended` from the
// reads `plan` names; `dumps` names the dumps as the report calls them
// (ShortNames). Every run's line with `verbose`.
std::vector<std::string> DiskLines(const frame::Voice& voice, std::size_t disk, const DiskToMend& plan,
                                   const MendedDisk& mended, std::span<const std::string> dumps, bool verbose);

// The dumps as the report calls them once their paths are given: the
// shortest end of each path that tells it from the others ("game.d88", or
// "drive1/game.d88" and "drive2/game.d88").
std::vector<std::string> ShortNames(std::span<const std::string> paths);

}  // namespace d88mend

#endif  // D88CUT_MEND_MEND_REPORT_H
