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
using Record = D88Image::SectorRecord;

std::string Plural(std::int64_t count, const char* one, const char* many) {
  return Number(count) + " " + (count == 1 ? one : many);
}

std::uint16_t ByteSwapped(std::uint16_t value) {
  return static_cast<std::uint16_t>((value >> 8) | ((value & 0xFF) << 8));
}

std::uint32_t IdKey(const Record& record) {
  return static_cast<std::uint32_t>(record.id[0]) << 24 | static_cast<std::uint32_t>(record.id[1]) << 16 |
         static_cast<std::uint32_t>(record.id[2]) << 8 | record.id[3];
}

// The records of a walk: those that start in the track's room kept, the rest
// only counted.
class RoomWalk final : public D88Image::RecordVisitor {
 public:
  explicit RoomWalk(std::int64_t roomEnd) : end(roomEnd) {}

  bool Visit(const Record& record) override {
    if (walked == MaxWalked) {
      stopped = true;
      return false;
    }
    ++walked;
    last = record;
    if (!left && record.position < end) {
      inRoom.push_back(record);
    } else {
      left = true;
    }
    return true;
  }

  std::vector<Record> inRoom;  // in walk order
  std::int64_t walked = 0;
  Record last{};
  bool stopped = false;  // more than MaxWalked records

 private:
  std::int64_t end;
  bool left = false;
};

// Records compacted into ID runs (C/H/R/N, or C/H/Rfirst-Rlast/N), of which
// the first few are listed and the rest only counted.
class IdRuns {
 public:
  // The ID runs listed for a track whose records agree on their sector
  // count, as a real track's do, and for one whose records do not.
  static constexpr std::size_t MaxRuns = 32;
  static constexpr std::size_t MaxRunsOfDamage = 3;

  explicit IdRuns(std::span<const Record> records) {
    for (std::size_t k = 0; k < records.size(); ++k) {
      const Record& record = records[k];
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
      if (runs.size() > MaxRuns) break;
      runs.push_back({"", static_cast<std::int64_t>(k)});
    }
    Close();
  }

  // ": RUN RUN ... and N more" for records` records.
  std::string Listing(std::int64_t records, bool countsAgree, std::int64_t& unlisted) const {
    std::string text;
    const std::size_t shown = std::min(runs.size(), countsAgree ? MaxRuns : MaxRunsOfDamage);
    for (std::size_t i = 0; i < shown; ++i) text += (i == 0 ? ": " : " ") + runs[i].text;
    unlisted = shown < runs.size() ? records - runs[shown].firstRecord : 0;
    if (unlisted > 0) text += " ... and " + Number(unlisted) + " more";
    return text;
  }

 private:
  struct Run {
    std::string text;
    std::int64_t firstRecord;  // how many records came before it
  };

  void Close() {
    if (runs.empty() || !runs.back().text.empty()) return;
    std::string text = Number(first[d88::SectorIdOffsetC]) + "/" + Number(first[d88::SectorIdOffsetH]) + "/" +
                       Number(first[d88::SectorIdOffsetR]);
    if (lastR != first[d88::SectorIdOffsetR]) {
      // Appended piece by piece: GCC 12 misreads "-" + text as an overlapping copy.
      text += '-';
      text += Number(lastR);
    }
    text += '/';
    text += Number(first[d88::SectorIdOffsetN]);
    runs.back().text = std::move(text);
  }

  std::vector<Run> runs;  // the first MaxRuns + 1, the last one only to count from
  std::array<std::uint8_t, d88::SectorIdSize> first{};
  int lastR = 0;
};

// Whether the data of two records differ, as the file holds them.
bool DataDiffer(D88Image& image, const Record& a, const Record& b) {
  if (a.dataSize != b.dataSize) return true;
  std::array<std::uint8_t, 512> left{};
  std::array<std::uint8_t, 512> right{};
  const auto header = static_cast<std::int64_t>(d88::SectorHeaderSize);
  for (std::int64_t done = 0; done < a.dataSize;) {
    const auto size = static_cast<std::size_t>(std::min<std::int64_t>(left.size(), a.dataSize - done));
    const std::size_t got = image.ReadBytes(a.position + header + done, std::span(left).first(size));
    if (got != image.ReadBytes(b.position + header + done, std::span(right).first(size))) return true;
    if (!std::equal(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(got), right.begin())) return true;
    if (got < size) return false;  // both end with the file
    done += static_cast<std::int64_t>(size);
  }
  return false;
}

// The IDs of `records` that occur more than once, by their first copy.
std::map<std::int64_t, Repeat> RepeatsOf(D88Image& image, std::span<const Record> records) {
  std::map<std::uint32_t, std::size_t> firstOf;  // ID, index of its first copy
  std::map<std::int64_t, Repeat> repeats;
  for (std::size_t k = 0; k < records.size(); ++k) {
    const auto [at, isFirst] = firstOf.try_emplace(IdKey(records[k]), k);
    if (isFirst) continue;
    const Record& original = records[at->second];
    Repeat& repeat = repeats[original.position];  // counts the first copy from the start
    ++repeat.times;
    repeat.differ = repeat.differ || DataDiffer(image, original, records[k]);
  }
  return repeats;
}

std::string SizeMark(const Record& record) {
  const std::int32_t n = record.id[d88::SectorIdOffsetN];
  if (n > d88::MaxSizeCode) return "";
  const std::int32_t nominal = d88::NominalSectorSize(n);
  if (record.dataSize < nominal) return "short: " + Number(record.dataSize) + " of " + Number(nominal) + " bytes";
  if (record.dataSize > nominal) return "long: " + Number(record.dataSize) + " bytes for " + Number(nominal);
  return "";
}

std::string RepeatMark(const Repeat& repeat) {
  return StoredWords(repeat.times) + (repeat.differ ? ", the copies differ" : ", the copies alike");
}

void Join(std::string& text, const std::string& part) {
  if (part.empty()) return;
  if (!text.empty()) text += ", ";
  text += part;
}

// The lines of the records in the room that are not plain.
std::vector<std::string> MarkLines(std::span<const Record> records, const std::map<std::int64_t, Repeat>& repeats) {
  static constexpr std::size_t MaxMarked = 32;
  std::vector<std::string> lines;
  std::int64_t unlisted = 0;
  for (const Record& record : records) {
    std::string marks = SectorMarks(record);
    Join(marks, SizeMark(record));
    if (const auto repeat = repeats.find(record.position); repeat != repeats.end()) {
      Join(marks, RepeatMark(repeat->second));
    }
    if (marks.empty()) continue;
    if (lines.size() == MaxMarked) {
      ++unlisted;
      continue;
    }
    // Its header was read in full, so the record lies in the file.
    lines.push_back(IdText(record) + " at offset " + Number(record.position) + ": " + marks);
  }
  if (unlisted > 0) lines.push_back("... and " + Plural(unlisted, "more record", "more records") + " of that kind");
  return lines;
}

}  // namespace

std::string TrackRoom::EndWords() const {
  if (diskEnd) return "the disk's end at offset " + Number(end);
  if (nextTrack >= 0) return "the start of track " + Number(nextTrack) + " at offset " + Number(end);
  return "the end of the file";
}

TrackRoom RoomOf(const D88Image& image, std::int32_t track, std::uint64_t fileLength) {
  TrackRoom room;
  room.fileLength = fileLength;
  const std::int64_t disk = image.DiskStart();
  room.start = image.TrackStart(track);
  const std::int64_t next = image.NextTrackStart(track);
  const auto length = static_cast<std::int64_t>(fileLength);
  if (next >= length) {
    room.end = length;
    return room;
  }
  room.end = next;
  room.diskEnd = next == disk + image.DiskSize();
  for (std::int32_t t = 0; t < image.TableEntries() && !room.diskEnd; ++t) {
    if (image.TrackStart(t) == next) {
      room.nextTrack = t;
      break;
    }
  }
  return room;
}

std::string IdText(std::int32_t c, std::int32_t h, std::int32_t r, std::int32_t n) {
  return Number(c) + "/" + Number(h) + "/" + Number(r) + "/" + Number(n);
}

std::string IdText(const Record& record) {
  return IdText(record.id[d88::SectorIdOffsetC], record.id[d88::SectorIdOffsetH], record.id[d88::SectorIdOffsetR],
                record.id[d88::SectorIdOffsetN]);
}

std::int64_t EndOf(const Record& record) {
  return record.position + static_cast<std::int64_t>(d88::SectorHeaderSize) + record.dataSize;
}

std::string StoredWords(int times) {
  return "stored " + (times == 2 ? std::string("twice") : Number(times) + " times");
}

std::string SectorMarks(const Record& record) {
  std::string text;
  if (record.status == d88::SectorStatus::DeletedData && record.deleted != 0) {
    Join(text, "deleted data (status 0x10, mark " + Hex(record.deleted) + ")");
  } else {
    if (record.status != d88::SectorStatus::Normal) {
      const char* words = d88::StatusWords(record.status);
      Join(text, words != nullptr ? std::string(words) + " (status " + Hex(record.status) + ")"
                                  : "status " + Hex(record.status));
    }
    if (record.deleted != 0) Join(text, "deleted data (mark " + Hex(record.deleted) + ")");
  }
  if (record.density == d88::DensityFm) {
    Join(text, "FM");
  } else if (record.density != 0) {
    Join(text, "density " + Hex(record.density));
  }
  return text;
}

TrackSurvey SurveyTrack(D88Image& image, std::int32_t track, const TrackRoom& room) {
  using End = D88Image::TrackWalk::End;
  RoomWalk records(room.end);
  const D88Image::TrackWalk walk = image.WalkTrack(track, records);
  const auto length = static_cast<std::int64_t>(room.fileLength);
  const std::span<const Record> inRoom = records.inRoom;
  const auto kept = static_cast<std::int64_t>(inRoom.size());
  TrackSurvey survey;
  survey.end = kept > 0 ? EndOf(inRoom.back()) : room.start;

  if (kept == 0 && records.walked == 0) {
    if (walk.end == End::ReadFailed) {
      survey.line = "no record: a read of the image failed";
    } else if (room.start >= length) {
      survey.line = "no record: the track would start at " + Number(room.start) + ", beyond the end of the file";
    } else {
      survey.line = "no record: the file ends within its first header, at offset " + Number(room.start);
    }
    return survey;
  }

  bool countsAgree = true;
  for (const Record& record : inRoom) countsAgree = countsAgree && record.sectorCount == inRoom[0].sectorCount;
  std::int64_t unlisted = 0;
  std::string& line = survey.line;
  line = kept == 0 ? std::string("no record") : Plural(kept, "record", "records");
  if (!countsAgree) line += ", mixed counts";
  line += IdRuns(inRoom).Listing(kept, countsAgree, unlisted);

  // The records' count against what lies in the room.
  const std::int64_t lastEnd = EndOf(records.last);
  const bool runsPast = records.walked > kept || lastEnd > room.end;
  const bool roomInFile = room.end < length;
  const std::uint16_t count = kept > 0 ? inRoom[0].sectorCount : 0;
  const bool countDiffers = kept > 0 && countsAgree && count != kept && !records.stopped;
  if (countDiffers) {
    line += "; its count says " + Number(count);
    if (ByteSwapped(count) == kept) line += " (" + Number(kept) + " stored big-endian)";
    line += ", but " + Plural(kept, "lies", "lie") + " before " + room.EndWords();
  }

  // How the walk ends, and whether it runs past the room.
  if (runsPast && roomInFile) {
    line += "; the walk runs on past " + (countDiffers ? std::string("it") : room.EndWords());
    if (records.stopped) {
      line += ", for more than " + Number(MaxWalked) + " records in all";
    } else if (records.walked > kept) {
      line += ", through " + Plural(records.walked - kept, "more record", "more records");
    } else {
      line += ", within the data of its last record";
    }
  } else if (records.stopped) {
    line += ", more than " + Number(MaxWalked) + " records";
  }
  switch (walk.end) {
    case End::Stopped:
      line += ", not followed past offset " + Number(records.last.position);
      break;
    case End::ReadFailed:
      line += walk.position < length
                  ? "; the walk ends where a read of the image failed at offset " + Number(walk.position)
                  : std::string("; the walk ends where a read of the image failed");
      break;
    case End::EndOfData:
      if (lastEnd > length) {
        line += "; the file ends within the data of its last record, at offset " + Number(records.last.position);
      } else if (runsPast && roomInFile) {
        line += ", to the end of the file";
      } else if (!countDiffers) {
        line += "; the walk runs to the end of the file";
      }
      break;
    case End::LastRecord:
      if (lastEnd > length) {
        line += "; the file ends within the data of its last record, at offset " + Number(records.last.position);
      } else if (unlisted > 0 || (runsPast && roomInFile)) {
        line += ", to offset " + Number(lastEnd);
      }
      break;
    case End::NotRead:
      break;
  }

  survey.repeats = RepeatsOf(image, inRoom);
  survey.marks = MarkLines(inRoom, survey.repeats);
  return survey;
}

}  // namespace d88info
