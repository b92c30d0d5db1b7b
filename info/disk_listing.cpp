#include "info/disk_listing.h"

#include <algorithm>
#include <array>
#include <optional>

#include "d88/track_room.h"
#include "diskset/cut_catalogue.h"
#include "info/report_printer.h"

namespace d88info {

using d88::D88Image;

namespace {

bool AllZero(D88Image& image, std::int32_t disk) {
  std::array<std::uint8_t, d88::DiskHeaderSize> header{};
  if (image.ReadBytes(image.DiskOffsets()[disk], header) != header.size()) return false;
  return std::all_of(header.begin(), header.end(), [](std::uint8_t byte) { return byte == 0; });
}

}  // namespace

diskset::Recognition RecogniseSelected(D88Image& image) {
  std::array<std::uint8_t, diskset::BootSectorSize> boot{};
  return diskset::Recognise(std::span(boot).first(static_cast<std::size_t>(diskset::ReadBootSector(image, boot))));
}

// Whether disk `k`, the last, is bytes after the disks rather than a disk:
// its size runs past the end of the file, its table has entries, and none
// starts a track with a whole record header inside the file.
namespace {

bool LeadsNowhere(D88Image& image, std::int32_t k, std::uint64_t fileLength) {
  if (!image.SelectDisk(k)) return false;
  const auto length = static_cast<std::int64_t>(fileLength);
  if (image.DiskStart() + image.DiskSize() <= length) return false;
  bool entered = false;  // a header with no entry at all is a disk not yet formatted
  for (std::int32_t track = 0; track < image.TableEntries(); ++track) {
    entered = entered || image.TrackOffsets()[track] != 0;
    const std::int64_t start = image.TrackStart(track);
    if (start >= 0 && start + static_cast<std::int64_t>(d88::SectorHeaderSize) <= length) return false;
  }
  return entered;
}

// Where disk `k` starts inside the tracks of `owner`, an earlier disk whose
// size field is smaller than where its tracks lie: the track it starts in,
// with a track of `owner` starting after it, or the last track of `owner`
// whose records run on past it, so that it is truly inside `owner`'s track
// data. Nothing for a disk that starts anywhere else.
std::optional<DiskListing> InsideTracksOf(D88Image& image, std::int32_t k, std::int32_t owner,
                                          std::uint64_t fileLength) {
  if (!image.SelectDisk(owner) || image.DiskSize() < 0) return std::nullopt;
  const std::int64_t at = static_cast<std::int64_t>(image.DiskOffsets()[k]) - image.DiskStart();
  std::int64_t startBelow = -1;
  std::int32_t trackBelow = -1;
  // A later disk starts at or past the owner's end, so a track that starts
  // after it lies beyond the owner's size field.
  bool trackAbove = false;
  for (std::int32_t track = 0; track < image.TableEntries(); ++track) {
    const std::int32_t entry = image.TrackOffsets()[track];
    if (entry <= 0) continue;
    if (entry > at) {
      trackAbove = true;
    } else if (entry > startBelow) {
      startBelow = entry;
      trackBelow = track;
    }
  }
  if (trackBelow < 0) return std::nullopt;
  if (trackAbove) return DiskListing{Listing::InsideTracks, owner, trackBelow, Unsigned(image.DiskSize())};
  // Past the last track's start: inside it only where that track starts
  // within the owner's size (not an unused entry at its end) and its records
  // run on past the disk's start (a size field a few hundred bytes short).
  if (startBelow >= image.DiskSize() || !image.HasTrack(trackBelow)) return std::nullopt;
  const d88::RoomRecords records = d88::WalkRoom(image, trackBelow, d88::RoomOf(image, trackBelow, fileLength));
  // A whole track as its records' counts say it, its first and its last
  // (a writer gives every record the track's count), no walk that runs on
  // (a record that counts no sectors, whose walk may end by chance on bytes
  // past it): only then is its end that of its data.
  constexpr std::int64_t MostRecordsOfATrack = 64;
  if (records.walked == 0 || records.walked > MostRecordsOfATrack || records.stopped ||
      records.walk.end != D88Image::TrackWalk::End::LastRecord || records.last.sectorCount != records.walked ||
      records.inRoom.empty() || records.inRoom.front().sectorCount != records.walked) {
    return std::nullopt;
  }
  const auto end = static_cast<std::uint64_t>(records.last.position + static_cast<std::int64_t>(d88::SectorHeaderSize) +
                                              records.last.dataSize);
  if (static_cast<std::uint64_t>(image.DiskStart() + at) >= end) return std::nullopt;
  DiskListing inside{Listing::InsideTracks, owner, trackBelow, Unsigned(image.DiskSize())};
  inside.trackEnd = end;
  return inside;
}

std::string DiskRange(const frame::Voice& voice, std::int32_t first, std::int32_t last) {
  return first == last ? Compose(voice, frame::Message::RDiskSingle, {{"disk", Number(first)}})
                       : Compose(voice, frame::Message::RDiskRange, {{"first", Number(first)}, {"last", Number(last)}});
}

}  // namespace

std::vector<DiskListing> ListingsOf(D88Image& image, std::uint64_t fileLength) {
  std::vector<DiskListing> listings(static_cast<std::size_t>(image.DiskCount()));
  for (std::int32_t k = 1; k < image.DiskCount(); ++k) {
    const std::int64_t gap = static_cast<std::int64_t>(image.DiskOffsets()[k]) - image.DiskOffsets()[k - 1];
    if (gap == 0) {
      const DiskListing& before = listings[static_cast<std::size_t>(k - 1)];
      listings[static_cast<std::size_t>(k)] = {Listing::SameStart,
                                               before.listing == Listing::SameStart ? before.reference : k - 1};
    } else if (gap < static_cast<std::int64_t>(d88::DiskHeaderSize) && image.SelectDisk(k)) {
      image.SetSectorRange(diskset::FirstSector, diskset::LastSector);
      if (RecogniseSelected(image).verdict != diskset::Verdict::Recognised) {
        listings[static_cast<std::size_t>(k)] = {Listing::InsideHeader, k - 1};
      }
    }
  }
  // A disk of the set is listed in full wherever it starts.
  std::int32_t lastFull = 0;
  for (std::int32_t k = 1; k < image.DiskCount(); ++k) {
    DiskListing& listing = listings[static_cast<std::size_t>(k)];
    if (listing.listing != Listing::Full) continue;
    if (!image.SelectDisk(k)) continue;
    image.SetSectorRange(diskset::FirstSector, diskset::LastSector);
    listing.recognition = RecogniseSelected(image);
    if (listing.recognition->verdict != diskset::Verdict::Recognised) {
      if (const std::optional<DiskListing> inside = InsideTracksOf(image, k, lastFull, fileLength)) {
        listing = *inside;
        continue;
      }
    }
    lastFull = k;
  }
  for (std::int32_t k = 0; k < image.DiskCount(); ++k) {
    if (listings[static_cast<std::size_t>(k)].listing == Listing::Full && AllZero(image, k)) {
      listings[static_cast<std::size_t>(k)] = {Listing::Empty, k};
    }
  }
  const std::int32_t last = image.DiskCount() - 1;
  if (last > 0 && listings[static_cast<std::size_t>(last)].listing == Listing::Full &&
      LeadsNowhere(image, last, fileLength)) {
    listings[static_cast<std::size_t>(last)] = {Listing::NoDisk, last};
  }
  return listings;
}

std::int32_t LastOfLine(std::span<const DiskListing> listings, std::int32_t first) {
  const DiskListing& listing = listings[static_cast<std::size_t>(first)];
  auto last = static_cast<std::size_t>(first);
  // Disks at one place are the same disk; disks inside headers, a chain of them.
  const bool byReference = listing.listing == Listing::SameStart || listing.listing == Listing::InsideTracks;
  while (last + 1 < listings.size() && listings[last + 1].listing == listing.listing &&
         (!byReference || listings[last + 1].reference == listing.reference)) {
    ++last;
  }
  return static_cast<std::int32_t>(last);
}

std::string Summary(const frame::Voice& voice, const D88Image& image, const DiskListing& listing, std::int32_t first,
                    std::int32_t last, std::uint64_t fileLength) {
  using frame::Message;
  const bool one = first == last;
  const frame::Argument disks = frame::Composed("disks", DiskRange(voice, first, last));
  const frame::Argument offset{"offset", Number(Unsigned(image.DiskOffsets()[first]))};
  const frame::Argument headerSize{"size", Number(d88::DiskHeaderSize)};
  switch (listing.listing) {
    case Listing::SameStart:
      return Compose(voice, Message::RSameStart,
                     {disks,
                      offset,
                      {"reference", Number(listing.reference)},
                      frame::Counted("count", static_cast<std::uint64_t>(last - first + 1))});
    case Listing::InsideHeader:
      if (one)
        return Compose(voice, Message::RInsideHeaderAt, {disks, offset, {"before", Number(first - 1)}, headerSize});
      return Compose(voice, Message::RInsideHeadersInTurn, {disks, headerSize});
    case Listing::InsideTracks: {
      const frame::Argument owner{"owner", Number(listing.reference)};
      const frame::Argument sizeField{"size", Number(listing.size)};
      if (one && listing.trackEnd > 0) {
        return Compose(
            voice, Message::RInsideLastTrack,
            {disks, offset, {"track", Number(listing.track)}, owner, {"end", Number(listing.trackEnd)}, sizeField});
      }
      if (one)
        return Compose(voice, Message::RInsideTracksAt,
                       {disks, offset, {"track", Number(listing.track)}, owner, sizeField});
      return Compose(voice, Message::RInsideTracksEach, {disks, owner, sizeField});
    }
    case Listing::Empty:
      return Compose(voice, Message::RZeros, {disks, offset, headerSize});
    case Listing::NoDisk: {
      const std::uint64_t bytes = fileLength - Unsigned(image.DiskOffsets()[first]);
      return Compose(voice, Message::RNoDisk, {disks, offset, {"bytes", Number(bytes)}});
    }
    case Listing::Full:
    case Listing::HeaderLost:
      break;
  }
  return DiskRange(voice, first, last);
}

const char* ListingKey(Listing listing) {
  switch (listing) {
    case Listing::Full:
      return "full";
    case Listing::SameStart:
      return "same_start";
    case Listing::InsideHeader:
      return "inside_header";
    case Listing::InsideTracks:
      return "inside_tracks";
    case Listing::Empty:
      return "empty";
    case Listing::NoDisk:
      return "no_disk";
    case Listing::HeaderLost:
      return "header_lost";
  }
  return "";
}

}  // namespace d88info
