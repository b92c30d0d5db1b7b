/*
 * Turns the walk of one track into a summary line, lines for the records that are not plain, and
 * flags. SurveyTrack drives the work: it takes the records from WalkRoom, lets IdRuns compact
 * their IDs, then appends clauses to the line wherever the stored sector count, the end of the
 * room and the end of the walk disagree. The order matters, since later clauses depend on what
 * earlier ones have said, and MarkLines needs the map that RepeatsOf builds. The records must lie
 * in stored order, because runs, first copies and the track's end are all taken from it.
 */
#include "info/track_survey.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "d88/d88_format.h"
#include "info/report_printer.h"

namespace d88info {

namespace {

using d88::D88Image;
using frame::Composed;
using frame::Message;
using frame::Voice;
using Record = D88Image::SectorRecord;

// A message of one count.
std::string Counting(const Voice& voice, Message message, std::int64_t count) {
  return Compose(voice, message, {frame::Counted("count", static_cast<std::uint64_t>(count))});
}

// Swaps the two bytes, so 0x1000 (4096) becomes 0x0010 (16); SurveyTrack uses it to notice a
// sector count stored high byte first.
std::uint16_t ByteSwapped(std::uint16_t value) {
  return static_cast<std::uint16_t>((value >> 8) | ((value & 0xFF) << 8));
}

// Packs the four ID bytes into one number with the first byte highest, so equal keys mean equal
// IDs and sorting the keys brings copies together.
std::uint32_t IdKey(const Record& record) {
  return static_cast<std::uint32_t>(record.id[0]) << 24 | static_cast<std::uint32_t>(record.id[1]) << 16 |
         static_cast<std::uint32_t>(record.id[2]) << 8 | record.id[3];
}

// Records compacted into ID runs (C/H/R/N, or C/H/Rfirst-Rlast/N), of which
// the first few are listed and the rest only counted.
class IdRuns {
 public:
  // The ID runs listed for a track whose records agree on their sector
  // count, as a real track's do, and for one whose records do not.
  static constexpr std::size_t MaxRuns = 32;
  static constexpr std::size_t MaxRunsOfDamage = 3;

  // One pass in stored order: a record either extends the open run or closes it and opens a new
  // one. IDs 3/1/1, 3/1/2, 3/1/4 with the same N give the runs 3/1/1-2 and 3/1/4.
  explicit IdRuns(std::span<const Record> records) {
    for (std::size_t k = 0; k < records.size(); ++k) {
      const Record& record = records[k];
      // C, H and N must match the run's first ID and R must be one above the last. lastR is an
      // int, so after R 255 the next value is 256, which no stored byte equals, and a run never
      // wraps to 0.
      const bool continues = k > 0 && record.id[d88::SectorIdOffsetC] == first[d88::SectorIdOffsetC] &&
                             record.id[d88::SectorIdOffsetH] == first[d88::SectorIdOffsetH] &&
                             record.id[d88::SectorIdOffsetN] == first[d88::SectorIdOffsetN] &&
                             record.id[d88::SectorIdOffsetR] == lastR + 1;
      if (continues) {
        ++lastR;
        continue;
      }
      Close();
      first = record.id;
      lastR = record.id[d88::SectorIdOffsetR];
      // The run just closed was number MaxRuns + 1, so nothing later can be listed. The first ID
      // is already overwritten here, which does no harm: the Close after the loop finds the last
      // run's text filled in and leaves it.
      if (runs.size() > MaxRuns) break;
      runs.push_back({"", static_cast<std::int64_t>(k)});
    }
    Close();
  }

  // ": RUN RUN ... and N more" for records` records.
  std::string Listing(const Voice& voice, std::int64_t records, bool countsAgree, std::int64_t& unlisted) const {
    std::string text;
    const std::size_t shown = std::min(runs.size(), countsAgree ? MaxRuns : MaxRunsOfDamage);
    for (std::size_t i = 0; i < shown; ++i) text += (i == 0 ? ": " : " ") + runs[i].text;
    // The first run not shown tells how many records came before it, so the rest follows by
    // subtraction: with 10 records and the first unshown run starting at index 7, 3 are unlisted.
    // Runs beyond those kept need no count of their own.
    unlisted = shown < runs.size() ? records - runs[shown].firstRecord : 0;
    if (unlisted > 0) ComposeTo(text, voice, Message::RListingMore, {{"count", Number(unlisted)}});
    return text;
  }

 private:
  struct Run {
    std::string text;
    std::int64_t firstRecord;  // how many records came before it
  };

  // Writes the text of the open run from its first ID and lastR. An empty text is what marks a run
  // as open, so calling this with no run, or twice for the same one, changes nothing.
  void Close() {
    if (runs.empty() || !runs.back().text.empty()) return;
    runs.back().text = IdRunText(first[d88::SectorIdOffsetC], first[d88::SectorIdOffsetH], first[d88::SectorIdOffsetR],
                                 lastR, first[d88::SectorIdOffsetN]);
  }

  std::vector<Run> runs;  // the first MaxRuns + 1, the last one only to count from
  std::array<std::uint8_t, d88::SectorIdSize> first{};
  int lastR = 0;
};

// Whether the data of two records differ, as the file holds them.
bool DataDiffer(D88Image& image, const Record& a, const Record& b) {
  // Past this test both sizes are equal, so the loop can measure both records by the size of the
  // first. Two records without data compare as alike.
  if (a.dataSize != b.dataSize) return true;
  std::array<std::uint8_t, 512> left{};
  std::array<std::uint8_t, 512> right{};
  const auto header = static_cast<std::int64_t>(d88::SectorHeaderSize);
  for (std::int64_t done = 0; done < a.dataSize;) {
    const auto size = static_cast<std::size_t>(std::min<std::int64_t>(left.size(), a.dataSize - done));
    const std::size_t got = image.ReadBytes(a.position + header + done, std::span(left).first(size));
    // A copy that yields fewer bytes than the other counts as different, even if the bytes it does
    // have agree.
    if (got != image.ReadBytes(b.position + header + done, std::span(right).first(size))) return true;
    // Compares only the bytes really read, and does so before the short-read test below, so a
    // difference in a cut-off tail is still noticed.
    if (!std::equal(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(got), right.begin())) return true;
    if (got < size) return false;  // both end with the file
    done += static_cast<std::int64_t>(size);
  }
  return false;
}

// The IDs of `records` that occur more than once, by their first copy.
std::map<std::int64_t, Repeat> RepeatsOf(D88Image& image, std::span<const Record> records) {
  // The records by ID, each ID's copies in stored order: one sort a track,
  // where most tracks have no ID twice.
  std::vector<std::pair<std::uint32_t, std::size_t>> byId(records.size());  // ID, index
  for (std::size_t k = 0; k < records.size(); ++k) byId[k] = {IdKey(records[k]), k};
  // Pairs sort by ID and then by index, so the first entry of each group is the copy stored first.
  std::sort(byId.begin(), byId.end());
  std::map<std::int64_t, Repeat> repeats;
  // `first` stays on the group's first entry while k moves through its other copies; only a second
  // copy creates a map entry. Three copies give times 1 + 2 = 3.
  for (std::size_t first = 0, k = 1; k < byId.size(); ++k) {
    if (byId[k].first != byId[first].first) {
      first = k;
      continue;
    }
    const Record& original = records[byId[first].second];
    Repeat& repeat = repeats[original.position];  // counts the first copy from the start
    ++repeat.times;
    // Each later copy is compared with the first one, not with its neighbour. Once a difference is
    // known, the short circuit saves reading the remaining copies.
    repeat.differ = repeat.differ || DataDiffer(image, original, records[byId[k].second]);
  }
  return repeats;
}

// Appends a message to the words of a list (`text`), after the separator.
void JoinMessage(const Voice& voice, std::string& text, Message message,
                 std::initializer_list<frame::Argument> arguments = {}) {
  if (!text.empty()) text += ListSeparator(voice);
  ComposeTo(text, voice, message, arguments);
}

// The words for a record whose data is not of its size, joined to `marks`.
void JoinSizeMark(const Voice& voice, std::string& marks, const Record& record) {
  const std::int32_t n = record.id[d88::SectorIdOffsetN];
  // A size code above the largest known one has no nominal size to compare with, so such a record
  // gets no size mark.
  if (n > d88::MaxSizeCode) return;
  const std::int32_t nominal = d88::NominalSectorSize(n);
  if (record.dataSize == nominal) return;  // a plain record: no words made
  JoinMessage(voice, marks, record.dataSize < nominal ? Message::RShort : Message::RLong,
              {{"got", Number(record.dataSize)}, {"size", Number(nominal)}});
}

void JoinRepeatMark(const Voice& voice, std::string& marks, const Repeat& repeat) {
  JoinMessage(voice, marks, repeat.differ ? Message::RCopiesDiffer : Message::RCopiesAlike,
              {Composed("stored", StoredWords(voice, repeat.times))});
}

// The lines of the records in the room that are not plain.
std::vector<std::string> MarkLines(const Voice& voice, std::span<const Record> records,
                                   const std::map<std::int64_t, Repeat>& repeats) {
  static constexpr std::size_t MaxMarked = 32;
  std::vector<std::string> lines;
  std::int64_t unlisted = 0;
  for (const Record& record : records) {
    std::string marks = SectorMarks(voice, record);
    JoinSizeMark(voice, marks, record);
    // The map is keyed by the position of the first copy, so later copies get no repeat mark and
    // are listed only if something else about them is not plain.
    if (const auto repeat = repeats.find(record.position); repeat != repeats.end()) {
      JoinRepeatMark(voice, marks, repeat->second);
    }
    if (marks.empty()) continue;
    // The limit is tested after the plain records are skipped, so only marked ones count: 35 of
    // them give 32 lines and a closing line that counts 3.
    if (lines.size() == MaxMarked) {
      ++unlisted;
      continue;
    }
    // Its header was read in full, so the record lies in the file.
    lines.push_back(
        Compose(voice, Message::RMarkLine,
                {{"id", IdText(record)}, {"offset", Number(record.position)}, Composed("marks", std::move(marks))}));
  }
  if (unlisted > 0) lines.push_back(Counting(voice, Message::RMoreMarked, unlisted));
  return lines;
}

// The records as data, each with the count of its ID's copies.
void KeepRecords(std::span<const Record> records, std::vector<RecordFacts>& detail) {
  std::vector<std::uint32_t> keys(records.size());
  for (std::size_t k = 0; k < records.size(); ++k) keys[k] = IdKey(records[k]);
  std::vector<std::uint32_t> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  detail.reserve(records.size());
  for (std::size_t k = 0; k < records.size(); ++k) {
    const auto same = std::equal_range(sorted.begin(), sorted.end(), keys[k]);
    // Capped before the narrowing below; 256 copies would otherwise turn into a count of 0. Unlike
    // the map of RepeatsOf, every copy gets the count here, and a single record gets 1.
    const auto copies = std::min<std::ptrdiff_t>(same.second - same.first, UINT8_MAX);
    const Record& record = records[k];
    const auto times = static_cast<std::uint8_t>(copies);
    detail.push_back(
        {record.position, record.dataSize, record.id, record.status, record.deleted, record.density, times,
         StateOfRecord(record.status, record.deleted, record.id[d88::SectorIdOffsetN], record.dataSize, times)});
  }
}

}  // namespace

std::string EndWords(const Voice& voice, const TrackRoom& room) {
  if (room.diskEnd) return Compose(voice, Message::RDiskEndAt, {{"offset", Number(room.end)}});
  if (room.nextTrack >= 0) {
    return Compose(voice, Message::RTrackStartAt, {{"track", Number(room.nextTrack)}, {"offset", Number(room.end)}});
  }
  return Compose(voice, Message::RFileEnd);
}

std::string IdRunText(std::int32_t c, std::int32_t h, std::int32_t r, std::int32_t lastR, std::int32_t n) {
  // A run of one sector is written as a plain ID, without a range.
  if (lastR == r) return frame::SectorIdText(c, h, r, n);
  // Appended piece by piece: GCC 12 misreads "-" + text as an overlapping copy.
  std::string text = Number(c) + "/" + Number(h) + "/" + Number(r);
  text += '-';
  text += Number(lastR);
  text += '/';
  text += Number(n);
  return text;
}

std::string IdText(const Record& record) { return IdText(record.id); }

std::string IdText(const SectorId& id) {
  return frame::SectorIdText(id[d88::SectorIdOffsetC], id[d88::SectorIdOffsetH], id[d88::SectorIdOffsetR],
                             id[d88::SectorIdOffsetN]);
}

// Uses the size the header states, even where the file ends sooner. SurveyTrack relies on this: an
// end beyond the file length shows that the file stops within the last record.
std::int64_t EndOf(const Record& record) {
  return record.position + static_cast<std::int64_t>(d88::SectorHeaderSize) + record.dataSize;
}

std::string StoredWords(const Voice& voice, int times) {
  if (times == 2) return Compose(voice, Message::RStoredTwice);
  return Compose(voice, Message::RStoredTimes, {{"count", Number(times)}});
}

std::string SectorMarks(const Voice& voice, const Record& record) {
  std::string text;
  // Status and mark agree that the data is deleted, so one phrase covers both. In the other branch
  // each is named by itself, which keeps a status without a mark, or a mark without the status,
  // visible.
  if (record.status == d88::SectorStatus::DeletedData && record.deleted != 0) {
    JoinMessage(voice, text, Message::RDeletedDataStatusMark, {{"mark", HexByte(record.deleted)}});
  } else {
    if (record.status != d88::SectorStatus::Normal) {
      const frame::Argument status{"status", HexByte(record.status)};
      if (record.status == d88::SectorStatus::DeletedData) {
        JoinMessage(voice, text, Message::RStatusWords,
                    {Composed("words", Compose(voice, Message::RDeletedData)), status});
      } else if (d88::StatusWords(record.status) != nullptr) {
        JoinMessage(voice, text, Message::RStatusWords,
                    {Composed("words", Compose(voice, frame::DamageMessage(record.status))), status});
      } else {
        JoinMessage(voice, text, Message::RStatusOnly, {status});
      }
    }
    if (record.deleted != 0) JoinMessage(voice, text, Message::RDeletedMark, {{"mark", HexByte(record.deleted)}});
  }
  if (record.density == d88::DensityFm) {
    JoinMessage(voice, text, Message::RFm);
  } else if (record.density != 0) {
    JoinMessage(voice, text, Message::RDensity, {{"density", HexByte(record.density)}});
  }
  return text;
}

TrackSurvey SurveyTrack(const Voice& voice, D88Image& image, std::int32_t track, const TrackRoom& room,
                        std::vector<RecordFacts>* detail) {
  using End = D88Image::TrackWalk::End;
  const d88::RoomRecords records = d88::WalkRoom(image, track, room);
  const D88Image::TrackWalk& walk = records.walk;
  const auto length = static_cast<std::int64_t>(room.fileLength);
  const std::span<const Record> inRoom = records.inRoom;
  const auto kept = static_cast<std::int64_t>(inRoom.size());
  TrackSurvey survey;
  // Without a record in the room the track's end is its start, so the track takes up no bytes.
  survey.end = kept > 0 ? EndOf(inRoom.back()) : room.start;
  survey.records = kept;

  // Nothing was walked at all, so there is no last record to measure from; the code further down
  // reads records.last and must not be reached in this case.
  if (kept == 0 && records.walked == 0) {
    if (walk.end == End::ReadFailed) {
      survey.line = Compose(voice, Message::RNoRecordReadFailed);
    } else if (room.start >= length) {
      survey.line = Compose(voice, Message::RNoRecordBeyondFile, {{"offset", Number(room.start)}});
    } else {
      survey.line = Compose(voice, Message::RNoRecordFirstHeader, {{"offset", Number(room.start)}});
    }
    survey.odd = true;
    return survey;
  }

  bool countsAgree = true;
  // Without records the loop does not run, so inRoom[0] is not touched and the counts pass as
  // agreeing.
  for (const Record& record : inRoom) countsAgree = countsAgree && record.sectorCount == inRoom[0].sectorCount;
  std::int64_t unlisted = 0;
  std::string& line = survey.line;
  line = kept == 0 ? Compose(voice, Message::RNoRecord) : Counting(voice, Message::RRecords, kept);
  if (!countsAgree) ComposeTo(line, voice, Message::RMixedCounts);
  line += IdRuns(inRoom).Listing(voice, kept, countsAgree, unlisted);
  // Clauses added from here on make the line longer, which is how `odd` is decided at the end.
  // Mixed counts and unlisted records are already in the line by now, so they are tested there
  // separately.
  const std::size_t plainLine = line.size();  // what a sound track's line says, and no more

  // The records' count against what lies in the room.
  const std::int64_t lastEnd = EndOf(records.last);
  // Either whole records start beyond the room, or the last one starts inside it and its bytes
  // reach across the end.
  const bool runsPast = records.walked > kept || lastEnd > room.end;
  const bool roomInFile = room.end < length;
  const std::uint16_t count = kept > 0 ? inRoom[0].sectorCount : 0;
  // The count is held against the room only if all records state the same one and the walk was not
  // stopped at its limit.
  const bool countDiffers = kept > 0 && countsAgree && count != kept && !records.stopped;
  if (countDiffers) {
    const std::string swapped =
        ByteSwapped(count) == kept ? Compose(voice, Message::RSwapped, {{"kept", Number(kept)}}) : std::string();
    ComposeTo(line, voice, Message::RCountSays,
              {{"count", Number(count)},
               Composed("swapped", swapped),
               frame::Counted("kept", static_cast<std::uint64_t>(kept)),
               Composed("end", EndWords(voice, room))});
  }

  // How the walk ends, and whether it runs past the room.
  if (runsPast && roomInFile) {
    // If the count clause has just named the room's end, "it" is enough; otherwise the end is
    // spelled out here.
    const frame::Argument what = Composed("what", countDiffers ? Compose(voice, Message::RIt) : EndWords(voice, room));
    if (records.stopped) {
      ComposeTo(line, voice, Message::RRunsOnPastFor, {what, {"max", Number(MaxWalked)}});
    } else if (records.walked > kept) {
      // With 18 records walked and 17 kept, the walk runs on through 1 more.
      const std::int64_t more = records.walked - kept;
      ComposeTo(line, voice, Message::RRunsOnPastThrough,
                {what, frame::Counted("count", static_cast<std::uint64_t>(more))});
    } else {
      ComposeTo(line, voice, Message::RRunsOnPastWithin, {what});
    }
  } else if (records.stopped) {
    ComposeTo(line, voice, Message::RMoreThanRecords, {{"max", Number(MaxWalked)}});
  }
  const frame::Argument lastRecord{"offset", Number(records.last.position)};
  switch (walk.end) {
    case End::Stopped:
      ComposeTo(line, voice, Message::RNotFollowedPast, {lastRecord});
      break;
    case End::ReadFailed:
      if (walk.position < length) {
        ComposeTo(line, voice, Message::RWalkEndsReadFailedAt, {{"offset", Number(walk.position)}});
      } else {
        ComposeTo(line, voice, Message::RWalkEndsReadFailed);
      }
      break;
    case End::EndOfData:
      // Tested first, because a file that stops inside the last record's data matters more than
      // where the walk went.
      if (lastEnd > length) {
        ComposeTo(line, voice, Message::RFileEndsInLastRecord, {lastRecord});
      } else if (runsPast && roomInFile) {
        ComposeTo(line, voice, Message::RToTheEndOfTheFile);
      } else if (!countDiffers) {
        // Left out after a count clause, which has already said where the room ends.
        ComposeTo(line, voice, Message::RRunsToTheEndOfTheFile);
      }
      break;
    case End::LastRecord:
      if (lastEnd > length) {
        ComposeTo(line, voice, Message::RFileEndsInLastRecord, {lastRecord});
      } else if (unlisted > 0 || (runsPast && roomInFile)) {
        // The offset is given only where the line does not show how far the records go: some are
        // unlisted, or the walk left the room.
        ComposeTo(line, voice, Message::RToOffset, {{"offset", Number(lastEnd)}});
      }
      break;
    case End::NotRead:
      break;
  }

  survey.repeats = RepeatsOf(image, inRoom);
  if (detail != nullptr) KeepRecords(inRoom, *detail);
  survey.marks = MarkLines(voice, inRoom, survey.repeats);
  bool sizesDiffer = false;
  for (const Record& record : inRoom) {
    survey.damaged = survey.damaged || d88::IsDamaged(record.status);
    survey.deleted = survey.deleted || d88::HoldsDeletedData(record.status, record.deleted);
    const std::int32_t n = record.id[d88::SectorIdOffsetN];
    // The same test as in JoinSizeMark, repeated over all records because MarkLines may have
    // stopped listing before it reached this one.
    sizesDiffer = sizesDiffer || (n <= d88::MaxSizeCode && !d88::HasNominalSize(n, record.dataSize));
  }
  // A bad status or deleted data alone does not make a track odd; those have flags of their own.
  survey.odd =
      kept == 0 || !countsAgree || unlisted > 0 || line.size() != plainLine || !survey.repeats.empty() || sizesDiffer;
  return survey;
}

}  // namespace d88info
