// The tool's two program-wide objects. Both live for the whole run: the image
// is closed when the program ends, and DataBuffer is never cleared, so what
// one read leaves there stays until the next read overwrites it.
#ifndef D88CUT_TOOL_TOOL_STATE_H
#define D88CUT_TOOL_TOOL_STATE_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "d88_image.h"

namespace d88cut {

// Every boot sector and every cut run lands at the start of this buffer.
inline constexpr std::size_t DataBufferSize = 0x5A000;  // 368,640 bytes

extern d88::D88Image Image;
extern std::array<std::uint8_t, DataBufferSize> DataBuffer;

}  // namespace d88cut

#endif  // D88CUT_TOOL_TOOL_STATE_H
