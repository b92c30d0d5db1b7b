// Sector reading on the selected disk: the record walk of a track, the single
// sector read, the run read across sectors and tracks, and the ID listing.
#include <algorithm>
#include <cstdint>
#include <span>

#include "d88/d88_image.h"
#include "d88/read_window.h"

namespace d88 {

namespace {

using SectorHeader = std::array<std::uint8_t, SectorHeaderSize>;

// Byte counts are reported in signed 32 bits.
constexpr std::size_t MaxByteCount = INT32_MAX;

// A sector ID byte: an argument outside it matches no record.
constexpr std::int32_t MaxIdByte = 255;

std::uint16_t SectorCountOf(std::span<const std::uint8_t, SectorHeaderSize> header) {
  return ReadLe16(header.subspan<SectorCountOffset, 2>());
}

std::uint16_t DataSizeOf(std::span<const std::uint8_t, SectorHeaderSize> header) {
  return ReadLe16(header.subspan<DataSizeOffset, 2>());
}

// The walk ends after the record at `position` whose own count says it is the
// last. Only equality counts: a record whose count is already below its
// position + 1 lets the walk go on.
bool IsLastRecord(std::int64_t position, std::uint16_t sectorCount) {
  return position == static_cast<std::int64_t>(sectorCount) - 1;
}

// The one walk of a track's records that every operation makes: record after
// record from `start`, each shown to `visitor` once its data is passed over.
// It ends after the record whose own count says it is the last, where the
// source cannot supply a whole header, or where the visitor says so.
D88Image::TrackWalk Walk(ReadWindow& window, std::int64_t start, D88Image::RecordVisitor& visitor) {
  using End = D88Image::TrackWalk::End;
  window.MoveTo(start);
  SectorHeader header;
  for (std::int64_t position = 0;; ++position) {
    const std::int64_t at = window.Position();
    if (window.Read(header) != header.size()) return {window.Failed() ? End::ReadFailed : End::EndOfData, position, at};
    const D88Image::SectorRecord record{
        {header[SectorIdOffsetC], header[SectorIdOffsetH], header[SectorIdOffsetR], header[SectorIdOffsetN]},
        SectorCountOf(header),
        DataSizeOf(header),
        at,
        header[SectorDensityOffset],
        header[SectorDeletedOffset],
        header[SectorStatusOffset]};
    window.Skip(record.dataSize);
    if (!visitor.Visit(record)) return {End::Stopped, position + 1, window.Position()};
    if (IsLastRecord(position, record.sectorCount)) return {End::LastRecord, position + 1, window.Position()};
  }
}

// A wanted sector, once a walk has found its record.
struct Found {
  D88Image::SectorRecord record{};
  bool found = false;
  // Where its data starts.
  std::int64_t Data() const { return record.position + static_cast<std::int64_t>(SectorHeaderSize); }
};

// How a walk for wanted sectors ended, for the ones it did not find.
struct WalkEnd {
  D88Image::RunStop why = D88Image::RunStop::Complete;  // Complete: every one was found
  std::int64_t position = 0;
};

// The sectors (c, h, firstR + i, n) for i = 0..found.size() - 1, looked up in
// one walk of the track that starts at `start`. Each gets the first record
// with its ID that comes before the walk ends, exactly as a walk of its own
// would find it: a record with sectorCount 0 ends the walk before its ID is
// compared, the last record by its count after.
WalkEnd FindRecords(ReadWindow& window, std::int64_t start, std::int32_t c, std::int32_t h, std::int32_t firstR,
                    std::int32_t n, std::span<Found> found) {
  struct Finder final : D88Image::RecordVisitor {
    Finder(std::int32_t wantedC, std::int32_t wantedH, std::int32_t lowestR, std::int32_t wantedN,
           std::span<Found> slots)
        : c(wantedC), h(wantedH), firstR(lowestR), n(wantedN), found(slots), missing(slots.size()) {}
    bool Visit(const D88Image::SectorRecord& record) override {
      if (record.sectorCount == 0) {
        countZeroAt = record.position;
        return false;
      }
      const auto& id = record.id;
      if (id[SectorIdOffsetC] == c && id[SectorIdOffsetH] == h && id[SectorIdOffsetN] == n) {
        const std::int64_t index = static_cast<std::int64_t>(id[SectorIdOffsetR]) - firstR;
        if (index >= 0 && index < static_cast<std::int64_t>(found.size()) && !found[index].found) {
          found[index] = {record, true};
          --missing;
        }
      }
      return missing > 0;
    }

    std::int32_t c, h, firstR, n;
    std::span<Found> found;
    std::size_t missing;
    std::int64_t countZeroAt = -1;
  };

  using enum D88Image::RunStop;
  Finder finder(c, h, firstR, n, found);
  const D88Image::TrackWalk walk = Walk(window, start, finder);
  switch (walk.end) {
    case D88Image::TrackWalk::End::EndOfData:
      return {EndOfData, walk.position};
    case D88Image::TrackWalk::End::ReadFailed:
      return {ReadFailed, walk.position};
    case D88Image::TrackWalk::End::LastRecord:
      return {NoSuchRecord, walk.position};
    case D88Image::TrackWalk::End::Stopped:
    case D88Image::TrackWalk::End::NotRead:
      break;
  }
  if (finder.countZeroAt >= 0) return {CountZeroFirst, finder.countZeroAt};
  return {};
}

// Copies the found sector's data, as much of it as `destination` holds, to
// `destination`; returns what the source delivered.
std::size_t ReadData(ReadWindow& window, const Found& sector, std::span<std::uint8_t> destination) {
  window.MoveTo(sector.Data());
  return window.Read(destination.first(std::min<std::size_t>(sector.record.dataSize, destination.size())));
}

// The sectors of one track that a run wants next.
struct TrackShare {
  std::size_t wanted = 0;     // R from the run's current r on, this many
  bool changesTrack = false;  // the last of them is lastSector: the run goes on on the next track
};

// Step 1 of a run on each track: R from r on, up to lastSector (where the run
// changes track) or until `chunksLeft` are wanted. R above 255 matches
// nothing, so there are at most 256.
TrackShare ChooseWanted(std::int32_t r, std::int32_t lastSector, std::size_t chunksLeft) {
  TrackShare share;
  for (std::int32_t next = r; share.wanted < chunksLeft && next <= MaxIdByte; ++next) {
    ++share.wanted;
    if (next == lastSector) {
      share.changesTrack = true;
      break;
    }
  }
  return share;
}

// A run read in progress: where it stands, and what it has delivered.
class RunRead {
 public:
  RunRead(ReadWindow& from, std::span<std::uint8_t> into, std::size_t chunkSize, D88Image::RunReport& account,
          D88Image::RecordVisitor* shown)
      : window(from), destination(into), chunk(chunkSize), report(account), delivered(shown) {}

  bool Done() const { return done >= destination.size(); }
  std::size_t ChunksLeft() const { return (destination.size() - done + chunk - 1) / chunk; }

  // Step 2: the sectors `found` by the walk of the current track, delivered in
  // run order from report.r on. It stops at the first sector it cannot
  // deliver whole, as a sector-by-sector read would, and says why in the
  // report; false then.
  bool Deliver(std::span<const Found> found, const WalkEnd& walk) {
    for (const Found& sector : found) {
      const std::size_t size = std::min(chunk, destination.size() - done);
      if (!sector.found) {
        report.position = walk.position;
        return Stop(walk.why);
      }
      if (ReadData(window, sector, destination.subspan(done, size)) < size) {
        report.dataSize = sector.record.dataSize;
        report.position = sector.record.position;
        if (window.Failed()) return Stop(D88Image::RunStop::ReadFailed);
        return Stop(sector.record.dataSize < size ? D88Image::RunStop::ShortData : D88Image::RunStop::DataCutShort);
      }
      done += size;
      ++report.r;
      if (delivered != nullptr) delivered->Visit(sector.record);
    }
    return true;
  }

  // Ends the run with `why`; always false, for the caller to pass on.
  bool Stop(D88Image::RunStop why) {
    report.stop = why;
    report.delivered = static_cast<std::int32_t>(done);
    return false;
  }

 private:
  ReadWindow& window;
  std::span<std::uint8_t> destination;
  std::size_t chunk;
  D88Image::RunReport& report;
  D88Image::RecordVisitor* delivered;
  std::size_t done = 0;
};

// Step 3, after the last sector of a track: the next track index, with its H,
// and C once H returns to 0; R starts again at firstSector. A sector was
// found, so c, h and r each matched a byte and track is a table index: none
// of these steps can overflow.
void StepToNextTrack(D88Image::RunReport& at, std::int32_t firstSector) {
  ++at.track;
  if (at.h == 0) {
    at.h = 1;
  } else {
    at.h = 0;
    ++at.c;
  }
  at.r = firstSector;
}

}  // namespace

D88Image::TrackState D88Image::TrackStateOf(std::int32_t track) const {
  if (source == nullptr) return TrackState::NoImage;
  if (track < 0 || track >= TrackCount) return TrackState::OutOfRange;
  const std::int32_t entry = trackOffsets[track];
  if (entry == 0) return TrackState::Absent;
  // A negative entry lies outside the supported range and would point before
  // the disk.
  if (entry < 0) return TrackState::TopBitSet;
  if (entry > diskSize) return TrackState::BeyondDisk;
  return TrackState::Read;
}

std::int64_t D88Image::TrackStart(std::int32_t track) const {
  if (TrackStateOf(track) != TrackState::Read) return -1;
  return static_cast<std::int64_t>(diskOffset) + trackOffsets[track];
}

std::int32_t D88Image::ReadSector(std::int32_t track, std::int32_t c, std::int32_t h, std::int32_t r, std::int32_t n,
                                  std::span<std::uint8_t> destination) {
  const std::int64_t start = TrackStart(track);
  if (start < 0) return 0;
  ReadWindow window(*source, windowStore, firstError);
  Found sector;
  FindRecords(window, start, c, h, r, n, std::span(&sector, 1));
  if (!sector.found) return 0;
  // What the source actually supplied: a record cut short by the end of the
  // file must not pass off stale buffer bytes as its data.
  return static_cast<std::int32_t>(
      ReadData(window, sector, destination.first(std::min(destination.size(), MaxByteCount))));
}

std::int32_t D88Image::ReadSectors(std::int32_t track, std::int32_t c, std::int32_t h, std::int32_t r, std::int32_t n,
                                   std::span<std::uint8_t> destination) {
  return DescribeRun(track, c, h, r, n, destination).delivered;
}

D88Image::RunReport D88Image::DescribeRun(std::int32_t track, std::int32_t c, std::int32_t h, std::int32_t r,
                                          std::int32_t n, std::span<std::uint8_t> destination,
                                          RecordVisitor* delivered) {
  RunReport report{.delivered = 0,
                   .stop = RunStop::Complete,
                   .track = track,
                   .c = c,
                   .h = h,
                   .r = r,
                   .n = n,
                   .dataSize = 0,
                   .position = 0};
  if (n < 0 || n > MaxSizeCode) {
    report.stop = RunStop::SizeCodeOutOfRange;
    return report;
  }
  if (source == nullptr) {
    report.stop = RunStop::TrackNotRead;
    return report;
  }
  ReadWindow window(*source, windowStore, firstError);
  RunRead run(window, destination.first(std::min(destination.size(), MaxByteCount)),
              static_cast<std::size_t>(NominalSectorSize(n)), report, delivered);
  while (!run.Done()) {
    if (report.r < 0 || report.r > MaxIdByte) {
      run.Stop(RunStop::IdOutOfRange);
      return report;
    }
    const std::int64_t start = TrackStart(report.track);
    if (start < 0) {
      run.Stop(RunStop::TrackNotRead);
      return report;
    }

    const TrackShare share = ChooseWanted(report.r, lastSector, run.ChunksLeft());
    std::array<Found, MaxIdByte + 1> found{};
    const auto wanted = std::span(found).first(share.wanted);
    const WalkEnd walk = FindRecords(window, start, report.c, report.h, report.r, n, wanted);
    if (!run.Deliver(wanted, walk)) return report;
    if (share.changesTrack) StepToNextTrack(report, firstSector);
  }
  run.Stop(RunStop::Complete);
  return report;
}

std::size_t D88Image::ReadBytes(std::int64_t position, std::span<std::uint8_t> destination) {
  if (source == nullptr || position < 0) return 0;
  ReadWindow window(*source, windowStore, firstError);
  window.MoveTo(position);
  return window.Read(destination);
}

std::int32_t D88Image::CountTableEntries() const {
  // A slot is an entry while it lies before every track that the entries
  // before it start: from the first slot that does not, the table is track data.
  std::int64_t lowest = INT64_MAX;
  for (std::int32_t t = 0; t < TrackCount; ++t) {
    const auto slot = static_cast<std::int64_t>(TrackTableOffset + static_cast<std::size_t>(t) * TrackEntrySize);
    if (slot >= lowest) return t;
    if (TrackStateOf(t) == TrackState::Read) lowest = std::min<std::int64_t>(lowest, trackOffsets[t]);
  }
  return TrackCount;
}

void D88Image::OrderStarts() const {
  if (startsInOrder >= 0) return;
  std::int32_t count = 0;
  for (std::int32_t t = 0; t < tableEntries; ++t) {
    if (TrackStateOf(t) == TrackState::Read) orderedStarts[static_cast<std::size_t>(count++)] = {trackOffsets[t], t};
  }
  const auto starts = std::span(orderedStarts).first(static_cast<std::size_t>(count));
  std::sort(starts.begin(), starts.end());  // by start, then by track: the first track of a start first
  const auto end =
      std::unique(starts.begin(), starts.end(), [](const auto& a, const auto& b) { return a.first == b.first; });
  startsInOrder = static_cast<std::int32_t>(end - starts.begin());
}

std::int64_t D88Image::NextTrackStart(std::int32_t track) const {
  if (TrackStateOf(track) != TrackState::Read) return -1;
  OrderStarts();
  const auto starts = std::span(orderedStarts).first(static_cast<std::size_t>(startsInOrder));
  const auto above = std::upper_bound(starts.begin(), starts.end(), trackOffsets[track],
                                      [](std::int32_t start, const auto& entry) { return start < entry.first; });
  const std::int64_t next = above != starts.end() ? std::min<std::int64_t>(above->first, diskSize) : diskSize;
  return static_cast<std::int64_t>(diskOffset) + next;
}

std::int32_t D88Image::TrackStartingAt(std::int64_t position) const {
  if (diskOffset < 0) return -1;
  OrderStarts();
  const std::int64_t entry = position - diskOffset;
  const auto starts = std::span(orderedStarts).first(static_cast<std::size_t>(startsInOrder));
  const auto at = std::lower_bound(starts.begin(), starts.end(), entry,
                                   [](const auto& start, std::int64_t value) { return start.first < value; });
  return at != starts.end() && at->first == entry ? at->second : -1;
}

D88Image::TrackWalk D88Image::WalkTrack(std::int32_t track, RecordVisitor& visitor) {
  const std::int64_t start = TrackStart(track);
  if (start < 0) return {TrackWalk::End::NotRead, 0, 0};
  ReadWindow window(*source, windowStore, firstError);
  return Walk(window, start, visitor);
}

std::int32_t D88Image::ListSectorIds(std::int32_t track, std::span<std::uint8_t> destination) {
  // As many whole entries as fit.
  class Lister final : public RecordVisitor {
   public:
    explicit Lister(std::span<std::uint8_t> destination) : into(destination) {}
    bool Visit(const SectorRecord& record) override {
      std::copy(record.id.begin(), record.id.end(), into.begin() + static_cast<std::ptrdiff_t>(written));
      written += SectorIdSize;
      return written + SectorIdSize <= into.size();
    }
    std::size_t written = 0;

   private:
    std::span<std::uint8_t> into;
  };
  const std::size_t capacity = std::min(destination.size(), MaxByteCount);
  if (capacity < SectorIdSize) return 0;
  Lister lister(destination.first(capacity));
  WalkTrack(track, lister);
  return static_cast<std::int32_t>(lister.written);
}

}  // namespace d88
