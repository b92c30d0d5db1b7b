// The random part of temporary names: the keyed hash is SipHash-2-4 as its
// authors give it, and the parts of one run are all different.
#include "frame/temporary_names.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// The reference vector for an 8-byte message: key 00..0f, message 00..07.
TEST(TemporaryNames, KeyedHashIsSipHash24) {
  EXPECT_EQ(frame::SipHash({0x0706050403020100u, 0x0f0e0d0c0b0a0908u}, 0x0706050403020100u), 0x93f5f5799a932462u);
}

TEST(TemporaryNames, PartsOfARunDifferAndAFreshKeyStartsAnew) {
  std::set<std::uint64_t> parts;
  for (int k = 0; k < 10000; ++k) parts.insert(frame::NextTemporaryPart());
  for (int k = 0; k < 100; ++k) parts.insert(frame::NextTemporaryPart(true));
  EXPECT_EQ(parts.size(), 10100u);
}

}  // namespace
