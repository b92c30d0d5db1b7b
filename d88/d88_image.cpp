// The file, its directory of disks and the selected disk's header fields.
#include "d88_image.h"

#include <algorithm>
#include <cstdint>

#include "file_window.h"

namespace d88 {

namespace {

using DiskHeader = std::array<std::uint8_t, DiskHeaderSize>;

// File offsets are kept in signed 32-bit fields; a chain that would reach
// past this cannot be followed.
constexpr std::int64_t MaxFileOffset = INT32_MAX;

std::int32_t DiskSizeOf(const DiskHeader& header) {
  return static_cast<std::int32_t>(
      ReadLe32(std::span(header).subspan<DiskSizeOffset, 4>()));
}

}  // namespace

D88Image::~D88Image() {
  if (file != nullptr) std::fclose(file);
}

bool D88Image::Open(const char* path) {
  if (path == nullptr) return Close();
  // A second Open would otherwise lose the first handle.
  if (file != nullptr) std::fclose(file);
  file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  // Every read goes through a FileWindow, which does its own buffering.
  std::setvbuf(file, nullptr, _IONBF, 0);

  // Every read starts with an absolute seek, so a stream that cannot seek
  // (a pipe) would be read as garbage.
  const bool usable = std::fseek(file, 0, SEEK_SET) == 0;

  FileWindow window(file);
  std::int64_t start = 0;
  diskCount = 0;
  while (usable && diskCount < MaxDisks) {
    diskOffsets[diskCount] = static_cast<std::int32_t>(start);
    DiskHeader header;
    window.MoveTo(start);
    if (window.Read(header) != header.size()) break;
    ++diskCount;
    const std::int32_t size = DiskSizeOf(header);
    // The disk itself is listed; a chain that cannot go on ends here.
    if (size < 0 || start + size > MaxFileOffset) break;
    start += size;
  }

  // A read error, as opposed to the end of the file, means this is not a
  // readable image (a directory, for one) rather than an empty one.
  if (!usable || std::ferror(file) != 0) {
    std::fclose(file);
    file = nullptr;
    diskCount = 0;
    return false;
  }
  return true;
}

bool D88Image::Close() {
  if (file != nullptr) std::fclose(file);
  file = nullptr;
  diskCount = 0;
  mediaType = -1;
  return true;
}

bool D88Image::SelectDisk(std::int32_t index) {
  if (file == nullptr) return false;

  diskOffset = -1;
  mediaType = -1;
  diskSize = 0;
  diskName[0] = '\0';
  if (index < 0 || index >= diskCount) return false;

  DiskHeader header;
  FileWindow window(file);
  window.MoveTo(diskOffsets[index]);
  // Open read this header in full; coming back short means the file has
  // changed since, and the selection stays reset.
  if (window.Read(header) != header.size()) return false;

  diskOffset = diskOffsets[index];
  const std::span<const std::uint8_t> table = std::span(header).subspan(TrackTableOffset);
  for (std::int32_t t = 0; t < TrackCount; ++t) {
    trackOffsets[t] = static_cast<std::int32_t>(
        ReadLe32(table.subspan(static_cast<std::size_t>(t) * TrackEntrySize).first<4>()));
  }
  mediaType = header[MediaTypeOffset];
  diskSize = DiskSizeOf(header);

  const auto name = std::span(header).subspan<DiskNameOffset, DiskNameSize>();
  const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
  std::fill(std::copy(name.begin(), end, diskName.begin()), diskName.end(), '\0');
  return true;
}

void D88Image::SetSectorRange(std::int32_t first, std::int32_t last) {
  firstSector = first;
  lastSector = last;
}

}  // namespace d88
