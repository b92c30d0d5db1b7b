// D88Image against the literal reader of the test support, on many small
// generated images: every result and every destination byte must agree. The
// literal reader looks up each sector of a run by a walk of its own, so this
// holds the one-walk-per-track run read to the sector-by-sector definition.
#include <array>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "d88/d88_image.h"
#include "tests/support/d88_writer.h"
#include "tests/support/literal_reader.h"

namespace {

using d88test::Bytes;
using d88test::Disk;
using d88test::Record;

// Builds random D88 images from a seeded generator, opens the same bytes in both readers and puts
// the same calls to each. RandomImage joins disks from RandomDisk and sometimes cuts the result
// short; the test then goes through disks, tracks, sector numbers and lengths, some of them just
// outside what the image holds. Both destinations start from this one fill value, so a byte
// written by one reader alone shows as a difference, unless it happens to equal the fill.
constexpr std::uint8_t Fill = 0x5C;

// Tracks 0..5 of small, often lying, records: shuffled and repeated IDs,
// gaps, counts of 0 or below their position, short and long data.
Disk RandomDisk(std::mt19937& random) {
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  Disk disk;
  for (int t = 0; t < 6; ++t) {
    if (pick(0, 5) == 0) continue;
    const int records = pick(0, 12);
    for (int i = 0; i < records; ++i) {
      Record record{.c = static_cast<std::uint8_t>(t / 2 + (pick(0, 9) == 0)),
                    .h = static_cast<std::uint8_t>(t % 2),
                    .r = static_cast<std::uint8_t>(pick(0, 9) == 0 ? pick(0, 255) : pick(1, 8)),
                    .n = static_cast<std::uint8_t>(pick(0, 7) == 0 ? pick(0, 2) : 0),
                    .data = Bytes(static_cast<std::size_t>(pick(0, 5) == 0 ? pick(0, 300) : 128),
                                  static_cast<std::uint8_t>(pick(0, 255)))};
      if (pick(0, 6) == 0) record.sectorCount = static_cast<std::uint16_t>(pick(0, 3));
      disk.tracks[t].push_back(record);
    }
  }
  // An entry up to 4000 can fall in the middle of a record or past the disk's end, where both
  // readers must make the same of bytes that are no real header.
  if (pick(0, 9) == 0) disk.trackOffsetEntries[pick(0, 5)] = static_cast<std::uint32_t>(pick(0, 4000));
  return disk;
}

Bytes RandomImage(std::mt19937& random) {
  std::vector<Disk> disks;
  const int count = std::uniform_int_distribution<int>(1, 3)(random);
  for (int k = 0; k < count; ++k) disks.push_back(RandomDisk(random));
  Bytes image = d88test::BuildImage(disks);
  if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
    // Both ends can be drawn: the full size leaves the image whole, 0 leaves no bytes at all, and
    // Open must still succeed on that.
    d88test::Truncate(image, std::uniform_int_distribution<std::size_t>(0, image.size())(random));
  }
  return image;
}

struct Destinations {
  std::array<std::uint8_t, 4096> ours;
  std::array<std::uint8_t, 4096> literal;
  void Reset() {
    ours.fill(Fill);
    literal.fill(Fill);
  }
};

TEST(RunReadDifferential, AgreesWithTheSectorBySectorWalkOnEveryImage) {
  std::mt19937 random(20261222);
  Destinations out;
  for (int sample = 0; sample < 400; ++sample) {
    const Bytes bytes = RandomImage(random);
    d88::D88Image image;
    ASSERT_TRUE(image.Open(bytes));
    d88test::LiteralReader literal(bytes);
    ASSERT_EQ(static_cast<std::size_t>(image.DiskCount()), literal.DiskStarts().size()) << sample;

    const std::int32_t first = std::uniform_int_distribution<int>(0, 2)(random);
    const std::int32_t last = std::uniform_int_distribution<int>(3, 9)(random);
    image.SetSectorRange(first, last);
    literal.SetSectorRange(first, last);
    // Disks -1 and DiskCount() do not exist; the reads still run after such a selection, and the
    // two readers must agree there too.
    for (std::int32_t k = -1; k <= image.DiskCount(); ++k) {
      ASSERT_EQ(image.SelectDisk(k), literal.Select(k));
      for (std::int32_t track = -1; track <= 6; ++track) {
        // Division truncates toward zero, so track -1 gives c = 0 and h = -1, while track 5 gives
        // c = 2 and h = 1.
        const std::int32_t c = track / 2;
        const std::int32_t h = track % 2;
        for (std::int32_t r = 0; r <= 9; ++r) {
          // With N 0 a sector gives 128 bytes: 100 cuts the first one short, 1000 is seven sectors
          // and 104 bytes, 4096 is 32 sectors.
          for (const std::size_t total :
               {std::size_t{0}, std::size_t{100}, std::size_t{128}, std::size_t{1000}, std::size_t{4096}}) {
            const auto context = [&] {
              return ::testing::Message()
                     << "sample " << sample << " disk " << k << " track " << track << " r " << r << " total " << total;
            };
            out.Reset();
            EXPECT_EQ(image.ReadSectors(track, c, h, r, 0, std::span(out.ours).first(total)),
                      literal.ReadSectors(track, c, h, r, 0, std::span(out.literal).first(total)))
                << context();
            // Compares the whole arrays, not just the first `total` bytes, so a write past the
            // span is caught as well.
            EXPECT_EQ(out.ours, out.literal) << context();

            out.Reset();
            EXPECT_EQ(image.ReadSector(track, c, h, r, 0, std::span(out.ours).first(total)),
                      literal.ReadSector(track, c, h, r, 0, std::span(out.literal).first(total)))
                << context();
            EXPECT_EQ(out.ours, out.literal) << context();
          }
        }
        out.Reset();
        for (const std::size_t capacity : {std::size_t{7}, std::size_t{4096}}) {
          EXPECT_EQ(image.ListSectorIds(track, std::span(out.ours).first(capacity)),
                    literal.ListSectorIds(track, std::span(out.literal).first(capacity)));
          EXPECT_EQ(out.ours, out.literal);
        }
      }
      // Checked after the track loop, so a failing disk reports its mismatches on all tracks
      // before the test ends.
      if (::testing::Test::HasFailure()) return;  // one image's report is enough
    }
  }
}

}  // namespace
