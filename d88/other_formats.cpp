#include "d88/other_formats.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <vector>

#include "d88/archive_structures.h"
#include "d88/d88_format.h"
#include "d88/file_fields.h"

namespace d88 {

namespace {

using fields::Holds;
using fields::Le16;
using fields::Le32;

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

// The bytes a structure is checked in: a file's first ones (its headers, a
// D88 disk's whole).
constexpr std::size_t HeadBytes = DiskHeaderSize;

}  // namespace

bool TableStartsADisk(std::span<const std::uint8_t> header, std::uint64_t room) {
  if (header.size() < DiskHeaderSize) return false;
  std::uint32_t lowest = 0;
  for (std::size_t k = 0; k < TrackCount; ++k) {
    const std::uint32_t entry = Le32(header, TrackTableOffset + k * TrackEntrySize);
    if (entry > room) return false;
    if (entry != 0 && (lowest == 0 || entry < lowest)) lowest = entry;
  }
  return lowest == 0 || lowest == DiskHeaderSize || lowest == DiskHeaderSize - 4 * TrackEntrySize;
}

namespace {

// Whether a D88 disk's header holds in `head`: its size one a disk has (its
// top bit aside), its table one that starts a disk, every entry within the
// size.
bool D88HeaderHolds(std::span<const std::uint8_t> head) {
  if (!TableStartsADisk(head)) return false;
  const std::uint32_t size = Le32(head, DiskSizeOffset) & 0x7FFFFFFFu;
  if (size < DiskHeaderSize || size > MostADiskHolds) return false;
  for (std::size_t k = 0; k < TrackCount; ++k) {
    if (Le32(head, TrackTableOffset + k * TrackEntrySize) > size) return false;
  }
  return true;
}

// Whether a D88 disk's header stands at `at` (a tar member's data).
bool ImageAt(D88Image& image, std::uint64_t at) {
  std::array<std::uint8_t, DiskHeaderSize> header{};
  return image.ReadBytes(static_cast<std::int64_t>(at), header) == header.size() && D88HeaderHolds(header);
}

// TeleDisk's CRC-16 (polynomial 0xA097, from 0, most significant bit first).
std::uint16_t TeleDiskCrc(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0;
  for (const std::uint8_t byte : bytes) {
    crc = static_cast<std::uint16_t>(crc ^ (byte << 8));
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<std::uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0xA097 : crc << 1);
    }
  }
  return crc;
}

// A tar (POSIX "ustar\0" and "00", or GNU's "ustar  \0"): the mark at 257
// and the header's checksum at 148, the sum of its bytes with the checksum's
// own eight as spaces, in octal; old tools summed them as signed bytes.
bool TarMark(std::span<const std::uint8_t> head) {
  return Holds(head, 257,
               std::string_view("ustar\0"
                                "00",
                                8)) ||
         Holds(head, 257, std::string_view("ustar  \0", 8));
}

bool TarHolds(std::span<const std::uint8_t> head) {
  if (head.size() < 512 || !TarMark(head)) return false;
  std::uint32_t unsignedSum = 0;
  std::int32_t signedSum = 0;
  for (std::size_t k = 0; k < 512; ++k) {
    const std::uint8_t byte = k >= 148 && k < 156 ? std::uint8_t{' '} : head[k];
    unsignedSum += byte;
    signedSum += static_cast<std::int8_t>(byte);
  }
  std::uint32_t stored = 0;
  std::size_t at = 148;
  while (at < 156 && head[at] == ' ') ++at;
  const std::size_t digits = at;
  while (at < 156 && head[at] >= '0' && head[at] <= '7') stored = stored * 8 + (head[at++] - '0');
  if (at == digits) return false;
  return stored == unsignedSum || static_cast<std::int32_t>(stored) == signedSum;
}

// ImageDisk: "IMD " and a version ("1.18"), then ": " and the text (a date,
// a comment) that ends at 0x1A.
bool ImdHolds(std::span<const std::uint8_t> head) {
  std::size_t at = 4;
  const auto digits = [&] {
    const std::size_t from = at;
    while (at < head.size() && head[at] >= '0' && head[at] <= '9') ++at;
    return at > from;
  };
  if (!digits() || at >= head.size() || head[at++] != '.' || !digits() || !Holds(head, at, ": ")) return false;
  for (; at < head.size(); ++at) {
    if (head[at] == 0x1A) return true;
    if (head[at] < 0x20 && head[at] != '\r' && head[at] != '\n' && head[at] != '\t') return false;  // not text
  }
  return false;
}

// TeleDisk: "TD" (or "td", advanced compression), the header's fields, and
// its CRC over the first ten bytes.
bool TeleDiskHolds(std::span<const std::uint8_t> head) {
  return head.size() >= 12 && head[2] == 0 && head[4] >= 10 && head[4] <= 21 && head[9] >= 1 && head[9] <= 2 &&
         TeleDiskCrc(head.first(10)) == Le16(head, 10);
}

}  // namespace

OtherFormat MarkOf(std::span<const std::uint8_t> start) {
  for (const Mark& mark : Marks) {
    if (Holds(start, mark.at, mark.bytes)) return mark.format;
  }
  return OtherFormat::None;
}

bool StructureHolds(OtherFormat format, D88Image& image, std::uint64_t fileLength) {
  std::array<std::uint8_t, HeadBytes> bytes{};
  const auto head = std::span<const std::uint8_t>(bytes).first(image.ReadBytes(0, bytes));
  switch (format) {
    case OtherFormat::Zip:
      return archive::ZipHolds(image, head, fileLength);
    case OtherFormat::Lzh:
      return archive::LzhHolds(image, fileLength);
    case OtherFormat::SevenZip:
      return archive::SevenZipHolds(image, head, fileLength);
    case OtherFormat::Rar:
      return archive::RarHolds(image, head, fileLength);
    case OtherFormat::Gzip:
      return archive::GzipHolds(head, fileLength);
    case OtherFormat::Bzip2:
      return archive::Bzip2Holds(image, head, fileLength);
    case OtherFormat::Xz:
      return archive::XzHolds(image, head, fileLength);
    case OtherFormat::Cab:
      return archive::CabHolds(image, head, fileLength);
    case OtherFormat::CpcDsk:
      return Holds(head, 0, "MV - CPCEMU Disk-File\r\nDisk-Info\r\n") ||
             Holds(head, 0, "EXTENDED CPC DSK File\r\nDisk-Info\r\n");
    case OtherFormat::Imd:
      return ImdHolds(head);
    case OtherFormat::TeleDisk:
      return TeleDiskHolds(head);
    case OtherFormat::Nfd:
      return Holds(head, 0, std::string_view("T98FDDIMAGE.R0\0", 15)) ||
             Holds(head, 0, std::string_view("T98FDDIMAGE.R1\0", 15));
    case OtherFormat::Tar:
    case OtherFormat::TarOfAnImage:
      return TarHolds(head);
    case OtherFormat::None:
    case OtherFormat::NotAnImage:
    case OtherFormat::TooShort:
      break;
  }
  return false;
}

bool ReaderFindsATrack(D88Image& image, std::uint64_t fileLength) {
  for (std::int32_t disk = 0; disk < image.DiskCount(); ++disk) {
    if (!image.SelectDisk(disk)) continue;
    for (std::int32_t track = 0; track < image.TableEntries(); ++track) {
      const std::int64_t start = image.TrackStart(track);
      if (start >= 0 && static_cast<std::uint64_t>(start) + SectorHeaderSize <= fileLength) return true;
    }
  }
  return false;
}

OtherFormat OtherFormatOf(D88Image& image, std::uint64_t fileLength, bool* damaged) {
  if (damaged != nullptr) *damaged = false;
  std::array<std::uint8_t, HeadBytes> head{};
  const std::size_t got = image.ReadBytes(0, head);
  const auto first = std::span<const std::uint8_t>(head).first(got);
  OtherFormat mark = MarkOf(first.first(std::min(first.size(), OtherFormatMarkBytes)));
  if (mark == OtherFormat::None && TarMark(first)) mark = OtherFormat::Tar;
  if (mark == OtherFormat::Tar && TarHolds(first))
    return ImageAt(image, TarImageOffset) ? OtherFormat::TarOfAnImage : OtherFormat::Tar;
  // Its own structure says what the file is, whatever a D88 reading finds.
  if (mark != OtherFormat::None && StructureHolds(mark, image, fileLength)) return mark;
  // A mark whose structure does not hold, where no D88's header holds
  // either: a damaged or cut-short file of that format (a D88 reading of
  // its bytes finds some disk or other nearly always).
  if (mark != OtherFormat::None && !D88HeaderHolds(first)) {
    if (damaged != nullptr) *damaged = true;
    return mark;
  }
  if (fileLength < DiskHeaderSize) return OtherFormat::TooShort;
  if (image.DiskCount() == 0 || ReaderFindsATrack(image, fileLength) || !image.SelectDisk(0)) {
    return OtherFormat::None;
  }
  // A first header whose size fits the file or a disk is a D88's, cut short
  // or blank, whatever its name says.
  const auto size = static_cast<std::uint32_t>(image.DiskSize());
  const bool fitsTheFile = size <= fileLength;
  // A size with its top bit set is a damaged D88's as long as the rest fits.
  const std::uint32_t rest = size & 0x7FFFFFFFu;
  const bool fitsADisk = rest >= DiskHeaderSize && rest <= MostADiskHolds;
  if (fitsTheFile || fitsADisk) return OtherFormat::None;
  return mark != OtherFormat::None ? mark : OtherFormat::NotAnImage;
}

const char* OtherFormatKey(d88::OtherFormat format) {
  using enum d88::OtherFormat;
  switch (format) {
    case None:
      return "d88";
    case Zip:
      return "zip";
    case Lzh:
      return "lzh";
    case SevenZip:
      return "7z";
    case Rar:
      return "rar";
    case Gzip:
      return "gzip";
    case Bzip2:
      return "bzip2";
    case Xz:
      return "xz";
    case Cab:
      return "cab";
    case Tar:
    case TarOfAnImage:
      return "tar";
    case CpcDsk:
      return "cpc_dsk";
    case Imd:
      return "imd";
    case TeleDisk:
      return "teledisk";
    case Nfd:
      return "nfd";
    case NotAnImage:
      return "not_an_image";
    case TooShort:
      return "too_short";
  }
  return "";
}

}  // namespace d88
