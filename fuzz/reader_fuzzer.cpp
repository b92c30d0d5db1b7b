// Drives every reading operation of D88Image on any image held in memory,
// with track, ID and size values from the input (out-of-range ones included),
// and holds every result and every destination byte against the literal
// reader of the test support: the same count, the same bytes, nothing written
// past a destination.
#include <algorithm>
#include <array>
#include <cstring>

#include "d88/d88_image.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/literal_reader.h"

namespace {

constexpr std::size_t MaxDestination = 0x1000;
constexpr std::size_t GuardSize = 64;
constexpr std::uint8_t Guard = 0xA5;
constexpr int Probes = 4;
constexpr std::int32_t FirstDisks = 4;

using Buffer = std::array<std::uint8_t, MaxDestination + GuardSize>;
Buffer ours;
Buffer literal;

struct Probe {
  std::int32_t track, c, h, r, n;
  std::size_t size;
};

Probe NextProbe(d88fuzz::Control& control) {
  Probe probe{};
  probe.track = control.Signed16();
  probe.c = control.Byte();
  probe.h = control.Byte() % 4;
  probe.r = control.Byte();
  probe.n = static_cast<std::int8_t>(control.Byte());  // negative and huge size codes too
  probe.size = static_cast<std::size_t>(static_cast<std::uint16_t>(control.Signed16())) % (MaxDestination + 1);
  return probe;
}

// Runs one operation on both readers, each into a guarded destination of the
// probe's size, and compares.
template <typename Ours, typename Literal>
void Compare(const Probe& probe, Ours&& readOurs, Literal&& readLiteral, const char* what) {
  const std::size_t guarded = probe.size + GuardSize;
  std::fill_n(ours.begin(), guarded, Guard);
  std::fill_n(literal.begin(), guarded, Guard);
  const std::int32_t got = readOurs(std::span(ours).first(probe.size));
  const std::int32_t expected = readLiteral(std::span(literal).first(probe.size));
  if (got != expected) d88fuzz::Fail(what);
  // The guard bytes too: nothing may land past the destination.
  if (!std::equal(ours.begin(), ours.begin() + guarded, literal.begin())) d88fuzz::Fail(what);
}

void ReadEverything(d88::D88Image& image, const d88test::LiteralReader& reference, const Probe& probe) {
  const std::int32_t track = probe.track, c = probe.c, h = probe.h, r = probe.r, n = probe.n;
  Compare(
      probe, [&](std::span<std::uint8_t> d) { return image.ReadSector(track, c, h, r, n, d); },
      [&](std::span<std::uint8_t> d) { return reference.ReadSector(track, c, h, r, n, d); },
      "ReadSector differs from the literal walk");
  Compare(
      probe, [&](std::span<std::uint8_t> d) { return image.ReadSectors(track, c, h, r, n, d); },
      [&](std::span<std::uint8_t> d) { return reference.ReadSectors(track, c, h, r, n, d); },
      "ReadSectors differs from the sector-by-sector run");
  Compare(
      probe, [&](std::span<std::uint8_t> d) { return image.ListSectorIds(track, d); },
      [&](std::span<std::uint8_t> d) { return reference.ListSectorIds(track, d); },
      "ListSectorIds differs from the literal walk");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const auto bytes = d88fuzz::ImageOf(input);

  d88fuzz::Control control(input.first(std::min(size, d88fuzz::ControlSize)));
  const std::int32_t first = static_cast<std::int8_t>(control.Byte());
  const std::int32_t last = static_cast<std::int8_t>(control.Byte());
  Probe probes[Probes];
  for (Probe& probe : probes) probe = NextProbe(control);

  d88::D88Image image;
  if (!image.Open(bytes)) d88fuzz::Fail("an image in memory did not open");
  d88test::LiteralReader reference(bytes);
  const std::int32_t count = image.DiskCount();
  if (count < 0 || count > d88::MaxDisks) d88fuzz::Fail("DiskCount out of range");
  if (static_cast<std::size_t>(count) != reference.DiskStarts().size()) d88fuzz::Fail("DiskCount differs");

  image.SetSectorRange(first, last);
  reference.SetSectorRange(first, last);
  // The indexes on either side of the directory's ends, and its first few
  // disks: every other disk takes the same paths as these.
  for (std::int32_t k = -1; k <= count; k = (k >= FirstDisks && k < count - 1) ? count - 1 : k + 1) {
    const bool selected = image.SelectDisk(k);
    if (selected != reference.Select(k) || selected != (k >= 0 && k < count)) d88fuzz::Fail("SelectDisk");
    if (::strnlen(image.DiskName(), d88::DiskNameSize + 1) > d88::DiskNameSize) {
      d88fuzz::Fail("DiskName not terminated within 17 bytes");
    }
    if (image.MediaType() < -1 || image.MediaType() > 255) d88fuzz::Fail("MediaType out of range");
    for (const Probe& probe : probes) ReadEverything(image, reference, probe);
  }
  if (image.IoError()) d88fuzz::Fail("a read error from memory");
  return 0;
}
