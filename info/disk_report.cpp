#include "info/disk_report.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "diskset/cut_catalogue.h"
#include "diskset/delivered_sectors.h"
#include "diskset/recognition.h"
#include "frame/diagnostic.h"
#include "frame/run_frame.h"
#include "info/disk_listing.h"
#include "info/report_printer.h"
#include "info/track_survey.h"
#include "platform/text_encoding.h"
#include "platform/text_output.h"

namespace d88info {

namespace {

using d88::D88Image;

// A line of its own after a blank one. (Appended rather than "\n" + text,
// which GCC 12 misreads as an overlapping copy in optimised builds.)
std::string AfterBlankLine(const std::string& text) {
  std::string line = "\n";
  line += text;
  return line;
}

const char* MediaName(std::int32_t mediaType) {
  switch (mediaType) {
    case 0x00:
      return " (2D)";
    case 0x10:
      return " (2DD)";
    case 0x20:
      return " (2HD)";
    case 0x30:
      return " (1D)";
    case 0x40:
      return " (1DD)";
    default:
      return "";
  }
}

// Any byte but 0 protects the disk: 0x10 is the usual one.
const char* ProtectName(std::int32_t protect) { return protect == 0 ? " (not protected)" : " (write-protected)"; }

// Why a track with an entry is not read; empty for one that is.
std::string TrackReason(const D88Image& image, std::int32_t track) {
  switch (image.TrackStateOf(track)) {
    case D88Image::TrackState::Read:
      return "";
    case D88Image::TrackState::NoImage:
      return "no image";
    case D88Image::TrackState::OutOfRange:
      return "no such track index";
    case D88Image::TrackState::Absent:
      return "no entry";
    case D88Image::TrackState::TopBitSet:
      return "entry " + Number(Unsigned(image.TrackOffsets()[track])) + " has the top bit set";
    case D88Image::TrackState::BeyondDisk:
      return "entry " + Number(Unsigned(image.TrackOffsets()[track])) + " is beyond the disk size";
  }
  return "";
}

std::string StopWords(const D88Image& image, const D88Image::RunReport& run, std::size_t chunk);

// ", after the walk ran on past the start of track 8 at offset 86656" for a
// lookup that ended past its track's room; empty for one that did not.
std::string PastTheRoom(const D88Image& image, const D88Image::RunReport& run, std::uint64_t fileLength) {
  if (!image.HasTrack(run.track)) return "";
  const TrackRoom room = RoomOf(image, run.track, fileLength);
  if (run.position < room.end || room.end >= static_cast<std::int64_t>(fileLength)) return "";
  return ", after the walk ran on past " + room.EndWords();
}

// Why a run stopped where it did, after "at SECTOR of track T: ".
std::string StopReason(const D88Image& image, const D88Image::RunReport& run, std::size_t chunk,
                       std::uint64_t fileLength) {
  using enum D88Image::RunStop;
  const bool walked = run.stop == NoSuchRecord || run.stop == EndOfData || run.stop == CountZeroFirst;
  return StopWords(image, run, chunk) + (walked ? PastTheRoom(image, run, fileLength) : "");
}

std::string StopWords(const D88Image& image, const D88Image::RunReport& run, std::size_t chunk) {
  using enum D88Image::RunStop;
  switch (run.stop) {
    case Complete:
      return "complete";
    case SizeCodeOutOfRange:
      return "no sector has that size code";
    case IdOutOfRange:
      return "no sector has that number";
    case TrackNotRead:
      return "the track is not read (" + TrackReason(image, run.track) + ")";
    case NoSuchRecord:
      return "no such record";
    case EndOfData:
      return "no such record before the end of the file";
    case CountZeroFirst:
      return "a record with sectorCount 0 comes first, at offset " + Number(static_cast<std::uint64_t>(run.position));
    case ShortData:
      return "its record holds " + Number(run.dataSize) + " of " + Number(chunk) + " bytes";
    case DataCutShort:
      return "the file ends within its data";
    case ReadFailed:
      return "a read of the image failed (" + image.IoError().message() + ")";
  }
  return "";
}

std::string Where(const D88Image::RunReport& run) {
  return "at " + IdText(run.c, run.h, run.r, run.n) + " of track " + std::to_string(run.track);
}

// What d88cut makes of the disk, and why.
std::string DescribeBootSector(D88Image& image, const diskset::Recognition& recognition, std::uint64_t fileLength) {
  switch (recognition.verdict) {
    case diskset::Verdict::Recognised:
      return recognition.kind->name;
    case diskset::Verdict::BootSectorShort: {
      std::array<std::uint8_t, diskset::BootSectorSize> boot{};
      const D88Image::RunReport run = diskset::DescribeBootSectorRead(image, boot);
      switch (run.stop) {
        case D88Image::RunStop::NoSuchRecord:
          return "not of the set: no boot sector (0/0/1/1 on track 0)";
        case D88Image::RunStop::ShortData:
          return "not of the set: boot sector short (" + Number(run.dataSize) + " of " +
                 Number(diskset::BootSectorSize) + " bytes)";
        case D88Image::RunStop::TrackNotRead:
          return "not of the set: no boot sector: track 0 is not read (" + TrackReason(image, 0) + ")";
        default:
          return "not of the set: no boot sector: " + StopReason(image, run, diskset::BootSectorSize, fileLength);
      }
    }
    case diskset::Verdict::SignatureDiffers:
      return "not of the set: signature differs";
    case diskset::Verdict::UnknownDiskId:
      return "not of the set: unknown disk-kind byte " + Hex(recognition.diskId);
  }
  return "";
}

std::string Extent(std::uint64_t offset, std::uint32_t size, std::uint64_t fileLength) {
  const std::uint64_t end = offset + size;
  if (end <= fileLength) return "all in the file";
  const std::uint64_t inFile = fileLength > offset ? fileLength - offset : 0;
  return "of which " + Number(inFile) + " in the file";
}

std::string DirectoryEnd(const D88Image& image, std::uint64_t fileLength) {
  using Why = D88Image::DirectoryEnd::Why;
  const D88Image::DirectoryEnd end = image.EndOfDirectory();
  const std::int32_t last = image.DiskCount() - 1;
  std::string text = image.DiskCount() == 0 ? "the directory holds no disk: "
                                            : "the directory ends after disk " + std::to_string(last) + ": ";
  switch (end.why) {
    case Why::ShortHeader:
      if (end.next >= fileLength) return text + "the file ends there";
      return text + "only " + Number(fileLength - end.next) + " bytes follow, fewer than a disk header (" +
             Number(d88::DiskHeaderSize) + ")";
    case Why::ReadFailed:
      return text + "the disk header at offset " + Number(end.next) + " cannot be read (" + image.IoError().message() +
             ")";
    case Why::DiskLimit:
      text += "it lists at most " + std::to_string(d88::MaxDisks) + " disks";
      break;
    case Why::TopBitSize:
      text += "its size has the top bit set";
      break;
    case Why::PastSignedRange:
      text += "the next disk would start at " + Number(end.next) + ", at 2^31 or beyond";
      break;
    case Why::NoImage:
      return text + "no image";
  }
  // A disk whose size has the top bit set reads nothing past its header.
  const std::uint64_t from =
      end.why == Why::TopBitSize ? Unsigned(image.DiskOffsets()[last]) + d88::DiskHeaderSize : end.next;
  if (from < fileLength) text += "; " + Number(fileLength - from) + " bytes of the file follow unread";
  return text;
}

// What the image says of the sectors a cut's file holds: "; damaged: 3/1/5/1
// a data CRC error (0xB0); 39/1/3/1 stored twice; the first copy is read".
std::string SectorsOfCut(const diskset::DeliveredSectors& delivered, const diskset::CutEntry& row,
                         const std::map<std::int64_t, Repeat>& repeats) {
  std::string damaged;
  std::string stored;
  delivered.ForEachDamagedIn(row.offset, row.count, [&](const D88Image::SectorRecord& sector) {
    damaged += (damaged.empty() ? "" : ", ") + IdText(sector) + " " + diskset::DamageWords(sector.status) + " (" +
               Hex(sector.status) + ")";
  });
  delivered.ForEachIn(row.offset, row.count, [&](const D88Image::SectorRecord& sector) {
    if (const auto repeat = repeats.find(sector.position); repeat != repeats.end()) {
      stored += (stored.empty() ? "" : ", ") + IdText(sector) + " " + StoredWords(repeat->second.times);
    }
  });
  std::string text;
  if (!damaged.empty()) text += "; damaged: " + damaged;
  if (!stored.empty()) text += "; " + stored + "; the first copy is read";
  return text;
}

void ReportCuts(D88Image& image, const diskset::CutPlan& plan, const std::map<std::int64_t, Repeat>& repeats,
                std::uint64_t fileLength, ReportPrinter& printer) {
  static std::array<std::uint8_t, diskset::DataBufferSize> run;
  diskset::ForEachCut(plan, [&](const char* name, const diskset::CutEntry& row) {
    const std::size_t wanted = diskset::RunSize(row);
    diskset::DeliveredSectors delivered(diskset::CutSizeCode);
    const D88Image::RunReport report = diskset::ReadRowRun(image, row, run, &delivered);
    std::string state = "full";
    if (report.delivered == 0) {
      state = "not at all, ";
    } else if (static_cast<std::size_t>(report.delivered) < wanted) {
      state = "partly (" + Number(static_cast<std::uint64_t>(report.delivered)) + " of " + Number(wanted) + " bytes), ";
    }
    if (report.stop != D88Image::RunStop::Complete) {
      state += Where(report) + ": " + StopReason(image, report, diskset::CutSectorSize, fileLength);
    }
    state += SectorsOfCut(delivered, row, repeats);
    printer.Line(Format("  cut         %-6s %6d bytes: %s", name, row.count, state.c_str()));
  });
}

// --- The tracks ---------------------------------------------------------------

// The tracks already walked in this report, by the file position of their
// first record: a walk from the same position finds the same records.
using Walked = std::map<std::int64_t, std::pair<std::int32_t, std::int32_t>>;  // disk, track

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
};

DiskTracks SurveyTracks(D88Image& image, std::int32_t disk, Walked& walked, std::uint64_t fileLength,
                        ReportPrinter& printer) {
  DiskTracks tracks;
  std::int64_t lastStart = -1;
  auto add = [&](std::int32_t track, std::string text, std::vector<std::string> marks = {}) {
    if (!tracks.lines.empty() && tracks.lines.back().last == track - 1 && tracks.lines.back().text == text &&
        marks.empty() && tracks.lines.back().marks.empty()) {
      tracks.lines.back().last = track;
    } else {
      tracks.lines.push_back({track, track, std::move(text), std::move(marks)});
    }
  };
  const std::int32_t entries = image.TableEntries();
  for (std::int32_t track = 0; track < entries && !printer.Full(); ++track) {
    const std::int32_t entry = image.TrackOffsets()[track];
    if (entry == 0) continue;
    if (!image.HasTrack(track)) {
      add(track, "not read: " + TrackReason(image, track));
      continue;
    }
    if (entry == image.DiskSize()) {
      add(track, "unused: its entry " + Number(Unsigned(entry)) + " is the disk's end");
      continue;
    }
    const std::int64_t start = image.TrackStart(track);
    const auto [earlier, first] = walked.try_emplace(start, disk, track);
    if (!first) {
      const auto [otherDisk, otherTrack] = earlier->second;
      std::string same = "the same records as track " + std::to_string(otherTrack);
      if (otherDisk != disk) same += " of disk " + std::to_string(otherDisk);
      add(track, same);
      continue;
    }
    TrackSurvey survey = SurveyTrack(image, track, RoomOf(image, track, fileLength));
    if (start > lastStart) {
      lastStart = start;
      tracks.end = survey.end;
    }
    tracks.repeats.merge(survey.repeats);
    add(track, std::move(survey.line), std::move(survey.marks));
  }
  return tracks;
}

void PrintTracks(const DiskTracks& tracks, std::int32_t disk, ReportPrinter& printer) {
  for (const TrackLines& line : tracks.lines) {
    printer.Place("disk " + std::to_string(disk) + ", track " + std::to_string(line.first));
    if (line.first == line.last) {
      printer.Line(Format("  track %-5d %s", line.first, line.text.c_str()));
    } else {
      printer.Line(Format("  tracks %d-%d %s", line.first, line.last, line.text.c_str()));
    }
    for (const std::string& mark : line.marks) printer.Line("              " + mark);
  }
}

// "160 entries, not 164: ..." for a table cut short by its first track's data.
std::string ShortTable(const D88Image& image) {
  const std::int32_t entries = image.TableEntries();
  if (entries == d88::TrackCount) return "";
  const std::int64_t at = image.DiskStart() + static_cast<std::int64_t>(d88::TrackTableOffset) +
                          static_cast<std::int64_t>(entries) * static_cast<std::int64_t>(d88::TrackEntrySize);
  return Format("%d entries, not %d: track data starts at offset %lld, where entry %d would stand", entries,
                d88::TrackCount, static_cast<long long>(at), entries);
}

// A disk header right after the disk's last track, inside its size: a disk
// that the directory does not reach. Empty when there is none.
std::string HiddenDisk(D88Image& image, std::int64_t lastTrackEnd, std::uint64_t fileLength, const char* charset) {
  if (lastTrackEnd < 0) return "";
  const auto at = static_cast<std::uint64_t>(lastTrackEnd);
  const std::uint64_t diskEnd = static_cast<std::uint64_t>(image.DiskStart()) + Unsigned(image.DiskSize());
  if (at + d88::DiskHeaderSize > std::min(diskEnd, fileLength)) return "";
  std::array<std::uint8_t, d88::DiskHeaderSize> header{};
  if (image.ReadBytes(lastTrackEnd, header) != header.size()) return "";
  const std::uint32_t size = d88::ReadLe32(std::span(header).subspan(d88::DiskSizeOffset).first<4>());
  const std::uint32_t firstEntry = d88::ReadLe32(std::span(header).subspan(d88::TrackTableOffset).first<4>());
  const bool tableFits = firstEntry == d88::DiskHeaderSize || firstEntry == d88::DiskHeaderSize - 4 * 4;
  if (!tableFits || size < d88::DiskHeaderSize || at + size > fileLength) return "";
  std::array<char, d88::DiskNameSize + 1> name{};
  std::copy_n(header.begin(), d88::DiskNameSize, name.begin());
  return "a disk header at offset " + Number(at) + ", inside this disk's size: \"" + EscapeName(name.data(), charset) +
         "\", size " + Number(size) + " bytes; the directory does not reach it, and d88cut passes it by";
}

void ReportDisk(D88Image& image, std::int32_t k, std::uint64_t fileLength, Walked& walked, ReportPrinter& printer) {
  const std::uint32_t offset = Unsigned(image.DiskOffsets()[k]);
  if (!image.SelectDisk(k)) {
    printer.Line(Format("\ndisk %d: offset %s, its header can no longer be read", k, Number(offset).c_str()));
    return;
  }
  image.SetSectorRange(diskset::FirstSector, diskset::LastSector);
  const std::uint32_t size = Unsigned(image.DiskSize());
  printer.Line(Format("\ndisk %d: offset %s, size %s bytes, %s", k, Number(offset).c_str(), Number(size).c_str(),
                      Extent(offset, size, fileLength).c_str()));
  printer.Line("  name        \"" + EscapeName(image.DiskName(), printer.NamesCharset()) + "\"");
  printer.Line("  media type  " + Hex(static_cast<std::uint8_t>(image.MediaType())) + MediaName(image.MediaType()));
  printer.Line("  protect     " + Hex(static_cast<std::uint8_t>(image.WriteProtect())) +
               ProtectName(image.WriteProtect()));
  if (const std::string table = ShortTable(image); !table.empty()) printer.Line("  table       " + table);

  const DiskTracks tracks = SurveyTracks(image, k, walked, fileLength, printer);
  const diskset::Recognition recognition = RecogniseSelected(image);
  printer.Line("  d88cut      " + DescribeBootSector(image, recognition, fileLength));
  if (recognition.kind != nullptr && recognition.kind->cuts != nullptr) {
    ReportCuts(image, *recognition.kind->cuts, tracks.repeats, fileLength, printer);
  }
  PrintTracks(tracks, k, printer);
  if (const std::string hidden = HiddenDisk(image, tracks.end, fileLength, printer.NamesCharset()); !hidden.empty()) {
    printer.Line("  hidden      " + hidden);
  }
}

}  // namespace

void ReportImage(D88Image& image, std::uint64_t fileLength, std::FILE* out, const char* namesCharset) {
  ReportPrinter printer(out);
  printer.ShowNamesIn(namesCharset);
  ReportImage(image, fileLength, printer);
}

std::string ReportText(D88Image& image, std::uint64_t fileLength, const char* namesCharset) {
  std::string text;
  ReportPrinter printer(text, d88os::EndsLinesWithCrLf(stdout));
  printer.ShowNamesIn(namesCharset);
  ReportImage(image, fileLength, printer);
  return text;
}

void ReportImage(D88Image& image, std::uint64_t fileLength, ReportPrinter& printer) {
  const std::int32_t diskCount = image.DiskCount();
  const std::vector<DiskListing> listings = ListingsOf(image, fileLength);
  const auto same = std::count_if(listings.begin(), listings.end(),
                                  [](const DiskListing& listing) { return listing.listing == Listing::SameStart; });
  std::string first =
      Format("%d disk%s in a file of %s bytes", diskCount, diskCount == 1 ? "" : "s", Number(fileLength).c_str());
  if (same > 0) first += Format(", %d of them distinct", diskCount - static_cast<int>(same));
  printer.Line(first);

  Walked walked;
  for (std::int32_t k = 0; k < diskCount && !printer.Full();) {
    printer.Place("disk " + std::to_string(k));
    const DiskListing& listing = listings[static_cast<std::size_t>(k)];
    if (listing.listing == Listing::Full) {
      ReportDisk(image, k, fileLength, walked, printer);
      ++k;
      continue;
    }
    const std::int32_t last = LastOfLine(listings, k);
    printer.Line(AfterBlankLine(Summary(image, listing, k, last, fileLength)));
    k = last + 1;
  }
  printer.Place("the end of the directory");
  printer.Line(AfterBlankLine(DirectoryEnd(image, fileLength)));
}

int Report(D88Image& image, const frame::RunFrame& run, std::uint64_t fileLength, std::string* copy) {
  // Names are Shift-JIS already; any other set of the voice takes them converted.
  const char* charset = run.voice.charset;
  const char* namesCharset = charset != nullptr && std::string_view(charset) != d88os::Cp932 ? charset : nullptr;
  if (copy != nullptr) {
    *copy = ReportText(image, fileLength, namesCharset);
    d88os::WriteBytes(run.out, *copy);  // its line ends are already the stream's
  } else {
    ReportImage(image, fileLength, run.out, namesCharset);
  }
  int status = frame::ExitSuccess;
  if (!d88os::FlushText(run.out)) {
    const std::error_code error = d88os::WriteErrorOf(run.out);
    std::clearerr(run.out);
    if (error != std::errc::broken_pipe) {
      frame::Say(run, frame::Message::CannotWriteStandardOutput, {frame::Reason("reason", error, run.voice.language)});
      status = frame::ExitFailure;
    }
  }
  if (const std::error_code error = image.IoError()) {
    frame::Say(run, frame::Message::CannotReadImage,
               {frame::Path("image", run.imageName), frame::Reason("reason", error, run.voice.language)});
    status = frame::ExitFailure;
  }
  return status;
}

}  // namespace d88info
