#include "disk_report.h"

#include <array>
#include <vector>

#include "cut_catalogue.h"
#include "recognition.h"

namespace d88info {

namespace {

// Room to list a track of the largest sectorCount; a walk that runs on
// past that is cut short, and says so.
constexpr std::size_t MaxListedRecords = 65536;

std::string Hex(std::uint8_t byte) {
  std::array<char, 5> text{};
  std::snprintf(text.data(), text.size(), "0x%02X", byte);
  return text.data();
}

// C/H/R/N, or C/H/Rfirst-Rlast/N for a run.
std::string Id(std::span<const std::uint8_t> id, int lastR) {
  std::array<char, 24> text{};
  const int c = id[d88::SectorIdOffsetC];
  const int h = id[d88::SectorIdOffsetH];
  const int r = id[d88::SectorIdOffsetR];
  const int n = id[d88::SectorIdOffsetN];
  if (lastR == r) {
    std::snprintf(text.data(), text.size(), "%d/%d/%d/%d", c, h, r, n);
  } else {
    std::snprintf(text.data(), text.size(), "%d/%d/%d-%d/%d", c, h, r, lastR, n);
  }
  return text.data();
}

std::string Describe(const d88cut::Recognition& recognition, std::int32_t bootBytes) {
  switch (recognition.verdict) {
    case d88cut::Verdict::Recognised:
      return recognition.kind->name;
    case d88cut::Verdict::BootSectorShort:
      if (bootBytes == 0) return "not of the set: no boot sector (0/0/1/1 on track 0)";
      return "not of the set: boot sector short (" + std::to_string(bootBytes) + " of " + std::to_string(d88cut::BootSectorSize) + " bytes)";
    case d88cut::Verdict::SignatureDiffers:
      return "not of the set: signature differs";
    case d88cut::Verdict::UnknownDiskId:
      return "not of the set: unknown disk-kind byte " + Hex(recognition.diskId);
  }
  return "";
}

void ReportCuts(d88::D88Image& image, const d88cut::CutPlan& plan, std::FILE* out) {
  static std::array<std::uint8_t, d88cut::DataBufferSize> run;
  d88cut::ForEachCut(plan, [&](const char* name, const d88cut::CutEntry& row) {
    const std::size_t wanted = d88cut::RunSize(row);
    const std::int32_t got = d88cut::ReadRun(image, row, run);
    std::string state = "full";
    if (got == 0) {
      state = "not at all";
    } else if (static_cast<std::size_t>(got) < wanted) {
      state = "partly (" + std::to_string(got) + " of " + std::to_string(wanted) + " bytes)";
    }
    std::fprintf(out, "  cut         %-6s %6d bytes: %s\n", name, row.count, state.c_str());
  });
}

void ReportTracks(d88::D88Image& image, std::FILE* out) {
  static std::vector<std::uint8_t> ids(MaxListedRecords * d88::SectorIdSize);
  for (std::int32_t track = 0; track < d88::TrackCount; ++track) {
    if (!image.HasTrack(track)) continue;
    const std::int32_t bytes = image.ListSectorIds(track, ids);
    const auto records = static_cast<std::int32_t>(static_cast<std::size_t>(bytes) / d88::SectorIdSize);
    std::fprintf(out, "  track %-5d %d record%s%s%s%s\n", track, records, records == 1 ? "" : "s",
                 records > 0 ? ": " : "", CompactIds(std::span(ids).first(static_cast<std::size_t>(bytes))).c_str(),
                 static_cast<std::size_t>(records) == MaxListedRecords ? " (listing stopped)" : "");
  }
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

std::string CompactIds(std::span<const std::uint8_t> ids) {
  constexpr std::size_t Entry = d88::SectorIdSize;
  const auto sameRun = [](std::span<const std::uint8_t> first, std::span<const std::uint8_t> next, int lastR) {
    return next[d88::SectorIdOffsetC] == first[d88::SectorIdOffsetC] &&
           next[d88::SectorIdOffsetH] == first[d88::SectorIdOffsetH] &&
           next[d88::SectorIdOffsetN] == first[d88::SectorIdOffsetN] && next[d88::SectorIdOffsetR] == lastR + 1;
  };
  std::string text;
  std::size_t i = 0;
  while (i + Entry <= ids.size()) {
    const auto first = ids.subspan(i, Entry);
    int lastR = first[d88::SectorIdOffsetR];
    for (i += Entry; i + Entry <= ids.size() && sameRun(first, ids.subspan(i, Entry), lastR); i += Entry) ++lastR;
    if (!text.empty()) text += " ";
    text += Id(first, lastR);
  }
  return text;
}

void ReportImage(d88::D88Image& image, std::FILE* out) {
  const std::int32_t diskCount = image.DiskCount();
  std::fprintf(out, "%d disk%s\n", diskCount, diskCount == 1 ? "" : "s");
  for (std::int32_t k = 0; k < diskCount; ++k) {
    image.SelectDisk(k);
    image.SetSectorRange(d88cut::FirstSector, d88cut::LastSector);
    std::fprintf(out, "\ndisk %d: offset %d, size %d bytes\n", k, image.DiskOffsets()[k], image.DiskSize());
    std::fprintf(out, "  name        \"%s\"\n", EscapeName(image.DiskName()).c_str());
    std::fprintf(out, "  media type  %s\n", Hex(static_cast<std::uint8_t>(image.MediaType())).c_str());

    std::array<std::uint8_t, d88cut::BootSectorSize> boot{};
    const std::int32_t got = d88cut::ReadBootSector(image, boot);
    const auto recognition = d88cut::Recognise(std::span(boot).first(static_cast<std::size_t>(got)));
    std::fprintf(out, "  d88cut      %s\n", Describe(recognition, got).c_str());
    if (recognition.kind != nullptr && recognition.kind->cuts != nullptr) ReportCuts(image, *recognition.kind->cuts, out);
    ReportTracks(image, out);
  }
}

}  // namespace d88info
