// Where a disk lies in the file, and where the directory of disks ends and
// why, in the report's words.
#ifndef D88CUT_INFO_DIRECTORY_WORDS_H
#define D88CUT_INFO_DIRECTORY_WORDS_H

#include <cstdint>
#include <string>

#include "d88/d88_image.h"
#include "frame/language.h"

namespace d88info {

// "all in the file", or how much of the disk's size is.
std::string Extent(const frame::Voice& voice, std::uint64_t offset, std::uint32_t size, std::uint64_t fileLength);

// Where the directory ends, why, and what of the file it leaves unread.
std::string DirectoryEnd(const frame::Voice& voice, const d88::D88Image& image, std::uint64_t fileLength);

}  // namespace d88info

#endif  // D88CUT_INFO_DIRECTORY_WORDS_H
