// The image, its directory of disks and the selected disk's header fields.
#include "d88/d88_image.h"

#include <algorithm>
#include <cstdint>

#include "d88/read_window.h"

namespace d88 {

namespace {

using DiskHeader = std::array<std::uint8_t, DiskHeaderSize>;

// File offsets are kept in signed 32-bit fields; a chain that would reach
// past this cannot be followed.
constexpr std::int64_t MaxFileOffset = INT32_MAX;

std::int32_t DiskSizeOf(const DiskHeader& header) {
  return static_cast<std::int32_t>(ReadLe32(std::span(header).subspan<DiskSizeOffset, 4>()));
}

}  // namespace

bool D88Image::Open(std::span<const std::uint8_t> bytes) {
  Close();
  memorySource = MemorySource(bytes);
  return BuildDirectory(memorySource);
}

bool D88Image::Open(ByteSource& from, std::int32_t mostDisks) {
  Close();
  return BuildDirectory(from, std::min(mostDisks, MaxDisks));
}

bool D88Image::BuildDirectory(ByteSource& from, std::int32_t mostDisks) {
  source = &from;
  windowStore.Forget();
  ReadWindow window(from, windowStore, firstError);
  using Why = DirectoryEnd::Why;
  std::int64_t start = 0;
  directoryEnd = {Why::DiskLimit, 0};
  std::int32_t previousSize = -1;
  while (diskCount < mostDisks) {
    diskOffsets[diskCount] = static_cast<std::int32_t>(start);
    DiskHeader header;
    window.MoveTo(start);
    // A header after a disk smaller than a window (disks without tracks,
    // packed) through the window, which then holds the headers after it
    // too; any other alone, so that no track data is fetched with it. A bad
    // block beside a header costs nothing of it either way (read_window.h).
    const bool near = previousSize >= 0 && previousSize < static_cast<std::int32_t>(ReadWindow::Size);
    if ((near ? window.Read(header) : window.ReadAlone(header)) != header.size()) {
      directoryEnd = {window.Failed() ? Why::ReadFailed : Why::ShortHeader, static_cast<std::uint64_t>(start)};
      break;
    }
    ++diskCount;
    const std::int32_t size = DiskSizeOf(header);
    previousSize = size;
    const std::uint64_t next = static_cast<std::uint64_t>(start) + static_cast<std::uint32_t>(size);
    // The disk itself is listed; a chain that cannot go on ends here.
    if (size < 0) {
      directoryEnd = {Why::TopBitSize, next};
      break;
    }
    if (start + size > MaxFileOffset) {
      directoryEnd = {Why::PastSignedRange, next};
      break;
    }
    start += size;
    directoryEnd = {Why::DiskLimit, static_cast<std::uint64_t>(start)};
  }
  // The disks before a header that could not be read are the image's own;
  // with none, the image cannot be read at all.
  if (diskCount > 0 || !firstError) return true;
  const std::error_code error = firstError;
  Close();
  openError = error;
  return false;
}

bool D88Image::Close() {
  source = nullptr;
  windowStore.Forget();
  if (ownSource != nullptr) {
    endOwnSource(*ownSource);
    ownSource = nullptr;
    endOwnSource = nullptr;
  }
  memorySource = MemorySource();
  openError.clear();
  firstError.clear();
  diskCount = 0;
  diskOffsets.fill(0);
  directoryEnd = {};
  diskSize = 0;
  diskOffset = 0;
  trackOffsets.fill(0);
  tableEntries = TrackCount;
  startsInOrder = -1;
  mediaType = -1;
  writeProtect = -1;
  diskName.fill('\0');
  return true;
}

bool D88Image::SelectDisk(std::int32_t index) {
  if (source == nullptr) return false;

  diskOffset = -1;
  mediaType = -1;
  writeProtect = -1;
  diskSize = 0;
  diskName[0] = '\0';
  tableEntries = TrackCount;
  startsInOrder = -1;
  if (index < 0 || index >= diskCount) return false;

  DiskHeader header;
  ReadWindow window(*source, windowStore, firstError);
  window.MoveTo(diskOffsets[index]);
  // Open read this header in full; coming back short means the file has
  // changed since, or failed, and the selection stays reset.
  if (window.ReadAlone(header) != header.size()) return false;

  diskOffset = diskOffsets[index];
  const std::span<const std::uint8_t> table = std::span(header).subspan(TrackTableOffset);
  for (std::int32_t t = 0; t < TrackCount; ++t) {
    trackOffsets[t] =
        static_cast<std::int32_t>(ReadLe32(table.subspan(static_cast<std::size_t>(t) * TrackEntrySize).first<4>()));
  }
  mediaType = header[MediaTypeOffset];
  writeProtect = header[WriteProtectOffset];
  diskSize = DiskSizeOf(header);
  // Once per disk: reports ask for it at every track.
  tableEntries = CountTableEntries();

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
