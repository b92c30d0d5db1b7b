// One track of the selected disk as its walk shows it, for the listing.
//
// A track's room (d88/track_room.h) ends where the next track starts. The
// survey lists the records that start in the room, compacted into ID runs,
// and says in plain words where the walk differs from the room:
//
//   17 records: 3/1/1-17/1; its count says 18, but 17 lie before the start of
//   track 8 at offset 86656; the walk runs on past it, through 1 more record,
//   to offset 86928
//
// and, one line each, the records that are not plain: a status, deleted mark
// or density that the dump wrote, a data size other than the size code's, an
// ID that occurs again in the room (and whether the copies' data differ).
// A track of a sound image gets the same words as ever: its records, and
// nothing else.
#ifndef D88CUT_INFO_TRACK_SURVEY_H
#define D88CUT_INFO_TRACK_SURVEY_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "d88/d88_image.h"
#include "d88/track_room.h"
#include "frame/messages.h"
#include "info/record_facts.h"

namespace d88info {

using d88::D88Image;
using d88::MaxWalked;
using d88::RoomOf;
using d88::TrackRoom;

// "the start of track 8 at offset 86656", "the disk's end at offset 5856",
// "the end of the file": where a track's room ends, in the voice.
std::string EndWords(const frame::Voice& voice, const TrackRoom& room);

// An ID stored more than once in a track's room, by its first copy.
struct Repeat {
  int times = 1;
  bool differ = false;  // some copy's data differs from the first's
};

struct TrackSurvey {
  std::string line;                // after "track T     "
  std::vector<std::string> marks;  // one line per record that is not plain, then maybe "... and N more"
  // The first copies of IDs stored again, by the file position of their record.
  std::map<std::int64_t, Repeat> repeats;
  // Past the last record in the room: where the track's bytes end; its start
  // when it has none.
  std::int64_t end = 0;
  std::int64_t records = 0;  // in the room
  // What the track's map character says (track_map.h): a record in the room
  // that the dump marks as badly read, one with deleted data, and a track
  // whose line or records say more than a sound track's do.
  bool damaged = false;
  bool deleted = false;
  bool odd = false;
};

// Walks `track` (HasTrack) of the selected disk and says what it finds;
// with `detail`, the records in the room go there as data too.
TrackSurvey SurveyTrack(const frame::Voice& voice, d88::D88Image& image, std::int32_t track, const TrackRoom& room,
                        std::vector<RecordFacts>* detail = nullptr);

// What the dump says of a sector in words, as the listing shows it ("a data
// CRC error (status 0xB0), FM"), in the voice; empty for a plain one. The
// size and a repeat are the listing's own.
std::string SectorMarks(const frame::Voice& voice, const d88::D88Image::SectorRecord& record);

// "3/1/5/1": a record's ID (frame::SectorIdText).
std::string IdText(const d88::D88Image::SectorRecord& record);
std::string IdText(const SectorId& id);
// "36/1/6-12/1": sectors lastR - r + 1 in a row, as one ID run.
std::string IdRunText(std::int32_t c, std::int32_t h, std::int32_t r, std::int32_t lastR, std::int32_t n);

// Where a record's bytes end: past its header and its data.
std::int64_t EndOf(const d88::D88Image::SectorRecord& record);

// "stored twice", "stored 3 times": an ID stored again, as the listing and a
// cut's line say it.
std::string StoredWords(const frame::Voice& voice, int times);

}  // namespace d88info

#endif  // D88CUT_INFO_TRACK_SURVEY_H
