// The report of one image as one model, made by one walk of it: what the
// walk finds, as data, beside the lines of the text report that the same
// walk composes where it finds it. The text report prints the lines
// (report_printer.h); the report as data (report_json.h) and the page
// (report_page.h) write the data, with the verdict's lines as the text has
// them. So the three forms cannot tell different stories of one image.
//
// States are enumerations, the reader's own where it has one (a run's stop,
// a track's state, the directory's end); the data writes each as a fixed
// English key ("full", "data_crc") at its edge, from the functions below,
// and the words of the catalogue stand only in the lines. Numbers are the numbers the
// format stores. The data beyond the text's lines (each disk's summary, its
// cuts' sectors, its tracks' records) is kept only where a form that shows
// it was asked for (ReportOptions::data), so the text alone costs no more
// than it did; the records only as long as they fit the data's bound, what
// the bound leaves out counted and said.
#ifndef D88CUT_INFO_REPORT_MODEL_H
#define D88CUT_INFO_REPORT_MODEL_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "d88/byte_source.h"
#include "d88/d88_format.h"
#include "d88/d88_image.h"
#include "d88/other_formats.h"
#include "diskset/recognition.h"
#include "info/disk_listing.h"
#include "info/image_verdict.h"
#include "info/record_facts.h"
#include "info/report_printer.h"

namespace d88info {

// The most bytes the report as data holds: a person reads the text's 1 MiB,
// a script takes more.
inline constexpr std::size_t MaxDataBytes = std::size_t{16} << 20;

struct ReportOptions {
  bool data = false;  // keep what the data and the page show beyond the text
  std::size_t dataLimit = MaxDataBytes;
  // The blocks the image is read through, if it is: the listing's look at
  // every disk's first sectors, before the walk, goes past them, so that it
  // fills no block the walk has to read again.
  d88::BlockedSource* blocks = nullptr;
};

// What the report made of a track with an entry.
enum class TrackShown {
  Read,         // walked: its records
  NotRead,      // the reader does not read it (`reason`)
  Unused,       // its entry is the disk's size: no track
  SameRecords,  // it starts where a track walked before does
};

struct TrackFacts {
  std::int32_t track;
  std::uint32_t entry;
  TrackShown state;
  d88::D88Image::TrackState reason = d88::D88Image::TrackState::Read;  // of a track not read
  char mark;                                                           // its character in the map (track_map.h)
  std::int32_t sameDisk = -1;                                          // of SameRecords: the track walked before
  std::int32_t sameTrack = -1;
  std::int64_t roomStart = 0;
  std::int64_t roomEnd = 0;
  std::int64_t records = 0;         // in the room
  std::vector<RecordFacts> detail;  // the records, where kept
  std::string text;                 // of a track not walked: its line's words
};

// Sectors of a cut's file with one thing said of them: an ID run of one
// status, and the bytes of the file it covers.
struct SectorRunFacts {
  SectorId first;
  std::int32_t lastR;
  std::uint8_t status;
  std::int64_t sectors;
  std::int64_t firstByte;
  std::int64_t endByte;  // past the last
};

// How much of a cut's file its run read: all of it (d88cut writes it), some,
// or none (it does not).
enum class CutState { Full, Partial, None };

struct CutFacts {
  std::string file;
  std::int32_t sectors;
  std::uint64_t bytes;  // what the file would hold whole
  CutState state;
  std::uint64_t read;                                // bytes read before the run broke off
  d88::D88Image::RunStop stop;                       // why the run ended
  std::array<std::int32_t, d88::SectorIdSize> at{};  // the sector it broke off at (C, H, R, N)
  std::int32_t track = -1;                           // of `at`
  // A sector the run wanted that its track does not hold: where it stands
  // in the track (after the record at `missingAfter`, the last one the run
  // delivered there; -1 for the track's start), and the bytes of the file it
  // would hold (none where first == end).
  bool missing = false;
  std::int64_t missingAfter = -1;
  std::int64_t missingFirstByte = 0;
  std::int64_t missingEndByte = 0;
  std::vector<SectorRunFacts> damaged;
  std::vector<SectorRunFacts> deletedData;
  // Each sector the run delivered whole: its record, and the bytes of the
  // file it gives.
  struct Delivered {
    std::int64_t record;  // the offset of its header
    std::int64_t firstByte;
    std::int64_t endByte;
  };
  std::vector<Delivered> delivered;
};

// Where a hidden disk's header lies.
enum class HiddenPlace {
  InsideDisk,    // inside the size of a disk of the directory
  BetweenDisks,  // in bytes no disk of the directory holds
  PastTheLimit,  // past the 64 disks a directory lists
};

struct HiddenFacts {
  std::uint64_t offset;
  std::uint32_t size;
  std::string name;  // as stored
  const diskset::DiskKind* kind;
  HiddenPlace place;
};

// What d88cut makes of a disk's boot sector: the disk of the set it names,
// or why it names none.
enum class BootVerdict {
  Recognised,
  NoBootSector,
  BootSectorShort,
  Track0NotRead,
  BootSectorUnread,
  SignatureDiffers,
  UnknownDiskId,
};

struct DiskFacts {
  std::int32_t disk;
  Listing listing;
  std::int32_t reference = -1;  // the disk a listing other than Full refers to
  std::uint64_t offset = 0;
  std::uint32_t size = 0;
  bool sizeNegative = false;  // its top bit set
  std::string name;           // as stored
  std::uint8_t media = 0;
  std::uint8_t protect = 0;
  std::int32_t tableEntries = d88::TrackCount;
  BootVerdict recognition = BootVerdict::NoBootSector;
  const diskset::DiskKind* kind = nullptr;
  std::string verdict;               // the d88cut line's words
  std::vector<std::string> summary;  // its summary lines as the text has them, but for the map
  std::vector<CutFacts> cuts;
  std::vector<TrackFacts> tracks;  // every track with an entry, where kept
  std::vector<HiddenFacts> hidden;
  bool recordsKept = false;
  std::size_t recordBytes = 0;  // what the records take as data, about
};

struct ReportModel {
  explicit ReportModel(const ReportPrinter& printer) : sizes(&printer) {}

  std::uint64_t fileLength = 0;
  bool walked = false;  // read as a D88: the disks and the directory's end are the walk's
  d88::OtherFormat format = d88::OtherFormat::None;
  bool formatDamaged = false;  // that format named by its mark alone
  std::int32_t diskCount = 0;
  std::int32_t distinct = 0;
  FilesVerdict files;
  std::vector<std::string> verdict;                 // its lines, as the text has them
  std::vector<DiskFacts> disks;                     // every disk of the directory, in its order
  d88::D88Image::DirectoryEnd::Why directoryEnd{};  // why it ends, where `walked`
  std::uint64_t directoryNext = 0;                  // where the next header would be
  std::string directoryEndText;
  std::vector<HiddenFacts> hidden;  // in bytes no disk of the directory holds

  // The text report: its blocks, printed in order.
  const ReportPrinter* sizes;
  std::vector<ReportBlock> blocks;
};

// Walks the image once and makes its model, in the printer's voice.
ReportModel MakeReport(d88::D88Image& image, std::uint64_t fileLength, const ReportPrinter& printer,
                       const ReportOptions& options = {});

// Prints the model's text: every summary, and the detail the room leaves.
void PrintReport(const ReportModel& model, ReportPrinter& printer);

// The keys of the data, one per state the report tells apart.
const char* StatusKey(std::uint8_t status);  // "normal", "deleted_data", "data_crc", ..., "other"
const char* CellStateKey(CellState state);   // "sound", "data_crc", ..., "other", "deleted", "odd", "missing"
const char* MediaKey(std::uint8_t media);    // "2D", "2DD", "2HD", "1D", "1DD"; "" for another byte
const char* StopKey(d88::D88Image::RunStop stop);
const char* TrackStateKey(d88::D88Image::TrackState state);
const char* DirectoryEndKey(d88::D88Image::DirectoryEnd::Why why);
const char* TrackShownKey(TrackShown shown);      // "read", "not_read", "unused", "same_records"
const char* CutStateKey(CutState state);          // "full", "partial", "none"
const char* HiddenPlaceKey(HiddenPlace place);    // "inside_disk", "between_disks", "past_the_limit"
const char* BootVerdictKey(BootVerdict verdict);  // "recognised", "no_boot_sector", ...

}  // namespace d88info

#endif  // D88CUT_INFO_REPORT_MODEL_H
