#include "tool_state.h"

namespace d88cut {

// Constructed before main runs; its destruction at exit closes the image.
d88::D88Image Image;
std::array<std::uint8_t, DataBufferSize> DataBuffer{};

}  // namespace d88cut
