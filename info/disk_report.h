// What d88info prints: the image as a whole, then one block per disk in file
// order, then where the directory of disks ends and why.
//
//   2 disks in a file of 6816 bytes
//
//   disk 0: offset 0, size 5856 bytes, all in the file
//     name        "DISK A"
//     media type  0x10 (2DD)
//     protect     0x00 (not protected)
//     d88cut      Disk A
//     cut         MUS100    768 bytes: not at all, at 13/0/1/1 of track 26: the track is not read (no entry)
//     cut         MUS105    512 bytes: full
//     track 0     1 record: 0/0/1/1
//     track 3     entry 100000 not read: beyond the disk size
//     ...
//
//   the directory ends after disk 1: the file ends there
//
// Recognition and the cuts come from d88cut's own tables and code, and every
// "why" from the reader's own account of its walks, so the report says what
// d88cut would do with the same image. A track listing is summarised after a
// fixed number of ID runs, a walk of more than a few thousand records (which
// no real track has) is not followed to its end, and a track whose walk
// starts where an earlier one did is not walked again: the report of any
// image stays short enough to read.
#ifndef D88CUT_INFO_DISK_REPORT_H
#define D88CUT_INFO_DISK_REPORT_H

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "d88/d88_image.h"
#include "frame/run_frame.h"
#include "info/disk_name.h"
#include "info/report_printer.h"

namespace d88info {

// The name d88info gives itself in its diagnostics.
inline constexpr char ProgramName[] = "d88info";

// Prints the whole report of an open image whose file holds `fileLength`
// bytes, in `voice` (its language and character set); `blocks`, where the
// image reads through them (report_model.h's ReportOptions).
void ReportImage(d88::D88Image& image, std::uint64_t fileLength, std::FILE* out, const frame::Voice& voice = {},
                 d88::BlockedSource* blocks = nullptr);
void ReportImage(d88::D88Image& image, std::uint64_t fileLength, ReportPrinter& printer,
                 d88::BlockedSource* blocks = nullptr);

// The same report as text, with the line ends of standard output (the
// platform's), for a file.
std::string ReportText(d88::D88Image& image, std::uint64_t fileLength, const frame::Voice& voice = {});

}  // namespace d88info

#endif  // D88CUT_INFO_DISK_REPORT_H
