#include "d88/other_formats.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "d88/d88_format.h"

namespace d88 {

namespace {

struct Mark {
  OtherFormat format;
  std::size_t at;
  std::string_view bytes;
};

// The marks at a file's start, as each format's documentation gives them.
constexpr Mark Marks[] = {
    {OtherFormat::Zip, 0, std::string_view("PK\x03\x04", 4)},
    {OtherFormat::Zip, 0, std::string_view("PK\x05\x06", 4)},  // an empty archive
    {OtherFormat::Lzh, 2, "-lh"},
    {OtherFormat::Lzh, 2, "-lz"},
    {OtherFormat::SevenZip, 0, std::string_view("7z\xBC\xAF\x27\x1C", 6)},
    {OtherFormat::Rar, 0, std::string_view("Rar!\x1A\x07", 6)},
    {OtherFormat::Gzip, 0, std::string_view("\x1F\x8B", 2)},
    {OtherFormat::Bzip2, 0, "BZh"},
    {OtherFormat::Xz, 0,
     std::string_view("\xFD"
                      "7zXZ\x00",
                      6)},
    {OtherFormat::Cab, 0, "MSCF"},
    {OtherFormat::CpcDsk, 0, "MV - CPC"},
    {OtherFormat::CpcDsk, 0, "EXTENDED CPC DSK"},
    {OtherFormat::Imd, 0, "IMD "},
    {OtherFormat::TeleDisk, 0, std::string_view("TD\x00", 3)},
    {OtherFormat::TeleDisk, 0, std::string_view("td\x00", 3)},
    {OtherFormat::Nfd, 0, "T98FDDIMAGE"},
};

// The largest disk a D88 image holds is some 1.3 MB (2HD, 77 cylinders of 8
// sectors of 1024 bytes); a size field far past any disk is no D88's.
constexpr std::uint64_t MostADiskHolds = 4u << 20;

}  // namespace

OtherFormat MarkOf(std::span<const std::uint8_t> start) {
  for (const Mark& mark : Marks) {
    if (start.size() < mark.at + mark.bytes.size()) continue;
    if (std::equal(mark.bytes.begin(), mark.bytes.end(), start.begin() + static_cast<std::ptrdiff_t>(mark.at),
                   [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; })) {
      return mark.format;
    }
  }
  return OtherFormat::None;
}

OtherFormat OtherFormatOf(D88Image& image, std::uint64_t fileLength) {
  if (image.DiskCount() == 0 || !image.SelectDisk(0)) return OtherFormat::None;
  // A track whose first record header lies in the file: the reader finds a D88 here.
  for (std::int32_t track = 0; track < image.TableEntries(); ++track) {
    const std::int64_t start = image.TrackStart(track);
    if (start >= 0 && static_cast<std::uint64_t>(start) + SectorHeaderSize <= fileLength) return OtherFormat::None;
  }
  std::array<std::uint8_t, OtherFormatMarkBytes> first{};
  const std::size_t got = image.ReadBytes(0, first);
  if (const OtherFormat mark = MarkOf(std::span(first).first(got)); mark != OtherFormat::None) return mark;
  const auto size = static_cast<std::uint32_t>(image.DiskSize());
  const bool fitsTheFile = size <= fileLength;
  // A size with its top bit set is a damaged D88's as long as the rest fits.
  const std::uint32_t rest = size & 0x7FFFFFFFu;
  const bool fitsADisk = rest >= DiskHeaderSize && rest <= MostADiskHolds;
  return fitsTheFile || fitsADisk ? OtherFormat::None : OtherFormat::NotAnImage;
}

}  // namespace d88
