// What d88mend says of each disk it mends, in the user's language:
//
//   disk 0, Program Disk: 1440 sectors: 1439 from a.d88 (disk 0), 1 from b.d88 (disk 0)
//     track 7, 3/1/5/1: mended from b.d88 (disk 0); marked in a.d88 (disk 0) (a data CRC error, 0xB0)
//
// the disk's line (where its sectors came from, how many are still marked),
// then a line for each sector whose choice was not unanimous: mended, a
// majority or a conflict among unmarked copies, bytes by majority, still
// marked, a status that differs, missing in a read.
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

// The lines for disk `disk` of the mended image, mended as `mended` from the
// reads `plan` names; `dumps` holds the dumps' paths as they were given.
std::vector<std::string> DiskLines(const frame::Voice& voice, std::size_t disk, const DiskToMend& plan,
                                   const MendedDisk& mended, std::span<const std::string> dumps);

}  // namespace d88mend

#endif  // D88CUT_MEND_MEND_REPORT_H
