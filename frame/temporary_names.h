// The random part of the temporary files' names: no one can guess a name,
// nor tell one from another, yet the system's source of random numbers is
// asked once per run, not once per file. Each part is a keyed hash
// (SipHash-2-4) of a counter, under a 128-bit key drawn at the first name.
#ifndef D88CUT_FRAME_TEMPORARY_NAMES_H
#define D88CUT_FRAME_TEMPORARY_NAMES_H

#include <array>
#include <cstdint>

namespace frame {

// SipHash-2-4 of the 8 bytes of `message` (little-endian) under `key`.
std::uint64_t SipHash(const std::array<std::uint64_t, 2>& key, std::uint64_t message);

// The next random part of a temporary name. With `fresh`, a new key is drawn
// first: for a name that was taken, which a key someone else may know
// could have made.
std::uint64_t NextTemporaryPart(bool fresh = false);

}  // namespace frame

#endif  // D88CUT_FRAME_TEMPORARY_NAMES_H
