// The reader target's input — a control block that steers the reads,
// followed by the D88 image itself — and the way both targets report a broken
// contract.
#ifndef D88CUT_FUZZ_FUZZ_INPUT_H
#define D88CUT_FUZZ_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace d88fuzz {

// Taken from the front of the input; missing bytes read as 0.
class Control {
 public:
  explicit Control(std::span<const std::uint8_t> input) : bytes(input) {}
  std::uint8_t Byte() { return next < bytes.size() ? bytes[next++] : 0; }
  std::int32_t Signed16() {
    const auto low = Byte();
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (Byte() << 8)));
  }

 private:
  std::span<const std::uint8_t> bytes;
  std::size_t next = 0;
};

// The control block's size in every input; the image follows it.
inline constexpr std::size_t ControlSize = 32;

inline std::span<const std::uint8_t> ImageOf(std::span<const std::uint8_t> input) {
  return input.size() > ControlSize ? input.subspan(ControlSize) : std::span<const std::uint8_t>{};
}

// A contract broken: stop with a report the fuzzer keeps.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "contract broken: %s\n", what);
  std::abort();
}

}  // namespace d88fuzz

#endif  // D88CUT_FUZZ_FUZZ_INPUT_H
