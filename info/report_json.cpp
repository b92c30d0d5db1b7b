/*
 * Writes the report model as one JSON document, with the track details kept to a size limit.
 * ReportJson lays the document out twice through Document: once without tracks, to measure what
 * the summaries take, then with the tracks that fit in the rest. The helpers write into one shared
 * JsonWriter in document order, so each must close what it opens and leave exactly one value, or
 * whole fields, behind. Tracks alone uses a writer of its own, because its text must be measured
 * before it is accepted and is then put in as it is.
 */
#include "info/report_json.h"

#include <algorithm>
#include <bitset>

#include "diskset/cut_catalogue.h"
#include "frame/json_writer.h"
#include "frame/name_list.h"
#include "info/disk_name.h"
#include "info/track_map.h"
#include "info/track_survey.h"
#include "platform/text_encoding.h"

namespace d88info {

namespace {

using frame::JsonWriter;

// Two lower-case digits for each byte, high half first: 0x8A gives "8a". The cast to unsigned char
// keeps bytes from 0x80 up from becoming negative indexes where char is signed.
std::string Hex(const std::string& bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += Digits[byte >> 4];
    hex += Digits[byte & 0x0F];
  }
  return hex;
}

const char* MarkKey(char mark) {
  switch (mark) {
    case TrackMark::Sound:
      return "sound";
    case TrackMark::Marked:
      return "marked";
    case TrackMark::Deleted:
      return "deleted";
    case TrackMark::Short:
      return "short";
    case TrackMark::Odd:
      return "odd";
    // Whatever mark is not named above counts as not read, so a new mark needs its own case here.
    default:
      return "not_read";
  }
}

// A disk name as stored: in UTF-8 (what is not Shift-JIS as \xNN), and its bytes.
void Name(JsonWriter& json, const std::string& name) {
  // c_str() ends the shown name at its first NUL, if it has one; the hex below covers the whole
  // string.
  json.Field("name", EscapeName(name.c_str(), d88os::Utf8));
  json.Field("name_bytes", Hex(name));
}

// Writes the key even without a kind, with null as its value, so that a reader can tell an
// unrecognised disk from an absent field.
void Kind(JsonWriter& json, const diskset::DiskKind* kind) {
  json.Key("kind");
  if (kind == nullptr) {
    json.Null();
  } else {
    json.String(kind->name);
  }
}

void Hidden(JsonWriter& json, const HiddenFacts& disk) {
  json.BeginObject();
  json.Field("offset", disk.offset);
  json.Field("size", disk.size);
  Name(json, disk.name);
  Kind(json, disk.kind);
  json.Field("place", HiddenPlaceKey(disk.place));
  json.EndObject();
}

void SectorRuns(JsonWriter& json, const std::vector<SectorRunFacts>& runs) {
  json.BeginArray();
  for (const SectorRunFacts& run : runs) {
    json.BeginObject();
    json.Key("ids");
    // Built from the first sector's ID and the last one's R alone, so C, H and N are taken to be
    // the same through the whole run.
    json.String(IdRunText(run.first[d88::SectorIdOffsetC], run.first[d88::SectorIdOffsetH],
                          run.first[d88::SectorIdOffsetR], run.lastR, run.first[d88::SectorIdOffsetN]));
    json.Field("first", IdText(run.first));
    json.Field("sectors", run.sectors);
    json.Field("status", run.status);
    json.Field("error", StatusKey(run.status));
    json.Key("file_bytes");
    json.BeginArray();
    json.Number(run.firstByte);
    // The model's end is one past the last byte, the document's is the last byte itself: 0 and
    // 1024 are written as [0,1023].
    json.Number(run.endByte - 1);
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
}

void Cut(JsonWriter& json, const CutFacts& cut) {
  json.BeginObject();
  json.Field("file", cut.file);
  json.Field("sectors", cut.sectors);
  json.Field("bytes", cut.bytes);
  json.Field("state", CutStateKey(cut.state));
  json.Field("read", cut.read);
  json.Field("stop", StopKey(cut.stop));
  json.Key("at");
  // Only a cut that is not full has a place where it stopped; a full one gets null here.
  if (cut.state == CutState::Full) {
    json.Null();
  } else {
    json.BeginObject();
    json.Field("id", frame::SectorIdText(cut.at[0], cut.at[1], cut.at[2], cut.at[3]));
    json.Field("track", cut.track);
    json.Field("missing", cut.missing);
    if (cut.missing) {
      // Where the page draws it, and what of the file it would hold.
      json.Key("after");
      // A negative value means that there is no record to place the missing sector after, and is
      // written as null.
      if (cut.missingAfter >= 0) {
        json.Number(cut.missingAfter);
      } else {
        json.Null();
      }
      json.Key("file_bytes");
      // An empty range has no last byte to name, so it becomes null rather than a pair that runs
      // backwards.
      if (cut.missingFirstByte < cut.missingEndByte) {
        json.BeginArray();
        json.Number(cut.missingFirstByte);
        json.Number(cut.missingEndByte - 1);
        json.EndArray();
      } else {
        json.Null();
      }
    }
    json.EndObject();
  }
  json.Key("damaged");
  SectorRuns(json, cut.damaged);
  json.Key("deleted_data");
  SectorRuns(json, cut.deletedData);
  // [record offset, first byte, last byte] of each sector delivered.
  json.Key("records");
  json.BeginArray();
  for (const CutFacts::Delivered& sector : cut.delivered) {
    json.BeginArray();
    json.Number(sector.record);
    json.Number(sector.firstByte);
    json.Number(sector.endByte - 1);
    json.EndArray();
  }
  json.EndArray();
  json.EndObject();
}

// An array of one field of every record.
template <typename Field>
void Column(JsonWriter& json, const char* key, const std::vector<RecordFacts>& records, Field field) {
  // `field` must write exactly one value for each record: the columns of a track are parallel
  // arrays, and the same index in each of them means the same record.
  json.Key(key);
  json.BeginArray();
  for (const RecordFacts& record : records) field(record);
  json.EndArray();
}

void Track(JsonWriter& json, const ReportModel& model, const TrackFacts& track) {
  json.BeginObject();
  json.Field("track", track.track);
  // Tracks alternate between the two heads: track 5 is cylinder 2, head 1.
  json.Field("cylinder", track.track / 2);
  json.Field("head", track.track % 2);
  json.Field("entry", track.entry);
  json.Field("state", TrackShownKey(track.state));
  if (track.state == TrackShown::NotRead) {
    json.Field("reason", TrackStateKey(track.reason));
  }
  if (!track.text.empty()) {
    json.Field("text", InUtf8(model, track.text));
  }
  json.Field("mark", MarkKey(track.mark));
  // A negative sameTrack means that this track repeats no other.
  if (track.sameTrack >= 0) {
    json.Key("same_as");
    json.BeginObject();
    json.Field("disk", track.sameDisk);
    json.Field("track", track.sameTrack);
    json.EndObject();
  }
  if (track.state == TrackShown::Read) {
    json.Key("room");
    json.BeginArray();
    json.Number(track.roomStart);
    // Written as the model holds it, without the 1 that the file_bytes pairs take off their end.
    json.Number(track.roomEnd);
    json.EndArray();
    json.Field("records", track.records);
    const std::vector<RecordFacts>& records = track.detail;
    Column(json, "ids", records, [&](const RecordFacts& r) { json.String(IdText(r.id)); });
    Column(json, "status", records, [&](const RecordFacts& r) { json.Number(static_cast<std::uint32_t>(r.status)); });
    Column(json, "size", records, [&](const RecordFacts& r) { json.Number(r.size); });
    Column(json, "offset", records, [&](const RecordFacts& r) { json.Number(r.offset); });
    // The marks most tracks do not have at all: left out when every record
    // has the plain value, so that 64 whole disks fit a few MB.
    const auto any = [&](auto field, std::uint8_t plain) {
      // False for a track without records, which therefore gets the four columns above as empty
      // arrays and none of the optional ones below.
      return std::any_of(records.begin(), records.end(), [&](const RecordFacts& r) { return field(r) != plain; });
    };
    const auto deleted = [](const RecordFacts& r) { return r.deleted; };
    const auto density = [](const RecordFacts& r) { return r.density; };
    const auto copies = [](const RecordFacts& r) { return r.copies; };
    if (any(deleted, 0))
      Column(json, "deleted", records, [&](const RecordFacts& r) { json.Number(std::uint32_t{deleted(r)}); });
    if (any(density, 0))
      Column(json, "density", records, [&](const RecordFacts& r) { json.Number(std::uint32_t{density(r)}); });
    // The plain value is 1 here, not 0, because the count includes the record itself.
    if (any(copies, 1))
      Column(json, "copies", records, [&](const RecordFacts& r) { json.Number(std::uint32_t{copies(r)}); });
    // Turned into its number so that `any` can compare it like the byte fields.
    const auto state = [](const RecordFacts& r) { return static_cast<std::uint8_t>(r.state); };
    if (any(state, static_cast<std::uint8_t>(CellState::Sound)))
      Column(json, "states", records, [&](const RecordFacts& r) { json.String(CellStateKey(r.state)); });
  }
  json.EndObject();
}

// The tracks of a disk, as the value of its "tracks".
std::string Tracks(const ReportModel& model, const DiskFacts& disk) {
  JsonWriter json;
  json.BeginArray();
  for (const TrackFacts& track : disk.tracks) Track(json, model, track);
  json.EndArray();
  return json.Text();
}

// The disk's object but for its tracks, whose value is `tracks`.
void Disk(JsonWriter& json, const ReportModel& model, const DiskFacts& disk, const std::string* tracks) {
  const std::uint64_t fileLength = model.fileLength;
  json.BeginObject();
  json.Field("disk", disk.disk);
  json.Field("listing", ListingKey(disk.listing));
  json.Field("offset", disk.offset);
  // Negative when there is no reference to give; the key is then left out.
  if (disk.reference >= 0) {
    json.Field("reference", disk.reference);
  }
  // A disk not listed in full ends with the few fields above, so a reader must look at "listing"
  // before asking for the rest.
  if (disk.listing == Listing::Full) {
    json.Field("size", disk.size);
    json.Field("size_top_bit", disk.sizeNegative);
    // A disk that ends exactly at the file's end is inside it: offset 1000 and size 500 fit a file
    // of 1500 bytes, not one of 1499. A size with its top bit set never counts as inside.
    json.Field("in_file", !disk.sizeNegative && disk.offset + disk.size <= fileLength);
    Name(json, disk.name);
    json.Field("media", disk.media);
    json.Field("media_type", MediaKey(disk.media));
    json.Field("protect", disk.protect);
    json.Field("table_entries", disk.tableEntries);
    json.Key("d88cut");
    json.BeginObject();
    json.Field("verdict", BootVerdictKey(disk.recognition));
    Kind(json, disk.kind);
    json.Field("text", InUtf8(model, disk.verdict));
    json.EndObject();
    json.Key("summary");
    json.BeginArray();
    for (const std::string& line : disk.summary) json.String(InUtf8(model, line));
    json.EndArray();
    json.Key("cuts");
    json.BeginArray();
    for (const CutFacts& cut : disk.cuts) Cut(json, cut);
    json.EndArray();
    json.Key("hidden");
    json.BeginArray();
    for (const HiddenFacts& hidden : disk.hidden) Hidden(json, hidden);
    json.EndArray();
    json.Key("tracks");
    // Null says that the tracks were left out; a disk that has none to list gets "[]" instead.
    if (tracks != nullptr) {
      json.Raw(*tracks);
    } else {
      json.Null();
    }
  }
  json.EndObject();
}

// The same groups as the verdict's text lines, but with nothing shortened: every badly read sector
// and every hidden loss is written. The finished sentences follow under "lines".
void Verdict(JsonWriter& json, const ReportModel& model) {
  const FilesVerdict& files = model.files;
  json.BeginObject();
  json.Key("whole");
  const diskset::NameSet damaged = files.outcomes.Damaged();
  frame::WriteNames(json, files.outcomes.Whole());
  json.Key("damaged");
  json.BeginArray();
  for (std::size_t k = 0; k < diskset::CutNameCount; ++k) {
    if (!damaged.test(k)) continue;
    json.BeginObject();
    json.Field("file", diskset::NameOfCut(k));
    json.Key("sectors");
    json.BeginArray();
    for (const std::string& id : files.sectors[k]) json.String(id);
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
  json.Key("missed");
  frame::WriteNames(json, files.outcomes.NotWritten());
  json.Key("hidden");
  json.BeginArray();
  for (const HiddenLoss& loss : files.Losses()) {
    json.BeginObject();
    json.Field("offset", loss.disk->offset);
    // Safe to follow without a check, as Losses passes over disks that have no kind.
    json.Field("kind", loss.disk->kind->name);
    json.Key("files");
    frame::WriteNames(json, loss.files);
    json.EndObject();
  }
  json.EndArray();
  json.Key("lines");
  json.BeginArray();
  for (const std::string& line : model.verdict) json.String(InUtf8(model, line));
  json.EndArray();
  json.EndObject();
}

// The document with the tracks of the disks in `tracks` (null for none).
std::string Document(const ReportModel& model, const std::string& image, const std::vector<std::string>& tracks,
                     std::size_t leftOut, std::size_t limit) {
  JsonWriter json;
  json.BeginObject();
  json.Field("schema", ReportSchema);
  json.Key("program");
  json.BeginObject();
  json.Field("name", "d88info");
  json.Field("version", D88CUT_VERSION);
  json.EndObject();
  json.Key("image");
  json.BeginObject();
  json.Field("file", image);
  json.Field("size", model.fileLength);
  json.Field("format", d88::OtherFormatKey(model.format));
  json.Field("damaged", model.formatDamaged);
  json.Field("disks", model.diskCount);
  json.Field("distinct", model.distinct);
  json.EndObject();
  json.Key("verdict");
  Verdict(json, model);
  json.Key("disks");
  json.BeginArray();
  // `tracks` may be shorter than the list of disks, even empty, as in the measuring pass. An empty
  // string marks a disk left out, which cannot be confused with a disk without tracks, whose text
  // is "[]".
  for (std::size_t k = 0; k < model.disks.size(); ++k) {
    Disk(json, model, model.disks[k], k < tracks.size() && !tracks[k].empty() ? &tracks[k] : nullptr);
  }
  json.EndArray();
  // A file that was not walked as a D88 has no directory to end.
  json.Key("directory_end");
  if (model.walked) {
    json.BeginObject();
    json.Field("why", DirectoryEndKey(model.directoryEnd));
    json.Field("next", model.directoryNext);
    json.Field("text", InUtf8(model, model.directoryEndText));
    json.EndObject();
  } else {
    json.Null();
  }
  json.Key("hidden");
  json.BeginArray();
  for (const HiddenFacts& hidden : model.hidden) Hidden(json, hidden);
  json.EndArray();
  json.Key("left_out");
  json.BeginObject();
  json.Field("disks", leftOut);
  json.Field("limit", limit);
  json.EndObject();
  json.EndObject();
  return json.Text();
}

}  // namespace

// Text already in UTF-8, or with no character set named, is returned unchanged, and so is text
// that fails to convert. model.sizes is followed unchecked and must be set.
std::string InUtf8(const ReportModel& model, const std::string& text) {
  const char* charset = model.sizes->Voice().charset;
  if (charset == nullptr || std::string_view(charset) == d88os::Utf8) return text;
  return d88os::ToUtf8(text, charset).value_or(text);
}

// The limit bounds the tracks, not the summaries: when those alone exceed it, they are still
// written whole. The measuring pass gives the number of all disks as left out, the highest that
// count can be, so the real one never takes more digits.
std::string ReportJson(const ReportModel& model, const std::string& image, std::size_t limit) {
  // The summaries first, then each disk's tracks as far as they fit.
  const std::string summaries = Document(model, image, {}, model.disks.size(), limit);
  // The sizes are unsigned, so the comparison keeps the difference from wrapping to a huge room.
  std::size_t room = limit > summaries.size() ? limit - summaries.size() : 0;
  std::vector<std::string> tracks(model.disks.size());
  std::size_t leftOut = 0;
  // Set at the first full listing whose tracks do not fit or whose records were not kept. Later
  // disks are then left out even if they are small, so the tracks present are those of the first
  // full listings, without a gap.
  bool closed = false;
  for (std::size_t k = 0; k < model.disks.size(); ++k) {
    const DiskFacts& disk = model.disks[k];
    // Has no "tracks" key to fill, so it neither counts as left out nor closes the list.
    if (disk.listing != Listing::Full) continue;
    if (!closed && disk.recordsKept) {
      std::string text = Tracks(model, disk);
      // The tracks take the place of the summaries' "null": a disk with no
      // track entry ("[]") costs less than nothing.
      static constexpr std::size_t Null = 4;
      if (text.size() <= room + Null) {
        // Adds before it subtracts, so the unsigned value cannot wrap: with room for 1000 bytes, a
        // text of 904 leaves 100. With no room at all, "[]" still fits and leaves 2.
        room = room + Null - text.size();
        tracks[k] = std::move(text);
        continue;
      }
    }
    closed = true;
    ++leftOut;
  }
  return Document(model, image, tracks, leftOut, limit);
}

}  // namespace d88info
