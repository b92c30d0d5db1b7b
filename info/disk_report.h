// What d88info prints: one block per disk of an image, in file order.
//
//   disk 0: offset 0, size 392080 bytes
//     name        "DISK 1"
//     media type  0x00
//     d88cut      Program Disk
//     cut         PROG    10240 bytes: full
//     cut         MUS000    768 bytes: partly (512 of 768 bytes)
//     track 0     18 records: 0/0/1-18/1
//
// Recognition and the cuts come from d88cut's own tables and code, so the
// report says what d88cut would do with the same image.
#ifndef D88CUT_INFO_DISK_REPORT_H
#define D88CUT_INFO_DISK_REPORT_H

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "d88_image.h"

namespace d88info {

// A disk name as printable ASCII: other bytes, the backslash and the quote
// as \xNN escapes.
std::string EscapeName(const char* name);

// Sector IDs (4 bytes each, C H R N) in stored order, with each run of
// consecutive R under the same C, H and N written as C/H/Rfirst-Rlast/N.
std::string CompactIds(std::span<const std::uint8_t> ids);

// Prints the block of every disk of an open image.
void ReportImage(d88::D88Image& image, std::FILE* out);

}  // namespace d88info

#endif  // D88CUT_INFO_DISK_REPORT_H
