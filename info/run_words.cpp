#include "info/run_words.h"

#include "info/report_printer.h"
#include "info/track_survey.h"

namespace d88info {

namespace {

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

}  // namespace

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

// Why a run stopped where it did, after "at SECTOR of track T: ".
std::string StopReason(const Voice& voice, const D88Image& image, const D88Image::RunReport& run, std::size_t chunk,
                       std::uint64_t fileLength) {
  using enum D88Image::RunStop;
  const bool walked = run.stop == NoSuchRecord || run.stop == EndOfData || run.stop == CountZeroFirst;
  return StopWords(voice, image, run, chunk) + (walked ? PastTheRoom(voice, image, run, fileLength) : "");
}

std::string Where(const Voice& voice, const D88Image::RunReport& run) {
  return Compose(voice, Message::RAtSector,
                 {{"id", frame::SectorIdText(run.c, run.h, run.r, run.n)}, {"track", Number(run.track)}});
}

}  // namespace d88info
