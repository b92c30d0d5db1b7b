#include "info/cut_report.h"

#include <algorithm>
#include <array>
#include <utility>

#include "diskset/delivered_sectors.h"
#include "info/run_words.h"
#include "info/track_survey.h"

namespace d88info {

namespace {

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

}  // namespace

// The cut lines of a plan; each name's verdict joins `files`, and the track
// where a run found no record of the sector it wanted joins `lacking`.
void ReportCuts(D88Image& image, const diskset::CutPlan& plan, const std::map<std::int64_t, Repeat>& repeats,
                std::uint64_t fileLength, CutsOfDisk into) {
  ReportBlock& block = into.block;
  DiskSummary& summary = into.summary;
  FilesVerdict& files = into.files;
  std::bitset<d88::TrackCount>& lacking = into.lacking;
  std::vector<CutFacts>& cuts = into.facts;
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
    facts.state = report.stop == Stop::Complete ? CutState::Full : got == 0 ? CutState::None : CutState::Partial;
    facts.read = got;
    facts.stop = report.stop;
    if (report.stop != Stop::Complete) {
      facts.at = {report.c, report.h, report.r, report.n};
      facts.track = report.track;
    }
    if (missing && summary.KeepsFacts()) PlaceMissing(image, report, delivered, row, fileLength, facts);
    const bool full = report.stop == D88Image::RunStop::Complete;
    const std::string sectors = SectorsOfCut(voice, name, delivered, row, repeats, full, facts);
    std::string state;
    if (full) {
      // A file read whole with badly read sectors is never said to be all readable.
      state = Compose(voice, facts.damaged.empty() ? Message::RCutFull : Message::RCutFullDamaged);
    } else if (report.delivered == 0) {
      state = Compose(voice, Message::RCutNotAtAll, {where, why});
    } else {
      state = Compose(voice, Message::RCutPartly, {{"got", Number(got)}, {"wanted", Number(wanted)}, where, why});
    }
    state += sectors;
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

}  // namespace d88info
