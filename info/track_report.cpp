/*
 * Goes through the selected disk's track table in order and sorts each entry into not read,
 * unused, a repeat of an earlier walk, or a track to survey. Each outcome sets the map's mark and
 * yields a text, which joins the previous line where both say the same. Walks are remembered in
 * `walked` across disks, so the same object has to be passed for every disk of a report.
 * PrintTracks later turns the collected lines into the block's detail.
 */
#include "info/track_report.h"

#include <utility>

#include "info/run_words.h"

namespace d88info {

// With `facts`, each track with an entry as data too, and its records.
DiskTracks SurveyTracks(D88Image& image, std::int32_t disk, Walked& walked, std::uint64_t fileLength,
                        const ReportBlock& block, std::vector<TrackFacts>* facts) {
  const Voice& voice = block.Voice();
  DiskTracks tracks;
  std::int64_t lastStart = -1;
  auto add = [&](std::int32_t track, std::string text, std::vector<std::string> marks = {}) {
    // A track not walked keeps its words for the page: it has no cells.
    if (facts != nullptr && facts->back().state != TrackShown::Read) facts->back().text = text;
    // Only neighbouring tracks without marks merge. If 10, 11 and 13 share a text and 12 has no
    // entry, the result is 10-11 and 13 apart.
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
    // Starts as Read and is the last element while this track is handled. The branches below
    // replace the whole fact before calling `add`, which looks at its state and stores the text in
    // it; the other order would lose the text.
    if (facts != nullptr) fact = &facts->emplace_back(TrackFacts{track, Unsigned(entry), TrackShown::Read});
    if (!image.HasTrack(track)) {
      mark = TrackMark::NotRead;
      if (fact != nullptr) *fact = {track, Unsigned(entry), TrackShown::NotRead, image.TrackStateOf(track), mark};
      add(track, Compose(voice, Message::RNotRead, {Composed("reason", TrackReason(voice, image, track))}));
      continue;
    }
    if (entry == image.DiskSize()) {
      mark = TrackMark::NotRead;
      if (fact != nullptr) *fact = {track, Unsigned(entry), TrackShown::Unused, d88::D88Image::TrackState::Read, mark};
      add(track, Compose(voice, Message::RUnused, {{"entry", Number(Unsigned(entry))}}));
      continue;
    }
    const std::int64_t start = image.TrackStart(track);
    // A miss also records this start as walked, so the lookup comes after the unread and unused
    // tracks are ruled out and just before the survey.
    if (const Walked::Walk* earlier = walked.Earlier(start, disk, track)) {
      mark = TrackMark::Odd;
      const std::int32_t otherDisk = earlier->disk;
      const std::int32_t otherTrack = earlier->track;
      if (fact != nullptr)
        *fact = {track,     Unsigned(entry), TrackShown::SameRecords, d88::D88Image::TrackState::Read, mark,
                 otherDisk, otherTrack};
      add(track, otherDisk == disk ? Compose(voice, Message::RSameRecords, {{"track", Number(otherTrack)}})
                                   : Compose(voice, Message::RSameRecordsOfDisk,
                                             {{"track", Number(otherTrack)}, {"disk", Number(otherDisk)}}));
      continue;
    }
    const TrackRoom room = RoomOf(image, track, fileLength);
    TrackSurvey survey = SurveyTrack(voice, image, track, room, fact != nullptr ? &fact->detail : nullptr);
    // Table order need not be file order: for starts 688, 9000, 5000 the end kept is that of the
    // track at 9000.
    if (start > lastStart) {
      lastStart = start;
      tracks.end = survey.end;
    }
    // The first match wins: a track with both a damaged sector and deleted data shows as Marked.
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
    // For a key that is already present, the entry of the earlier track stays.
    tracks.repeats.merge(survey.repeats);
    add(track, std::move(survey.line), std::move(survey.marks));
  }
  // Moves this disk's walks into the sorted array that Earlier searches by bisection, ready for
  // the next disk.
  walked.EndDisk();
  return tracks;
}

void PrintTracks(std::vector<TrackLines> lines, std::int32_t disk, ReportBlock& block) {
  const Voice& voice = block.Voice();
  // The number's field, so that the text starts where every line's does:
  // "トラック" takes three columns more than "track".
  const char* field = voice.language == frame::Language::Japanese ? "%-2d" : "%-5d";
  for (TrackLines& line : lines) {
    // A stretch is placed at its first track, and the marks printed below keep that place.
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

}  // namespace d88info
