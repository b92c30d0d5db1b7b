// Drives every reading operation of D88Image on any image, with track, ID and
// size values from the input (out-of-range ones included), and checks the
// contracts as it goes: nothing written past a destination, results within
// their bounds, the directory and the name within their sizes.
#include <algorithm>
#include <array>
#include <cstring>

#include "d88_image.h"
#include "d88_writer.h"
#include "fuzz_input.h"
#include "temp_dir.h"

namespace {

constexpr std::size_t MaxDestination = 0x1000;
constexpr std::size_t GuardSize = 64;
constexpr std::uint8_t Guard = 0xA5;
constexpr int Probes = 4;

std::array<std::uint8_t, MaxDestination + GuardSize> buffer;

std::span<std::uint8_t> Destination(std::size_t size) {
  std::fill_n(buffer.begin(), size + GuardSize, Guard);
  return std::span(buffer).first(size);
}

void CheckGuards(std::size_t size) {
  const auto guards = std::span(buffer).subspan(size, GuardSize);
  if (!std::all_of(guards.begin(), guards.end(), [](std::uint8_t b) { return b == Guard; })) {
    d88fuzz::Fail("bytes written past the destination");
  }
}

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

void ReadEverything(d88::D88Image& image, const Probe& probe) {
  const auto atMost = [&](std::int32_t got, const char* what) {
    if (got < 0 || static_cast<std::size_t>(got) > probe.size) d88fuzz::Fail(what);
    CheckGuards(probe.size);
  };

  atMost(image.ReadSector(probe.track, probe.c, probe.h, probe.r, probe.n, Destination(probe.size)),
         "ReadSector beyond its maximum");

  const std::int32_t run = image.ReadSectors(probe.track, probe.c, probe.h, probe.r, probe.n, Destination(probe.size));
  atMost(run, "ReadSectors beyond its total");
  if (probe.n < 0 || probe.n > d88::MaxSizeCode) {
    if (run != 0) d88fuzz::Fail("ReadSectors read with a size code out of range");
  } else if (static_cast<std::size_t>(run) != probe.size &&
             run % d88::NominalSectorSize(probe.n) != 0) {
    d88fuzz::Fail("ReadSectors delivered part of a chunk");
  }

  const std::int32_t listed = image.ListSectorIds(probe.track, Destination(probe.size));
  atMost(listed, "ListSectorIds beyond its capacity");
  if (static_cast<std::size_t>(listed) % d88::SectorIdSize != 0) d88fuzz::Fail("ListSectorIds wrote part of an entry");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const d88test::TempDir dir;  // removed when the process ends
  static const std::filesystem::path path = dir / "image.d88";
  const std::span<const std::uint8_t> input(data, size);
  d88test::WriteFile(path, d88fuzz::ImageOf(input));

  d88fuzz::Control control(input.first(std::min(size, d88fuzz::ControlSize)));
  const std::int32_t first = static_cast<std::int8_t>(control.Byte());
  const std::int32_t last = static_cast<std::int8_t>(control.Byte());
  Probe probes[Probes];
  for (Probe& probe : probes) probe = NextProbe(control);

  d88::D88Image image;
  if (!image.Open(path.c_str())) d88fuzz::Fail("a regular file did not open");
  const std::int32_t count = image.DiskCount();
  if (count < 0 || count > d88::MaxDisks) d88fuzz::Fail("DiskCount out of range");

  image.SetSectorRange(first, last);
  for (std::int32_t k = -1; k <= count; ++k) {
    const bool selected = image.SelectDisk(k);
    if (selected != (k >= 0 && k < count)) d88fuzz::Fail("SelectDisk of an index in range");
    if (::strnlen(image.DiskName(), d88::DiskNameSize + 1) > d88::DiskNameSize) {
      d88fuzz::Fail("DiskName not terminated within 17 bytes");
    }
    if (image.MediaType() < -1 || image.MediaType() > 255) d88fuzz::Fail("MediaType out of range");
    for (const Probe& probe : probes) ReadEverything(image, probe);
  }
  image.Close();
  return 0;
}
