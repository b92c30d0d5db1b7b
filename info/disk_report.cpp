#include "info/disk_report.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <map>
#include <utility>
#include <vector>

#include "diskset/cut_catalogue.h"
#include "diskset/delivered_sectors.h"
#include "diskset/recognition.h"
#include "frame/diagnostic.h"
#include "frame/run_frame.h"
#include "info/disk_listing.h"
#include "info/hidden_disks.h"
#include "info/image_verdict.h"
#include "info/report_model.h"
#include "info/report_printer.h"
#include "info/track_map.h"
#include "info/track_survey.h"
#include "info/unreached_disk.h"
#include "platform/text_encoding.h"
#include "platform/text_output.h"

namespace d88info {

namespace {

using d88::D88Image;
using frame::Composed;
using frame::Message;
using frame::Voice;

// A line of its own after a blank one. (Appended rather than "\n" + text,
// which GCC 12 misreads as an overlapping copy in optimised builds.)
std::string AfterBlankLine(const std::string& text) {
  std::string line = "\n";
  line += text;
  return line;
}

// " (2DD)": the media type's name after its byte, where it has one.
std::string MediaName(std::int32_t mediaType) {
  const std::string key = MediaKey(static_cast<std::uint8_t>(mediaType));
  return key.empty() ? "" : " (" + key + ")";
}

// Any byte but 0 protects the disk: 0x10 is the usual one.
std::string ProtectName(const Voice& voice, std::int32_t protect) {
  return Compose(voice, protect == 0 ? Message::RNotProtected : Message::RWriteProtected);
}

// Why a track with an entry is not read; empty for one that is.
std::string TrackReason(const Voice& voice, const D88Image& image, std::int32_t track) {
  // Said only for the states of a track index that is in the table.
  const auto entry = [&] { return frame::Argument{"entry", Number(Unsigned(image.TrackOffsets()[track]))}; };
  switch (image.TrackStateOf(track)) {
    case D88Image::TrackState::Read:
      return "";
    case D88Image::TrackState::NoImage:
      return Compose(voice, Message::RNoImage);
    case D88Image::TrackState::OutOfRange:
      return Compose(voice, Message::RNoSuchTrackIndex);
    case D88Image::TrackState::Absent:
      return Compose(voice, Message::RNoEntry);
    case D88Image::TrackState::TopBitSet:
      return Compose(voice, Message::REntryTopBit, {entry()});
    case D88Image::TrackState::BeyondDisk:
      // A size with the top bit set reads as negative: every entry lies beyond it.
      if (image.DiskSize() < 0) return Compose(voice, Message::RNegativeSize);
      return Compose(voice, Message::REntryBeyondDisk, {entry()});
  }
  return "";
}

std::string StopWords(const Voice& voice, const D88Image& image, const D88Image::RunReport& run, std::size_t chunk);

// ", after the walk ran on past the start of track 8 at offset 86656" for a
// lookup that ended past its track's room; empty for one that did not.
std::string PastTheRoom(const Voice& voice, const D88Image& image, const D88Image::RunReport& run,
                        std::uint64_t fileLength) {
  if (!image.HasTrack(run.track)) return "";
  const TrackRoom room = RoomOf(image, run.track, fileLength);
  // As the track's line decides it: only a record that starts at or past the
  // room's end runs on past it. A record found there starts at `position`;
  // a walk that ended past its last record ended at `position`, so a walk
  // that ends right where the room does has not run on.
  const bool ranOn = run.stop == D88Image::RunStop::CountZeroFirst ? run.position >= room.end : run.position > room.end;
  if (!ranOn || room.end >= static_cast<std::int64_t>(fileLength)) return "";
  return Compose(voice, Message::RRanOnPast, {Composed("end", EndWords(voice, room))});
}

// Why a run stopped where it did, after "at SECTOR of track T: ".
std::string StopReason(const Voice& voice, const D88Image& image, const D88Image::RunReport& run, std::size_t chunk,
                       std::uint64_t fileLength) {
  using enum D88Image::RunStop;
  const bool walked = run.stop == NoSuchRecord || run.stop == EndOfData || run.stop == CountZeroFirst;
  return StopWords(voice, image, run, chunk) + (walked ? PastTheRoom(voice, image, run, fileLength) : "");
}

std::string StopWords(const Voice& voice, const D88Image& image, const D88Image::RunReport& run, std::size_t chunk) {
  using enum D88Image::RunStop;
  switch (run.stop) {
    case Complete:
      return Compose(voice, Message::RComplete);
    case SizeCodeOutOfRange:
      return Compose(voice, Message::RNoSuchSizeCode);
    case IdOutOfRange:
      return Compose(voice, Message::RNoSuchNumber);
    case TrackNotRead:
      return Compose(voice, Message::RTrackNotRead, {Composed("reason", TrackReason(voice, image, run.track))});
    case NoSuchRecord:
      return Compose(voice, Message::RNoSuchRecord);
    case EndOfData:
      return Compose(voice, Message::RNoSuchRecordBeforeEnd);
    case CountZeroFirst:
      return Compose(voice, Message::RCountZeroFirst, {{"offset", Number(static_cast<std::uint64_t>(run.position))}});
    case ShortData:
      return Compose(voice, Message::RRecordHolds, {{"got", Number(run.dataSize)}, {"size", Number(chunk)}});
    case DataCutShort:
      return Compose(voice, Message::RFileEndsInData);
    case ReadFailed:
      return Compose(voice, Message::RReadFailed, {frame::Reason("reason", image.IoError(), voice.language)});
  }
  return "";
}

std::string Where(const Voice& voice, const D88Image::RunReport& run) {
  return Compose(voice, Message::RAtSector,
                 {{"id", frame::SectorIdText(run.c, run.h, run.r, run.n)}, {"track", Number(run.track)}});
}

// The boot sector's copies on track 0, in walk order.
class BootSectorCopies final : public D88Image::RecordVisitor {
 public:
  bool Visit(const D88Image::SectorRecord& record) override {
    if (++walked > MaxWalked) return false;
    if (diskset::IsBootSectorId(record)) copies.push_back(record);
    return true;
  }
  std::vector<D88Image::SectorRecord> copies;

 private:
  std::int64_t walked = 0;
};

// For a disk d88cut does not recognise, what the dump says of the boot sector
// it reads: that the dump marks it as badly read, and that a later copy of it,
// which d88cut does not read, is a boot sector of the set. The owner of a
// damaged dump of their disk learns it here, not from a track line.
std::string BootSectorMarks(const Voice& voice, D88Image& image) {
  std::array<std::uint8_t, diskset::BootSectorSize> boot{};
  const D88Image::RunReport run = diskset::DescribeBootSectorRead(image, boot);
  if (run.stop != D88Image::RunStop::Complete && run.stop != D88Image::RunStop::ShortData) return "";
  // The run found a copy: the walk's first, which is the one it reads.
  BootSectorCopies walk;
  image.WalkTrack(diskset::BootTrack, walk);
  if (walk.copies.empty()) return "";
  std::string text;
  const D88Image::SectorRecord& read = walk.copies.front();
  if (d88::IsDamaged(read.status)) {
    ComposeTo(text, voice, Message::RBootSectorMarked,
              {{"id", IdText(read)},
               Composed("damage", Compose(voice, frame::DamageMessage(read.status))),
               {"status", HexByte(read.status)}});
  }
  for (std::size_t k = 1; k < walk.copies.size(); ++k) {
    const diskset::Recognition other = diskset::RecogniseCopy(image, walk.copies[k]);
    if (other.verdict != diskset::Verdict::Recognised) continue;
    ComposeTo(text, voice, Message::RBootSectorCopyOfSet,
              {{"count", Number(walk.copies.size())}, {"n", Number(k + 1)}, {"kind", other.kind->name}});
    break;
  }
  return text;
}

// What d88cut makes of the disk, and why; its key goes to `key`.
std::string DescribeBootSector(const Voice& voice, D88Image& image, const diskset::Recognition& recognition,
                               std::uint64_t fileLength, const char*& key) {
  switch (recognition.verdict) {
    case diskset::Verdict::Recognised:
      key = "recognised";
      return recognition.kind->name;  // the disk set's own name for it
    case diskset::Verdict::BootSectorShort: {
      std::array<std::uint8_t, diskset::BootSectorSize> boot{};
      const D88Image::RunReport run = diskset::DescribeBootSectorRead(image, boot);
      switch (run.stop) {
        case D88Image::RunStop::NoSuchRecord:
          key = "no_boot_sector";
          return Compose(voice, Message::RNotOfSetNoBootSector);
        case D88Image::RunStop::ShortData:
          key = "boot_sector_short";
          return Compose(voice, Message::RNotOfSetBootShort,
                         {{"got", Number(run.dataSize)}, {"size", Number(diskset::BootSectorSize)}});
        case D88Image::RunStop::TrackNotRead:
          key = "track_0_not_read";
          return Compose(voice, Message::RNotOfSetTrack0, {Composed("reason", TrackReason(voice, image, 0))});
        default:
          key = "boot_sector_unread";
          return Compose(voice, Message::RNotOfSetNoBootBecause,
                         {Composed("why", StopReason(voice, image, run, diskset::BootSectorSize, fileLength))});
      }
    }
    case diskset::Verdict::SignatureDiffers:
      key = "signature_differs";
      return Compose(voice, Message::RNotOfSetSignature);
    case diskset::Verdict::UnknownDiskId:
      key = "unknown_disk_id";
      return Compose(voice, Message::RNotOfSetKind, {{"byte", HexByte(recognition.diskId)}});
  }
  return "";
}

std::string Extent(const Voice& voice, std::uint64_t offset, std::uint32_t size, std::uint64_t fileLength) {
  const std::uint64_t end = offset + size;
  if (end <= fileLength) return Compose(voice, Message::RAllInFile);
  const std::uint64_t inFile = fileLength > offset ? fileLength - offset : 0;
  return Compose(voice, Message::RPartInFile, {{"count", Number(inFile)}});
}

std::string DirectoryEnd(const Voice& voice, const D88Image& image, std::uint64_t fileLength) {
  using Why = D88Image::DirectoryEnd::Why;
  const D88Image::DirectoryEnd end = image.EndOfDirectory();
  const std::int32_t last = image.DiskCount() - 1;
  const auto ends = [&](std::string why) {
    if (image.DiskCount() == 0) return Compose(voice, Message::RDirectoryEmpty, {Composed("why", std::move(why))});
    return Compose(voice, Message::RDirectoryEndsAfter, {{"disk", Number(last)}, Composed("why", std::move(why))});
  };
  std::string why;
  switch (end.why) {
    case Why::ShortHeader:
      if (end.next >= fileLength) return ends(Compose(voice, Message::RFileEndsThere));
      return ends(Compose(voice, Message::ROnlyBytesFollow,
                          {{"count", Number(fileLength - end.next)}, {"size", Number(d88::DiskHeaderSize)}}));
    case Why::ReadFailed:
      return ends(Compose(voice, Message::RHeaderUnreadable,
                          {{"offset", Number(end.next)}, frame::Reason("reason", image.IoError(), voice.language)}));
    case Why::DiskLimit:
      why = Compose(voice, Message::RListsAtMost, {{"max", Number(d88::MaxDisks)}});
      break;
    case Why::TopBitSize:
      why = Compose(voice, Message::RSizeTopBit);
      break;
    case Why::PastSignedRange:
      why = Compose(voice, Message::RNextBeyondRange, {{"offset", Number(end.next)}});
      break;
    case Why::NoImage:
      return ends(Compose(voice, Message::RNoImage));
  }
  // A chain whose last disk has a size of 0 stays where it is: what lies
  // there was read, again and again, and nothing after it.
  if (end.why == Why::DiskLimit && end.next == Unsigned(image.DiskOffsets()[last])) {
    return ends(why + Compose(voice, Message::RDoesNotMove, {{"offset", Number(end.next)}}));
  }
  // A disk whose size has the top bit set reads nothing past its header.
  const std::uint64_t from =
      end.why == Why::TopBitSize ? Unsigned(image.DiskOffsets()[last]) + d88::DiskHeaderSize : end.next;
  if (from < fileLength) ComposeTo(why, voice, Message::RUnreadFollow, {{"count", Number(fileLength - from)}});
  return ends(why);
}

// Sectors of a cut's file with one thing said of them, in run order, joined
// into runs of one ID run and one status: each with the bytes of the file it
// covers.
class SectorRuns {
 public:
  using Run = SectorRunFacts;

  // Runs of sectors with one status; with `anyStatus`, of sectors in a row
  // whatever their status.
  explicit SectorRuns(bool anyStatus = false) : joinAnyStatus(anyStatus) {}

  void Add(const D88Image::SectorRecord& sector, std::int64_t firstByte, std::int64_t endByte) {
    if (!runs.empty()) {
      Run& last = runs.back();
      const auto& id = sector.id;
      const auto& started = last.first;
      if (id[d88::SectorIdOffsetC] == started[d88::SectorIdOffsetC] &&
          id[d88::SectorIdOffsetH] == started[d88::SectorIdOffsetH] &&
          id[d88::SectorIdOffsetN] == started[d88::SectorIdOffsetN] && id[d88::SectorIdOffsetR] == last.lastR + 1 &&
          (joinAnyStatus || sector.status == last.status) && firstByte == last.endByte) {
        ++last.lastR;
        ++last.sectors;
        last.endByte = endByte;
        return;
      }
    }
    runs.push_back({sector.id, sector.id[d88::SectorIdOffsetR], sector.status, 1, firstByte, endByte});
  }

  // The items, each made by `item(run, idText, bytesText)`, joined as a list.
  template <typename Item>
  std::string List(const Voice& voice, const char* file, Item&& item) const {
    std::string list;
    for (const Run& run : runs) {
      const auto& id = run.first;
      const std::string ids = IdRunText(id[d88::SectorIdOffsetC], id[d88::SectorIdOffsetH], id[d88::SectorIdOffsetR],
                                        run.lastR, id[d88::SectorIdOffsetN]);
      const std::string bytes =
          Compose(voice, Message::RBytesOf,
                  {{"first", Number(run.firstByte)}, {"last", Number(run.endByte - 1)}, frame::Path("file", file)});
      if (!list.empty()) list += ListSeparator(voice);
      list += item(run, ids, bytes);
    }
    return list;
  }

  bool Empty() const { return runs.empty(); }
  std::vector<Run> Runs() && { return std::move(runs); }

 private:
  bool joinAnyStatus;
  std::vector<Run> runs;
};

// What the image says of the sectors a cut's file holds: "; damaged:
// 3/1/5/1: a data CRC error (0xB0), bytes 1024-1279 of MUS001; deleted data,
// which is no damage: ...; 39/1/3/1 stored twice; the first copy is read".
// Of a file that is not `written` (its run breaks off), the sectors of the
// part that was read, and no bytes of a file that will not exist.
std::string SectorsOfCut(const Voice& voice, const char* name, const diskset::DeliveredSectors& delivered,
                         const diskset::CutEntry& row, const std::map<std::int64_t, Repeat>& repeats, bool written,
                         CutFacts& facts) {
  SectorRuns damaged;
  SectorRuns deleted(true);  // deleted data by its status or by its mark alike
  std::string stored;
  const std::string separator = ListSeparator(voice);
  delivered.ForEachInFile(
      row.offset, row.count, [&](const D88Image::SectorRecord& sector, std::int64_t first, std::int64_t end) {
        if (d88::IsDamaged(sector.status)) damaged.Add(sector, first, end);
        if (d88::HoldsDeletedData(sector.status, sector.deleted)) deleted.Add(sector, first, end);
        if (const auto repeat = repeats.find(sector.position); repeat != repeats.end()) {
          stored += (stored.empty() ? "" : separator) +
                    Compose(voice, Message::RStoredItem,
                            {{"id", IdText(sector)}, Composed("stored", StoredWords(voice, repeat->second.times))});
        }
      });
  std::string text;
  if (!damaged.Empty()) {
    const std::string list =
        damaged.List(voice, name, [&](const SectorRuns::Run& run, const std::string& ids, const std::string& bytes) {
          // Bytes of a file only for a file that is written.
          return Compose(voice, written ? Message::RDamagedItem : Message::RDamagedItemRead,
                         {{"id", ids},
                          Composed("damage", Compose(voice, frame::DamageMessage(run.status, run.sectors))),
                          {"status", HexByte(run.status)},
                          Composed("bytes", bytes)});
        });
    ComposeTo(text, voice, Message::RDamagedList, {Composed("list", list)});
  }
  if (!deleted.Empty()) {
    const std::string list =
        deleted.List(voice, name, [&](const SectorRuns::Run&, const std::string& ids, const std::string& bytes) {
          return written ? Compose(voice, Message::RDeletedItem, {{"id", ids}, Composed("bytes", bytes)}) : ids;
        });
    ComposeTo(text, voice, Message::RDeletedList, {Composed("list", list)});
  }
  if (!stored.empty()) ComposeTo(text, voice, Message::RStoredList, {Composed("list", stored)});
  facts.damaged = std::move(damaged).Runs();
  facts.deletedData = std::move(deleted).Runs();
  return text;
}

// A disk's summary lines: in its block, and among its facts (without the
// blank line before the first).
class DiskSummary {
 public:
  DiskSummary(ReportBlock& lines, DiskFacts& disk, bool keep) : block(lines), facts(disk), keepFacts(keep) {}
  void Line(std::string text) {
    if (keepFacts) {
      const std::size_t start = std::min(text.find_first_not_of('\n'), text.size());
      facts.summary.push_back(text.substr(start));
    }
    block.Line(std::move(text));
  }
  bool KeepsFacts() const { return keepFacts; }

 private:
  ReportBlock& block;
  DiskFacts& facts;
  bool keepFacts;
};

// Where the sector a run found no record of stands in its track: after the
// last record the run delivered from that track's room, or at its start;
// and the bytes of the cut's file it would hold.
void PlaceMissing(D88Image& image, const D88Image::RunReport& report, const diskset::DeliveredSectors& delivered,
                  const diskset::CutEntry& row, std::uint64_t fileLength, CutFacts& facts) {
  facts.missing = true;
  const TrackRoom room = image.HasTrack(report.track) ? RoomOf(image, report.track, fileLength) : TrackRoom{};
  delivered.ForEachIn(0, report.delivered, [&](const D88Image::SectorRecord& sector) {
    if (sector.position >= room.start && sector.position < room.end) facts.missingAfter = sector.position;
  });
  const std::int64_t start = report.delivered;
  const std::int64_t end = start + diskset::CutSectorSize;
  facts.missingFirstByte = std::clamp<std::int64_t>(start - row.offset, 0, row.count);
  facts.missingEndByte = std::clamp<std::int64_t>(end - row.offset, 0, row.count);
}

// The cut lines of a plan; each name's verdict joins `files`, and the track
// where a run found no record of the sector it wanted joins `lacking`.
void ReportCuts(D88Image& image, const diskset::CutPlan& plan, const std::map<std::int64_t, Repeat>& repeats,
                std::uint64_t fileLength, ReportBlock& block, FilesVerdict& files,
                std::bitset<d88::TrackCount>& lacking, std::vector<CutFacts>& cuts, DiskSummary& summary) {
  static std::array<std::uint8_t, diskset::DataBufferSize> run;
  diskset::ForEachCut(plan, [&](const char* name, const diskset::CutEntry& row) {
    const std::size_t wanted = diskset::RunSize(row);
    diskset::DeliveredSectors delivered(diskset::CutSizeCode);
    const D88Image::RunReport report = diskset::ReadRowRun(image, row, run, &delivered);
    const Voice& voice = block.Voice();
    const frame::Argument where = Composed("where", Where(voice, report));
    const frame::Argument why = Composed("why", StopReason(voice, image, report, diskset::CutSectorSize, fileLength));
    using Stop = D88Image::RunStop;
    const bool missing =
        (report.stop == Stop::NoSuchRecord || report.stop == Stop::EndOfData || report.stop == Stop::CountZeroFirst) &&
        report.track >= 0 && report.track < d88::TrackCount;
    if (missing) lacking.set(static_cast<std::size_t>(report.track));
    const auto got = static_cast<std::uint64_t>(report.delivered);
    CutFacts facts;
    facts.file = name;
    facts.sectors = row.count;
    facts.bytes = wanted;
    facts.state = report.stop == Stop::Complete ? "full" : got == 0 ? "none" : "partial";
    facts.read = got;
    facts.stop = StopKey(report.stop);
    if (report.stop != Stop::Complete) {
      facts.at = {report.c, report.h, report.r, report.n};
      facts.track = report.track;
    }
    if (missing && summary.KeepsFacts()) PlaceMissing(image, report, delivered, row, fileLength, facts);
    std::string state;
    if (report.stop == D88Image::RunStop::Complete) {
      state = Compose(voice, Message::RCutFull);
    } else if (report.delivered == 0) {
      state = Compose(voice, Message::RCutNotAtAll, {where, why});
    } else {
      state = Compose(voice, Message::RCutPartly, {{"got", Number(got)}, {"wanted", Number(wanted)}, where, why});
    }
    state += SectorsOfCut(voice, name, delivered, row, repeats, report.stop == D88Image::RunStop::Complete, facts);
    if (summary.KeepsFacts()) {
      delivered.ForEachInFile(row.offset, row.count,
                              [&](const D88Image::SectorRecord& sector, std::int64_t first, std::int64_t end) {
                                facts.delivered.push_back({sector.position, first, end});
                              });
      cuts.push_back(std::move(facts));
    }
    if (const int index = diskset::IndexOfCut(name); index >= 0) {
      const auto k = static_cast<std::size_t>(index);
      if (report.stop == D88Image::RunStop::Complete) {
        files.sectors[k].clear();
        delivered.ForEachInFile(row.offset, row.count,
                                [&](const D88Image::SectorRecord& sector, std::int64_t, std::int64_t) {
                                  if (d88::IsDamaged(sector.status)) files.sectors[k].push_back(IdText(sector));
                                });
        files.outcomes.Wrote(k, !files.sectors[k].empty());
      } else {
        files.outcomes.Missed(k);
      }
    }
    summary.Line(
        Compose(voice, Message::RCutLine,
                {{"name", Format("%-6s", name)}, {"count", Format("%6d", row.count)}, Composed("state", state)}));
  });
}

// --- The tracks ---------------------------------------------------------------

// The tracks already walked in this report, by the file position of their
// first record: a walk from the same position finds the same records. Kept
// as a sorted array, with the walks of the disk being surveyed merged into
// it once the disk is done: 16 bytes a track, and no tree of nodes.
class Walked {
 public:
  struct Walk {
    std::int64_t start;
    std::int32_t disk;
    std::int32_t track;
  };
  // The walk made from `start` before, if any; else this one is recorded.
  const Walk* Earlier(std::int64_t start, std::int32_t disk, std::int32_t track) {
    const auto before = std::lower_bound(done.begin(), done.end(), start, ByStart);
    if (before != done.end() && before->start == start) return &*before;
    for (const Walk& walk : pending) {
      if (walk.start == start) return &walk;
    }
    pending.push_back({start, disk, track});
    return nullptr;
  }
  // The disk's walks join the others.
  void EndDisk() {
    std::sort(pending.begin(), pending.end(), [](const Walk& a, const Walk& b) { return a.start < b.start; });
    const auto middle = static_cast<std::ptrdiff_t>(done.size());
    done.insert(done.end(), pending.begin(), pending.end());
    std::inplace_merge(done.begin(), done.begin() + middle, done.end(),
                       [](const Walk& a, const Walk& b) { return a.start < b.start; });
    pending.clear();
  }

 private:
  static bool ByStart(const Walk& walk, std::int64_t start) { return walk.start < start; }
  std::vector<Walk> done;     // by start
  std::vector<Walk> pending;  // of the disk being surveyed, as walked
};

// What the listing says of a stretch of tracks: one track, or several in a
// row about which it says the same.
struct TrackLines {
  std::int32_t first;
  std::int32_t last;
  std::string text;
  std::vector<std::string> marks;
};

// The tracks of the selected disk, in table order, as the listing shows them.
struct DiskTracks {
  std::vector<TrackLines> lines;
  std::map<std::int64_t, Repeat> repeats;  // of every track walked
  std::int64_t end = -1;                   // past the last record of the track that starts last
  TrackMap map;
};

// With `facts`, each track with an entry as data too, and its records.
DiskTracks SurveyTracks(D88Image& image, std::int32_t disk, Walked& walked, std::uint64_t fileLength,
                        const ReportBlock& block, std::vector<TrackFacts>* facts) {
  const Voice& voice = block.Voice();
  DiskTracks tracks;
  std::int64_t lastStart = -1;
  auto add = [&](std::int32_t track, std::string text, std::vector<std::string> marks = {}) {
    // A track not walked keeps its words for the page: it has no cells.
    if (facts != nullptr && facts->back().state != std::string_view("read")) facts->back().text = text;
    if (!tracks.lines.empty() && tracks.lines.back().last == track - 1 && tracks.lines.back().text == text &&
        marks.empty() && tracks.lines.back().marks.empty()) {
      tracks.lines.back().last = track;
    } else {
      tracks.lines.push_back({track, track, std::move(text), std::move(marks)});
    }
  };
  const std::int32_t entries = image.TableEntries();
  for (std::int32_t track = 0; track < entries; ++track) {
    const std::int32_t entry = image.TrackOffsets()[track];
    if (entry == 0) continue;
    char& mark = tracks.map.marks[static_cast<std::size_t>(track)];
    TrackFacts* fact = nullptr;
    if (facts != nullptr) fact = &facts->emplace_back(TrackFacts{track, Unsigned(entry), "read"});
    if (!image.HasTrack(track)) {
      mark = TrackMark::NotRead;
      if (fact != nullptr) *fact = {track, Unsigned(entry), "not_read", TrackStateKey(image.TrackStateOf(track)), mark};
      add(track, Compose(voice, Message::RNotRead, {Composed("reason", TrackReason(voice, image, track))}));
      continue;
    }
    if (entry == image.DiskSize()) {
      mark = TrackMark::NotRead;
      if (fact != nullptr) *fact = {track, Unsigned(entry), "unused", "", mark};
      add(track, Compose(voice, Message::RUnused, {{"entry", Number(Unsigned(entry))}}));
      continue;
    }
    const std::int64_t start = image.TrackStart(track);
    if (const Walked::Walk* earlier = walked.Earlier(start, disk, track)) {
      mark = TrackMark::Odd;
      const std::int32_t otherDisk = earlier->disk;
      const std::int32_t otherTrack = earlier->track;
      if (fact != nullptr) *fact = {track, Unsigned(entry), "same_records", "", mark, otherDisk, otherTrack};
      add(track, otherDisk == disk ? Compose(voice, Message::RSameRecords, {{"track", Number(otherTrack)}})
                                   : Compose(voice, Message::RSameRecordsOfDisk,
                                             {{"track", Number(otherTrack)}, {"disk", Number(otherDisk)}}));
      continue;
    }
    const TrackRoom room = RoomOf(image, track, fileLength);
    TrackSurvey survey = SurveyTrack(voice, image, track, room, fact != nullptr ? &fact->detail : nullptr);
    if (start > lastStart) {
      lastStart = start;
      tracks.end = survey.end;
    }
    mark = survey.damaged   ? TrackMark::Marked
           : survey.odd     ? TrackMark::Odd
           : survey.deleted ? TrackMark::Deleted
                            : TrackMark::Sound;
    tracks.map.records[static_cast<std::size_t>(track)] = survey.records;
    if (fact != nullptr) {  // its mark once the short tracks are known
      fact->roomStart = room.start;
      fact->roomEnd = room.end;
      fact->records = survey.records;
    }
    tracks.repeats.merge(survey.repeats);
    add(track, std::move(survey.line), std::move(survey.marks));
  }
  walked.EndDisk();
  return tracks;
}

void PrintTracks(std::vector<TrackLines> lines, std::int32_t disk, ReportBlock& block) {
  const Voice& voice = block.Voice();
  // The number's field, so that the text starts where every line's does:
  // "トラック" takes three columns more than "track".
  const char* field = voice.language == frame::Language::Japanese ? "%-2d" : "%-5d";
  for (TrackLines& line : lines) {
    block.Place({Message::RPlaceTrack, disk, line.first});
    if (line.first == line.last) {
      block.Detail(Compose(voice, Message::RTrackLine,
                           {{"track", Format(field, line.first)}, Composed("text", std::move(line.text))}));
    } else {
      block.Detail(Compose(
          voice, Message::RTracksLine,
          {{"first", Number(line.first)}, {"last", Number(line.last)}, Composed("text", std::move(line.text))}));
    }
    for (const std::string& mark : line.marks) block.Detail("              " + mark);
  }
}

// "tracks 1-79" for the tracks of the selected disk that start at file
// position 2^31 or beyond: the reader reads them as any other, but the
// format's own 32-bit fields end there, and other tools of the format may not
// reach them. Empty when none does.
std::string BeyondSignedRange(const Voice& voice, const D88Image& image) {
  constexpr std::int64_t Limit = std::int64_t{1} << 31;
  std::string tracks;
  std::int32_t first = -1;
  std::int32_t count = 0;
  const auto close = [&](std::int32_t last) {
    if (first < 0) return;
    if (!tracks.empty()) tracks += ListSeparator(voice);
    tracks += first == last ? Number(first)
                            : Compose(voice, Message::NameRange, {{"first", Number(first)}, {"last", Number(last)}});
    count += last - first + 1;
    first = -1;
  };
  const std::int32_t entries = image.TableEntries();
  for (std::int32_t track = 0; track < entries; ++track) {
    if (image.HasTrack(track) && image.TrackStart(track) >= Limit) {
      if (first < 0) first = track;
    } else {
      close(track - 1);
    }
  }
  close(entries - 1);
  if (tracks.empty()) return "";
  return Compose(voice, Message::RBeyondSignedRange,
                 {{"tracks", tracks}, frame::Counted("count", static_cast<std::uint64_t>(count))});
}

// "160 entries, not 164: ..." for a table cut short by its first track's data.
std::string ShortTable(const Voice& voice, const D88Image& image) {
  const std::int32_t entries = image.TableEntries();
  if (entries == d88::TrackCount) return "";
  const std::int64_t at = image.DiskStart() + static_cast<std::int64_t>(d88::TrackTableOffset) +
                          static_cast<std::int64_t>(entries) * static_cast<std::int64_t>(d88::TrackEntrySize);
  return Compose(voice, Message::RShortTable,
                 {{"entries", Number(entries)}, {"count", Number(d88::TrackCount)}, {"offset", Number(at)}});
}

// About what a track's records take as data (report_json.h): its object,
// and a record's ID, status, size, offset and marks.
std::size_t RecordDataBytes(const TrackFacts& track) {
  constexpr std::size_t TrackBytes = 160;
  constexpr std::size_t RecordBytes = 40;
  return TrackBytes + RecordBytes * track.detail.size();
}

// The disk's block, and with `data` its facts, its records too with `keepRecords`.
void ReportDisk(D88Image& image, std::int32_t k, const DiskListing& listing, std::uint64_t fileLength, Walked& walked,
                ReportBlock& block, FilesVerdict& files, std::vector<HeldBytes>& held, DiskFacts& facts, bool data,
                bool keepRecords) {
  const Voice& voice = block.Voice();
  const std::uint32_t offset = Unsigned(image.DiskOffsets()[k]);
  facts.offset = offset;
  DiskSummary summary(block, facts, data);
  if (!image.SelectDisk(k)) {
    facts.listing = "header_lost";
    summary.Line(Compose(voice, Message::RDiskHeaderLost, {{"disk", Number(k)}, {"offset", Number(offset)}}));
    return;
  }
  image.SetSectorRange(diskset::FirstSector, diskset::LastSector);
  const std::uint32_t size = Unsigned(image.DiskSize());
  facts.size = size;
  facts.sizeNegative = image.DiskSize() < 0;
  facts.name = image.DiskName();
  facts.media = static_cast<std::uint8_t>(image.MediaType());
  facts.protect = static_cast<std::uint8_t>(image.WriteProtect());
  facts.tableEntries = image.TableEntries();
  summary.Line(Compose(voice, Message::RDiskLine,
                       {{"disk", Number(k)},
                        {"offset", Number(offset)},
                        {"size", Number(size)},
                        Composed("extent", image.DiskSize() < 0 ? Compose(voice, Message::RSizeNegative)
                                                                : Extent(voice, offset, size, fileLength))}));
  summary.Line(
      Compose(voice, Message::RNameLine, {Composed("name", EscapeName(image.DiskName(), block.NamesCharset()))}));
  summary.Line(Compose(
      voice, Message::RMediaLine,
      {{"hex", HexByte(static_cast<std::uint8_t>(image.MediaType()))}, {"media", MediaName(image.MediaType())}}));
  summary.Line(Compose(voice, Message::RProtectLine,
                       {{"hex", HexByte(static_cast<std::uint8_t>(image.WriteProtect()))},
                        Composed("words", ProtectName(voice, image.WriteProtect()))}));
  if (const std::string table = ShortTable(voice, image); !table.empty()) {
    summary.Line(Compose(voice, Message::RTableLine, {Composed("text", table)}));
  }

  if (const std::string beyond = BeyondSignedRange(voice, image); !beyond.empty()) summary.Line(beyond);

  DiskTracks tracks = SurveyTracks(image, k, walked, fileLength, block, keepRecords ? &facts.tracks : nullptr);
  facts.recordsKept = keepRecords;
  for (const TrackFacts& track : facts.tracks) facts.recordBytes += RecordDataBytes(track);
  // Read once: the listing may have read it already.
  std::bitset<d88::TrackCount> lacking;  // tracks without a sector a cut reads
  const diskset::Recognition recognition = listing.recognition ? *listing.recognition : RecogniseSelected(image);
  std::string verdict = DescribeBootSector(voice, image, recognition, fileLength, facts.recognition);
  if (recognition.verdict != diskset::Verdict::Recognised) verdict += BootSectorMarks(voice, image);
  facts.kind = recognition.verdict == diskset::Verdict::Recognised ? recognition.kind : nullptr;
  if (data) facts.verdict = verdict;
  summary.Line(Compose(voice, Message::RVerdictLine, {Composed("verdict", verdict)}));
  if (recognition.kind != nullptr && recognition.kind->cuts != nullptr) {
    ReportCuts(image, *recognition.kind->cuts, tracks.repeats, fileLength, block, files, lacking, facts.cuts, summary);
    diskset::ForEachSectorOf(*recognition.kind->cuts, [&](std::int32_t track, std::int32_t) {
      if (track >= 0 && track < d88::TrackCount) tracks.map.cut.set(static_cast<std::size_t>(track));
    });
  }
  MarkShortTracks(tracks.map, lacking);
  for (TrackFacts& track : facts.tracks) track.mark = tracks.map.marks[static_cast<std::size_t>(track.track)];
  for (std::string& line : MapLines(voice, tracks.map)) block.Line(std::move(line));
  const std::uint64_t tracksEnd = tracks.end < 0 ? offset : static_cast<std::uint64_t>(tracks.end);
  // A disk that starts inside the bytes of the disk before it: that one's
  // size field is too small.
  const HeldBytes* before = !held.empty() && held.back().end > offset ? &held.back() : nullptr;
  for (std::string& line : HiddenInDisk(block, image, tracksEnd, before, fileLength, files, facts.hidden)) {
    summary.Line(std::move(line));
  }
  const std::uint64_t sizeEnd = std::min<std::uint64_t>(std::uint64_t{offset} + size, fileLength);
  held.push_back({offset, std::max({tracksEnd, sizeEnd, std::uint64_t{offset} + d88::DiskHeaderSize}), k, size});
  PrintTracks(std::move(tracks.lines), k, block);
}

}  // namespace

void ReportImage(D88Image& image, std::uint64_t fileLength, std::FILE* out, const Voice& voice) {
  ReportPrinter printer(out);
  printer.SpeakIn(voice);
  ReportImage(image, fileLength, printer);
}

std::string ReportText(D88Image& image, std::uint64_t fileLength, const Voice& voice) {
  std::string text;
  ReportPrinter printer(text, d88os::EndsLinesWithCrLf(stdout));
  printer.SpeakIn(voice);
  ReportImage(image, fileLength, printer);
  return text;
}

void ReportImage(D88Image& image, std::uint64_t fileLength, ReportPrinter& printer) {
  PrintReport(MakeReport(image, fileLength, printer), printer);
}

ReportModel MakeReport(D88Image& image, std::uint64_t fileLength, const ReportPrinter& printer,
                       const ReportOptions& options) {
  ReportModel model(printer);
  const std::int32_t diskCount = image.DiskCount();
  const std::vector<DiskListing> listings = ListingsOf(image, fileLength);
  const auto same = std::count_if(listings.begin(), listings.end(),
                                  [](const DiskListing& listing) { return listing.listing == Listing::SameStart; });
  model.fileLength = fileLength;
  model.walked = true;
  model.diskCount = diskCount;
  model.distinct = diskCount - static_cast<std::int32_t>(same);
  const Voice& voice = printer.Voice();
  std::vector<ReportBlock>& blocks = model.blocks;
  std::string first =
      Compose(voice, Message::RDisks,
              {frame::Counted("count", static_cast<std::uint64_t>(diskCount)), {"size", Number(fileLength)}});
  if (same > 0) ComposeTo(first, voice, Message::RDistinct, {{"count", Number(model.distinct)}});
  blocks.emplace_back(printer).Line(first);

  Walked walked;
  FilesVerdict& files = model.files;
  std::vector<HeldBytes> held;  // by the disks listed in full
  std::size_t detail = 0;       // of the disks so far
  std::size_t recordBytes = 0;  // as data, of the disks so far
  model.disks.reserve(static_cast<std::size_t>(diskCount));
  for (std::int32_t k = 0; k < diskCount;) {
    ReportBlock& block = blocks.emplace_back(printer);
    block.Place({Message::RPlaceDisk, k});
    const DiskListing& listing = listings[static_cast<std::size_t>(k)];
    if (listing.listing == Listing::Full) {
      // Past the room, no later disk's track lines can be printed.
      if (detail > printer.Room()) block.KeepNoDetail();
      DiskFacts& facts = model.disks.emplace_back(DiskFacts{k, "full"});
      const bool keepRecords = options.data && recordBytes <= options.dataLimit;
      ReportDisk(image, k, listing, fileLength, walked, block, files, held, facts, options.data, keepRecords);
      recordBytes += facts.recordBytes;
      block.Finish();
      detail += block.DetailBytes();
      ++k;
      continue;
    }
    const std::int32_t last = LastOfLine(listings, k);
    for (std::int32_t other = k; other <= last; ++other) {
      DiskFacts& facts = model.disks.emplace_back(DiskFacts{other, ListingKey(listing.listing)});
      facts.reference = listing.reference;
      facts.offset = Unsigned(image.DiskOffsets()[other]);
    }
    block.Line(AfterBlankLine(Summary(voice, image, listing, k, last, fileLength)));
    k = last + 1;
  }
  ReportBlock& end = blocks.emplace_back(printer);
  end.Place({Message::RPlaceDirectoryEnd});
  model.directoryEndText = DirectoryEnd(voice, image, fileLength);
  model.directoryEnd = DirectoryEndKey(image.EndOfDirectory().why);
  model.directoryNext = image.EndOfDirectory().next;
  end.Line(AfterBlankLine(model.directoryEndText));
  for (std::string& line : HiddenAfterTheDisks(end, image, std::move(held), fileLength, files, model.hidden)) {
    end.Line(std::move(line));
  }
  // The answer first: what d88cut makes of the whole image.
  model.verdict = VerdictLines(voice, files);
  if (!model.verdict.empty()) {
    ReportBlock verdict(printer);
    for (const std::string& line : model.verdict) verdict.Line(line);
    blocks.insert(blocks.begin() + 1, std::move(verdict));
  }
  return model;
}

void PrintReport(const ReportModel& model, ReportPrinter& printer) {
  // Every summary first; track lines in the room they leave, disk by disk in
  // file order, a disk's whole or none of it, until the first that does not
  // fit.
  const Voice& voice = printer.Voice();
  const auto leftOutLine = [&](std::size_t count) {
    return AfterBlankLine(
        Compose(voice, Message::RDetailLeftOut, {frame::Counted("count", count), {"max", Number(printer.Limit())}}));
  };
  std::size_t summaries = printer.LineSize(leftOutLine(static_cast<std::size_t>(model.diskCount)));
  for (const ReportBlock& block : model.blocks) summaries += block.SummaryBytes();
  std::size_t room = printer.Room() > summaries ? printer.Room() - summaries : 0;
  std::size_t leftOut = 0;
  bool closed = false;
  for (const ReportBlock& block : model.blocks) {
    const bool fits = !closed && block.DetailBytes() <= room;
    if (fits) {
      room -= block.DetailBytes();
    } else if (block.HasDetail()) {
      closed = true;
      ++leftOut;
    }
    block.PrintTo(printer, fits);
  }
  if (leftOut > 0) printer.Line(leftOutLine(leftOut));
}

}  // namespace d88info
