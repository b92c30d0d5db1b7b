#include "info/disk_report.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "tool/cut_catalogue.h"
#include "tool/recognition.h"

namespace d88info {

namespace {

using d88::D88Image;

std::string Hex(std::uint8_t byte) {
  std::array<char, 5> text{};
  std::snprintf(text.data(), text.size(), "0x%02X", byte);
  return text.data();
}

std::string Number(std::uint64_t value) { return std::to_string(value); }

// C/H/R/N, or C/H/Rfirst-Rlast/N for a run.
std::string Id(const std::array<std::uint8_t, d88::SectorIdSize>& id, int lastR) {
  std::string text = Number(id[d88::SectorIdOffsetC]) + "/" + Number(id[d88::SectorIdOffsetH]) + "/" +
                     Number(id[d88::SectorIdOffsetR]);
  if (lastR != id[d88::SectorIdOffsetR]) text += "-" + std::to_string(lastR);
  return text + "/" + Number(id[d88::SectorIdOffsetN]);
}

std::string IdOf(std::int32_t c, std::int32_t h, std::int32_t r, std::int32_t n) {
  return std::to_string(c) + "/" + std::to_string(h) + "/" + std::to_string(r) + "/" + std::to_string(n);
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

const char* ProtectName(std::int32_t protect) {
  switch (protect) {
    case 0x00:
      return " (not protected)";
    case 0x10:
      return " (write-protected)";
    default:
      return "";
  }
}

std::uint32_t Unsigned(std::int32_t value) { return static_cast<std::uint32_t>(value); }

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

// Why a run stopped where it did, after "at SECTOR of track T: ".
std::string StopReason(const D88Image& image, const D88Image::RunReport& run, std::size_t chunk) {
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
  return "at " + IdOf(run.c, run.h, run.r, run.n) + " of track " + std::to_string(run.track);
}

// What d88cut makes of the disk, and why.
std::string DescribeBootSector(D88Image& image, const d88cut::Recognition& recognition) {
  switch (recognition.verdict) {
    case d88cut::Verdict::Recognised:
      return recognition.kind->name;
    case d88cut::Verdict::BootSectorShort: {
      std::array<std::uint8_t, d88cut::BootSectorSize> boot{};
      const D88Image::RunReport run = d88cut::DescribeBootSectorRead(image, boot);
      switch (run.stop) {
        case D88Image::RunStop::NoSuchRecord:
          return "not of the set: no boot sector (0/0/1/1 on track 0)";
        case D88Image::RunStop::ShortData:
          return "not of the set: boot sector short (" + Number(run.dataSize) + " of " +
                 Number(d88cut::BootSectorSize) + " bytes)";
        case D88Image::RunStop::TrackNotRead:
          return "not of the set: no boot sector: track 0 is not read (" + TrackReason(image, 0) + ")";
        default:
          return "not of the set: no boot sector: " + StopReason(image, run, d88cut::BootSectorSize);
      }
    }
    case d88cut::Verdict::SignatureDiffers:
      return "not of the set: signature differs";
    case d88cut::Verdict::UnknownDiskId:
      return "not of the set: unknown disk-kind byte " + Hex(recognition.diskId);
  }
  return "";
}

void ReportCuts(D88Image& image, const d88cut::CutPlan& plan, std::FILE* out) {
  static std::array<std::uint8_t, d88cut::DataBufferSize> run;
  d88cut::ForEachCut(plan, [&](const char* name, const d88cut::CutEntry& row) {
    const std::size_t wanted = d88cut::RunSize(row);
    const D88Image::RunReport report = d88cut::ReadRowRun(image, row, run);
    std::string state = "full";
    if (report.delivered == 0) {
      state = "not at all, ";
    } else if (static_cast<std::size_t>(report.delivered) < wanted) {
      state = "partly (" + Number(static_cast<std::uint64_t>(report.delivered)) + " of " + Number(wanted) + " bytes), ";
    }
    if (report.stop != D88Image::RunStop::Complete) {
      state += Where(report) + ": " + StopReason(image, report, d88cut::CutSectorSize);
    }
    std::fprintf(out, "  cut         %-6s %6d bytes: %s\n", name, row.count, state.c_str());
  });
}

// The records of one walk, compacted into ID runs, of which the first few
// are kept for the listing and the rest only counted.
class IdRuns final : public D88Image::RecordVisitor {
 public:
  // A walk longer than this is damage, not a track: it is not followed
  // further, so that no image can make the report run away.
  static constexpr std::int64_t MaxWalked = 4096;
  // The ID runs listed for a track whose records agree on their sector
  // count, as a real track's do, and for one whose records do not.
  static constexpr std::size_t MaxRuns = 32;
  static constexpr std::size_t MaxRunsOfDamage = 3;

  bool Visit(const D88Image::SectorRecord& record) override {
    if (records == MaxWalked) return false;
    if (records == 0) firstCount = record.sectorCount;
    countsAgree = countsAgree && record.sectorCount == firstCount;
    const bool continues = !runs.empty() && record.id[d88::SectorIdOffsetC] == first[d88::SectorIdOffsetC] &&
                           record.id[d88::SectorIdOffsetH] == first[d88::SectorIdOffsetH] &&
                           record.id[d88::SectorIdOffsetN] == first[d88::SectorIdOffsetN] &&
                           record.id[d88::SectorIdOffsetR] == lastR + 1;
    if (continues) {
      ++lastR;
    } else {
      Close();
      first = record.id;
      lastR = record.id[d88::SectorIdOffsetR];
      if (runs.size() <= MaxRuns) runs.push_back({"", records});
    }
    ++records;
    return true;
  }

  // The line after "track T     ".
  std::string Line(const D88Image::TrackWalk& walk) {
    Close();
    const std::string at = Number(static_cast<std::uint64_t>(walk.position));
    if (walk.end == D88Image::TrackWalk::End::Stopped) {
      return "more than " + Number(static_cast<std::uint64_t>(MaxWalked)) + " records, not followed past offset " + at;
    }
    std::string line = Number(static_cast<std::uint64_t>(records)) + (records == 1 ? " record" : " records");
    if (!countsAgree) line += ", mixed counts";
    const std::size_t shown = std::min(runs.size(), countsAgree ? MaxRuns : MaxRunsOfDamage);
    for (std::size_t i = 0; i < shown; ++i) line += (i == 0 ? ": " : " ") + runs[i].text;
    const std::int64_t unlisted = shown < runs.size() ? records - runs[shown].firstRecord : 0;
    if (unlisted > 0) line += " ... and " + Number(static_cast<std::uint64_t>(unlisted)) + " more";
    switch (walk.end) {
      case D88Image::TrackWalk::End::EndOfData:
        line += (unlisted > 0 ? ", running" : "; the walk runs");
        line += " to the end of the file at offset " + at;
        break;
      case D88Image::TrackWalk::End::ReadFailed:
        line += (unlisted > 0 ? ", until" : "; the walk ends where") +
                std::string(" a read of the image failed at offset ") + at;
        break;
      case D88Image::TrackWalk::End::LastRecord:
        if (unlisted > 0) line += ", to offset " + at;
        break;
      case D88Image::TrackWalk::End::Stopped:
      case D88Image::TrackWalk::End::NotRead:
        break;
    }
    return line;
  }

 private:
  struct Run {
    std::string text;
    std::int64_t firstRecord;  // how many records came before it
  };

  // Writes out the run in progress, if it is kept.
  void Close() {
    if (!runs.empty() && runs.back().text.empty()) runs.back().text = Id(first, lastR);
  }

  std::int64_t records = 0;
  std::uint16_t firstCount = 0;
  bool countsAgree = true;
  std::vector<Run> runs;  // the first MaxRuns + 1, the last one only to count from
  std::array<std::uint8_t, d88::SectorIdSize> first{};
  int lastR = 0;
};

// The tracks already walked in this report, by the file position of their
// first record: a walk from the same position finds the same records.
using Walked = std::map<std::int64_t, std::pair<std::int32_t, std::int32_t>>;  // disk, track

void ReportTracks(D88Image& image, std::int32_t disk, Walked& walked, std::FILE* out) {
  for (std::int32_t track = 0; track < d88::TrackCount; ++track) {
    const std::int32_t entry = image.TrackOffsets()[track];
    if (entry == 0) continue;
    if (!image.HasTrack(track)) {
      std::fprintf(out, "  track %-5d not read: %s\n", track, TrackReason(image, track).c_str());
      continue;
    }
    const std::int64_t start = static_cast<std::int64_t>(image.DiskOffsets()[disk]) + entry;
    const auto [earlier, first] = walked.try_emplace(start, disk, track);
    if (!first) {
      const auto [otherDisk, otherTrack] = earlier->second;
      std::string same = "the same records as track " + std::to_string(otherTrack);
      if (otherDisk != disk) same += " of disk " + std::to_string(otherDisk);
      std::fprintf(out, "  track %-5d %s\n", track, same.c_str());
      continue;
    }
    IdRuns runs;
    const D88Image::TrackWalk walk = image.WalkTrack(track, runs);
    std::fprintf(out, "  track %-5d %s\n", track, runs.Line(walk).c_str());
  }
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

}  // namespace

std::string EscapeName(const char* name) {
  std::string text;
  for (const char* p = name; *p != '\0'; ++p) {
    const auto byte = static_cast<std::uint8_t>(*p);
    if (byte >= 0x20 && byte <= 0x7E && byte != '\\' && byte != '"') {
      text += static_cast<char>(byte);
    } else {
      std::array<char, 5> escape{};
      std::snprintf(escape.data(), escape.size(), "\\x%02X", byte);
      text += escape.data();
    }
  }
  return text;
}

void ReportImage(D88Image& image, std::uint64_t fileLength, std::FILE* out) {
  const std::int32_t diskCount = image.DiskCount();
  std::fprintf(out, "%d disk%s in a file of %s bytes\n", diskCount, diskCount == 1 ? "" : "s",
               Number(fileLength).c_str());
  Walked walked;
  for (std::int32_t k = 0; k < diskCount; ++k) {
    const std::uint32_t offset = Unsigned(image.DiskOffsets()[k]);
    if (!image.SelectDisk(k)) {
      std::fprintf(out, "\ndisk %d: offset %s, its header can no longer be read\n", k, Number(offset).c_str());
      continue;
    }
    image.SetSectorRange(d88cut::FirstSector, d88cut::LastSector);
    const std::uint32_t size = Unsigned(image.DiskSize());
    std::fprintf(out, "\ndisk %d: offset %s, size %s bytes, %s\n", k, Number(offset).c_str(), Number(size).c_str(),
                 Extent(offset, size, fileLength).c_str());
    std::fprintf(out, "  name        \"%s\"\n", EscapeName(image.DiskName()).c_str());
    std::fprintf(out, "  media type  %s%s\n", Hex(static_cast<std::uint8_t>(image.MediaType())).c_str(),
                 MediaName(image.MediaType()));
    std::fprintf(out, "  protect     %s%s\n", Hex(static_cast<std::uint8_t>(image.WriteProtect())).c_str(),
                 ProtectName(image.WriteProtect()));

    std::array<std::uint8_t, d88cut::BootSectorSize> boot{};
    const auto recognition =
        d88cut::Recognise(std::span(boot).first(static_cast<std::size_t>(d88cut::ReadBootSector(image, boot))));
    std::fprintf(out, "  d88cut      %s\n", DescribeBootSector(image, recognition).c_str());
    if (recognition.kind != nullptr && recognition.kind->cuts != nullptr)
      ReportCuts(image, *recognition.kind->cuts, out);
    ReportTracks(image, k, walked, out);
  }
  std::fprintf(out, "\n%s\n", DirectoryEnd(image, fileLength).c_str());
}

int Report(D88Image& image, const char* name, std::uint64_t fileLength, std::FILE* out, std::FILE* err) {
  ReportImage(image, fileLength, out);
  int status = 0;
  if (std::fflush(out) != 0 || std::ferror(out) != 0) {
    std::fprintf(err, "d88info: cannot write standard output\n");
    status = 1;
  }
  if (const std::error_code error = image.IoError()) {
    std::fprintf(err, "d88info: cannot read %s: %s\n", name, error.message().c_str());
    status = 1;
  }
  return status;
}

}  // namespace d88info
