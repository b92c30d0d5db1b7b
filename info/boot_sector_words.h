// What d88cut makes of the selected disk's boot sector, in the report's
// words: the disk it names, or why d88cut passes the disk silently (no boot
// sector, one cut short, a signature that differs, ...), and the marks a
// dump left on the boot sector's copies.
#ifndef D88CUT_INFO_BOOT_SECTOR_WORDS_H
#define D88CUT_INFO_BOOT_SECTOR_WORDS_H

#include <cstdint>
#include <string>

#include "d88/d88_image.h"
#include "diskset/recognition.h"
#include "frame/language.h"
#include "info/report_model.h"

namespace d88info {

// The marks of the boot sector's copies on track 0, for a disk d88cut
// passes by; empty where none has one.
std::string BootSectorMarks(const frame::Voice& voice, d88::D88Image& image);

// What d88cut makes of the disk, and why; the verdict as a fact goes to `key`.
std::string DescribeBootSector(const frame::Voice& voice, d88::D88Image& image, const diskset::Recognition& recognition,
                               std::uint64_t fileLength, BootVerdict& key);

}  // namespace d88info

#endif  // D88CUT_INFO_BOOT_SECTOR_WORDS_H
