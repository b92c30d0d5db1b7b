#include "info/unreached_disk.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "info/disk_listing.h"
#include "info/report_printer.h"

namespace d88info {

namespace {

using d88::D88Image;

// The image's bytes from `base` on, as a file of their own.
class BytesFrom final : public d88::ByteSource {
 public:
  BytesFrom(D88Image& from, std::uint64_t start) : image(from), base(start) {}

  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code&) override {
    // Past the signed range the image reads nothing, as its directory does.
    if (position > static_cast<std::uint64_t>(INT64_MAX) - base) return 0;
    return image.ReadBytes(static_cast<std::int64_t>(base + position), destination);
  }

 private:
  D88Image& image;
  std::uint64_t base;
};

}  // namespace

std::optional<UnreachedDisk> DiskAt(D88Image& image, std::uint64_t offset) {
  BytesFrom bytes(image, offset);
  D88Image there;
  if (!there.Open(bytes, 1) || there.DiskCount() == 0 || !there.SelectDisk(0)) return std::nullopt;
  there.SetSectorRange(diskset::FirstSector, diskset::LastSector);
  const diskset::Recognition recognition = RecogniseSelected(there);
  return UnreachedDisk{offset, Unsigned(there.DiskSize()), there.DiskName(), recognition.kind};
}

void SearchHeaders(D88Image& image, std::uint64_t from, std::uint64_t to, std::uint64_t fileLength,
                   const std::function<void(const UnreachedDisk&)>& found) {
  constexpr std::uint64_t Header = d88::DiskHeaderSize;
  if (fileLength < Header) return;
  to = std::min(to, fileLength - Header + 1);  // a header must fit the file
  // The first entry's second byte, 0x02 in both 688 (0x2B0) and 672
  // (0x2A0), is rare in sector data and absent from padding: found by
  // memchr, it leads to the few places worth a look.
  constexpr std::size_t Mark = d88::TrackTableOffset + 1;
  constexpr std::size_t Block = 64 * 1024;
  if (from >= to) return;
  // No more than the range needs: most ranges are one disk's few kilobytes.
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(Block, to - from)) + Header - 1);
  for (std::uint64_t at = from; at < to;) {
    // The headers that start in [at, end), each read whole from the buffer.
    const std::uint64_t end = std::min(to, at + Block);
    const auto starts = static_cast<std::size_t>(end - at);
    const std::size_t want = starts + Header - 1;
    // A read that ends early (a failed read, which the image keeps, or a
    // file that shrank) ends the search.
    if (image.ReadBytes(static_cast<std::int64_t>(at), std::span(buffer).first(want)) != want) return;
    std::size_t i = 0;  // the first start not yet looked at
    while (i < starts) {
      const void* mark = std::memchr(buffer.data() + i + Mark, 0x02, starts - i);
      if (mark == nullptr) break;
      i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(mark) - buffer.data()) - Mark;
      const std::span<const std::uint8_t> header = std::span(buffer).subspan(i, Header);
      const std::uint32_t firstEntry = d88::ReadLe32(header.subspan(d88::TrackTableOffset).first<4>());
      const std::uint32_t size = d88::ReadLe32(header.subspan(d88::DiskSizeOffset).first<4>()) & 0x7FFF'FFFFu;
      const bool holds = (firstEntry == Header || firstEntry == Header - 4 * d88::TrackEntrySize) && size >= Header &&
                         at + i + size <= fileLength;
      if (!holds) {
        ++i;
        continue;
      }
      if (const std::optional<UnreachedDisk> disk = DiskAt(image, at + i)) found(*disk);
      i += Header;  // a header found is not looked into again
    }
    at += std::max<std::uint64_t>(i, starts);
  }
}

std::string CutNames(const frame::Voice& voice, const std::bitset<diskset::CutNameCount>& names) {
  std::string text;
  for (const auto& [item, count] : diskset::CutNameItems(names, [&](const std::string&first, const std::string&last) {
         return Compose(voice, frame::Message::NameRange, {{"first", first}, {"last", last}});
       })) {
    text += (text.empty() ? "" : ListSeparator(voice)) + item;
  }
  return text;
}

std::string CostOf(const frame::Voice& voice, const UnreachedDisk& disk) {
  if (disk.kind == nullptr) return "";
  if (disk.kind->cuts == nullptr)
    return Compose(voice, frame::Message::RUnreachedCutsNothing, {{"kind", disk.kind->name}});
  return Compose(voice, frame::Message::RUnreachedCosts,
                 {{"kind", disk.kind->name}, {"files", CutNames(voice, diskset::NamesOf(*disk.kind->cuts))}});
}

}  // namespace d88info
