#include "platform/large_memory.h"

#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace d88os {

namespace {

// The size of a huge page on the systems the programs advise (x86-64 and
// ARM64 Linux with 4 KiB pages).
constexpr std::size_t HugePage = std::size_t{2} << 20;

}  // namespace

LargeMemory::LargeMemory(std::size_t bytes) : size(bytes) {
#ifdef __linux__
  // Only a buffer of a huge page or more gains from them.
  if (bytes >= HugePage) {
    const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    auto* block = static_cast<std::uint8_t*>(std::aligned_alloc(HugePage, rounded));
    if (block == nullptr) throw std::bad_alloc();
    // Advice only: where the system declines it, the memory is plain.
    static_cast<void>(::madvise(block, rounded, MADV_HUGEPAGE));
    memory.reset(block);
    return;
  }
#endif
  auto* block = static_cast<std::uint8_t*>(std::malloc(bytes == 0 ? 1 : bytes));
  if (block == nullptr) throw std::bad_alloc();
  memory.reset(block);
}

void LargeMemory::Free::operator()(std::uint8_t* bytes) const { std::free(bytes); }

}  // namespace d88os
