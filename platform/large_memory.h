// Memory for a large buffer a program fills once and then reads often
// (d88mend's dumps, held whole): on Linux aligned to the system's huge pages
// and advised to take them, so that filling it costs a page fault every
// 2 MiB rather than every 4 KiB; elsewhere plain. Not cleared: whoever
// fills it reads over every byte it keeps.
#ifndef D88CUT_PLATFORM_LARGE_MEMORY_H
#define D88CUT_PLATFORM_LARGE_MEMORY_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace d88os {

class LargeMemory {
 public:
  LargeMemory() = default;
  // `size` bytes; std::bad_alloc when the system has not that much.
  explicit LargeMemory(std::size_t size);

  std::span<std::uint8_t> Bytes() const { return {memory.get(), size}; }

 private:
  struct Free {
    void operator()(std::uint8_t* bytes) const;
  };
  std::unique_ptr<std::uint8_t, Free> memory;
  std::size_t size = 0;
};

}  // namespace d88os

#endif  // D88CUT_PLATFORM_LARGE_MEMORY_H
