// The reader target's input — a control block that steers the reads,
// followed by the D88 image itself — and the way both targets report a broken
// contract.
#ifndef D88CUT_FUZZ_FUZZ_INPUT_H
#define D88CUT_FUZZ_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The mend target's input: the first dump's length (4 bytes, little-endian,
// taken modulo what follows), then the two dumps back to back.
inline constexpr std::size_t SplitSize = 4;
struct TwoDumps {
  std::span<const std::uint8_t> first;
  std::span<const std::uint8_t> second;
};
inline TwoDumps DumpsOf(std::span<const std::uint8_t> input) {
  if (input.size() <= SplitSize) return {};
  const std::span<const std::uint8_t> rest = input.subspan(SplitSize);
  const std::uint32_t split = static_cast<std::uint32_t>(input[0]) | static_cast<std::uint32_t>(input[1]) << 8 |
                              static_cast<std::uint32_t>(input[2]) << 16 | static_cast<std::uint32_t>(input[3]) << 24;
  const std::size_t at = split % (rest.size() + 1);
  return {rest.first(at), rest.subspan(at)};
}

// Whether an input is one of the one in `every` that a target also puts
// through its costlier checks: the same inputs every time, from their bytes,
// so that a finding replays. The hash takes every byte, so that a mutation
// anywhere draws again: were it some bytes only, the fuzzer, which keeps the
// inputs that reach more code, would soon breed a corpus of sampled inputs
// whose mutants stay sampled, and run the costly checks far more often than
// one time in `every`. Not traced for coverage: it is no code under test, and
// its loop would cost a traced comparison per word (kept out of line, as
// inlined into its caller it would be traced with it). d88mend's DataHash
// hashes bytes alike, but it is code under test, traced in a fuzz build, and
// not in the libraries the other targets link.
#if defined(__clang__)
#define D88FUZZ_UNTRACED __attribute__((no_sanitize("coverage"), noinline))
#else
#define D88FUZZ_UNTRACED
#endif
D88FUZZ_UNTRACED inline bool Sampled(std::span<const std::uint8_t> input, std::uint32_t every) {
  std::uint64_t hash = 14695981039346656037u ^ input.size();  // FNV-1a, a word at a time
  std::size_t at = 0;
  for (; at + 8 <= input.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, input.data() + at, 8);
    hash = (hash ^ word) * 1099511628211u;
  }
  for (; at < input.size(); ++at) hash = (hash ^ input[at]) * 1099511628211u;
  return (hash ^ hash >> 32) % every == 0;
}

// A contract broken: stop with a report the fuzzer keeps.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "contract broken: %s\n", what);
  std::abort();
}

}  // namespace d88fuzz

#endif  // D88CUT_FUZZ_FUZZ_INPUT_H
