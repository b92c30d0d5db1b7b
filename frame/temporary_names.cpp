/*
 * Hashes a running counter under a random key kept for the process; key and counter have no lock,
 * so calls must not overlap.
 */
#include "frame/temporary_names.h"

#include "platform/os_file.h"

namespace frame {

namespace {

// `bits` must be 1 to 63: at 0 the right shift would be by 64, which is undefined.
constexpr std::uint64_t RotateLeft(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

struct SipState {
  std::uint64_t v0, v1, v2, v3;

  void Round() {
    v0 += v1;
    v1 = RotateLeft(v1, 13);
    v1 ^= v0;
    v0 = RotateLeft(v0, 32);
    v2 += v3;
    v3 = RotateLeft(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = RotateLeft(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = RotateLeft(v1, 17);
    v1 ^= v2;
    v2 = RotateLeft(v2, 32);
  }
  void Compress(std::uint64_t word) {
    v3 ^= word;
    Round();
    Round();
    v0 ^= word;
  }
};

struct Keyed {
  std::array<std::uint64_t, 2> key{};
  std::uint64_t counter = 0;
  bool drawn = false;
};

Keyed keyed;

}  // namespace

std::uint64_t SipHash(const std::array<std::uint64_t, 2>& key, std::uint64_t message) {
  SipState state{key[0] ^ 0x736f6d6570736575u, key[1] ^ 0x646f72616e646f6du, key[0] ^ 0x6c7967656e657261u,
                 key[1] ^ 0x7465646279746573u};
  state.Compress(message);
  // The last block: no bytes left over, the message's length (8) on top.
  state.Compress(std::uint64_t{8} << 56);
  // Sets the four finishing rounds apart from those that took in the message.
  state.v2 ^= 0xff;
  for (int round = 0; round < 4; ++round) state.Round();
  return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

std::uint64_t NextTemporaryPart(bool fresh) {
  if (fresh || !keyed.drawn) {
    keyed.key = {d88os::RandomBits(), d88os::RandomBits()};
    keyed.drawn = true;
  }
  // The counter runs on when a fresh key is drawn; it moves at each call, so that one key never
  // meets the same value twice before it wraps.
  return SipHash(keyed.key, keyed.counter++);
}

}  // namespace frame
