#include "info/disk_report.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <map>
#include <utility>
#include <vector>

#include "d88/other_formats.h"
#include "diskset/cut_catalogue.h"
#include "diskset/delivered_sectors.h"
#include "diskset/recognition.h"
#include "frame/diagnostic.h"
#include "frame/run_frame.h"
#include "info/boot_sector_words.h"
#include "info/cut_report.h"
#include "info/directory_words.h"
#include "info/disk_listing.h"
#include "info/hidden_disks.h"
#include "info/image_verdict.h"
#include "info/report_model.h"
#include "info/report_printer.h"
#include "info/track_map.h"
#include "info/track_report.h"
#include "info/track_survey.h"
#include "info/unreached_disk.h"
#include "platform/text_encoding.h"
#include "platform/text_output.h"

namespace d88info {

namespace {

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

// What the report of one disk listed in full reads and joins: the walk's
// state across disks, the image's verdict, and the disk's block and facts.
struct DiskInReport {
  std::int32_t index;
  const DiskListing& listing;
  Walked& walked;                // the tracks every disk before it walked
  std::vector<HeldBytes>& held;  // the bytes of the disks before it
  FilesVerdict& files;           // the image's
  ReportBlock& block;
  DiskFacts& facts;
  bool data = false;         // keep the facts the data and the page show
  bool keepRecords = false;  // its records too
};

// The disk's block, and with `data` its facts.
void ReportDisk(D88Image& image, std::uint64_t fileLength, DiskInReport disk) {
  const std::int32_t k = disk.index;
  const DiskListing& listing = disk.listing;
  Walked& walked = disk.walked;
  std::vector<HeldBytes>& held = disk.held;
  FilesVerdict& files = disk.files;
  ReportBlock& block = disk.block;
  DiskFacts& facts = disk.facts;
  const bool data = disk.data;
  const bool keepRecords = disk.keepRecords;
  const Voice& voice = block.Voice();
  const std::uint32_t offset = Unsigned(image.DiskOffsets()[k]);
  facts.offset = offset;
  DiskSummary summary(block, facts, data);
  if (!image.SelectDisk(k)) {
    facts.listing = Listing::HeaderLost;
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
    ReportCuts(image, *recognition.kind->cuts, tracks.repeats, fileLength,
               {block, summary, files, lacking, facts.cuts});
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
  // A "disk" whose table starts no disk (another file's header, junk after
  // a broken chain) holds no bytes but its first: a disk header inside it is
  // searched for with the bytes no disk holds (a header cut short by the
  // file's end stays a disk's).
  std::array<std::uint8_t, d88::DiskHeaderSize> header{};
  const bool aDisk =
      image.ReadBytes(offset, header) < header.size() || d88::TableStartsADisk(header, fileLength - offset);
  if (!aDisk) {
    held.push_back({offset, std::uint64_t{offset} + 1, k, size});
    PrintTracks(std::move(tracks.lines), k, block);
    return;
  }
  for (std::string& line : HiddenInDisk(block, image, tracksEnd, before, fileLength, files, facts.hidden)) {
    summary.Line(std::move(line));
  }
  const std::uint64_t sizeEnd = std::min<std::uint64_t>(std::uint64_t{offset} + size, fileLength);
  held.push_back({offset, std::max({tracksEnd, sizeEnd, std::uint64_t{offset} + d88::DiskHeaderSize}), k, size});
  PrintTracks(std::move(tracks.lines), k, block);
}

}  // namespace

void ReportImage(D88Image& image, std::uint64_t fileLength, std::FILE* out, const Voice& voice,
                 d88::BlockedSource* blocks) {
  ReportPrinter printer(out);
  printer.SpeakIn(voice);
  ReportImage(image, fileLength, printer, blocks);
}

std::string ReportText(D88Image& image, std::uint64_t fileLength, const Voice& voice) {
  std::string text;
  ReportPrinter printer(text, d88os::EndsLinesWithCrLf(stdout));
  printer.SpeakIn(voice);
  ReportImage(image, fileLength, printer);
  return text;
}

void ReportImage(D88Image& image, std::uint64_t fileLength, ReportPrinter& printer, d88::BlockedSource* blocks) {
  PrintReport(MakeReport(image, fileLength, printer, {.blocks = blocks}), printer);
}

ReportModel MakeReport(D88Image& image, std::uint64_t fileLength, const ReportPrinter& printer,
                       const ReportOptions& options) {
  ReportModel model(printer);
  const std::int32_t diskCount = image.DiskCount();
  if (options.blocks != nullptr) options.blocks->PassThrough(true);
  const std::vector<DiskListing> listings = ListingsOf(image, fileLength);
  if (options.blocks != nullptr) options.blocks->PassThrough(false);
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
      DiskFacts& facts = model.disks.emplace_back(DiskFacts{k, Listing::Full});
      const bool keepRecords = options.data && recordBytes <= options.dataLimit;
      ReportDisk(image, fileLength, {k, listing, walked, held, files, block, facts, options.data, keepRecords});
      recordBytes += facts.recordBytes;
      block.Finish();
      detail += block.DetailBytes();
      ++k;
      continue;
    }
    const std::int32_t last = LastOfLine(listings, k);
    for (std::int32_t other = k; other <= last; ++other) {
      DiskFacts& facts = model.disks.emplace_back(DiskFacts{other, listing.listing});
      facts.reference = listing.reference;
      facts.offset = Unsigned(image.DiskOffsets()[other]);
    }
    block.Line(AfterBlankLine(Summary(voice, image, listing, k, last, fileLength)));
    k = last + 1;
  }
  ReportBlock& end = blocks.emplace_back(printer);
  end.Place({Message::RPlaceDirectoryEnd});
  model.directoryEndText = DirectoryEnd(voice, image, fileLength);
  model.directoryEnd = image.EndOfDirectory().why;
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
