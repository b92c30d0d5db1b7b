// d88info's report on an image whose reads fail part-way: the report goes on
// with what can be read, and the failure is said once and fails the run.
#include "info/disk_report.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "info/report_forms.h"
#include "info/report_model.h"
#include "platform/text_encoding.h"
#include "platform/text_output.h"
#include "tests/support/captured_stream.h"
#include "tests/support/d88_writer.h"
#include "tests/support/faulty_source.h"

namespace {

// A file of `length` bytes that holds `pieces` at their offsets and zeros
// everywhere else, without holding the zeros: images at 2^31 and beyond.
class SparseSource final : public d88::ByteSource {
 public:
  SparseSource(std::uint64_t length, std::vector<std::pair<std::uint64_t, d88test::Bytes>> at)
      : size(length), pieces(std::move(at)) {}

  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code&) override {
    if (position >= size) return 0;
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(destination.size(), size - position));
    std::fill_n(destination.begin(), count, std::uint8_t{0});
    for (const auto& [offset, bytes] : pieces) {
      const std::uint64_t from = std::max(offset, position);
      const std::uint64_t to = std::min(offset + bytes.size(), position + count);
      if (from < to)
        std::copy(bytes.begin() + (from - offset), bytes.begin() + (to - offset),
                  destination.begin() + (from - position));
    }
    return count;
  }

 private:
  std::uint64_t size;
  std::vector<std::pair<std::uint64_t, d88test::Bytes>> pieces;
};

frame::RunFrame Frame(const d88test::CapturedStream& out, const d88test::CapturedStream& err) {
  return {d88info::ProgramName, "image.d88", {}, out.Stream(), err.Stream()};
}

TEST(DiskReport, FailedReadFailsTheReportAndIsSaidOnce) {
  const d88test::Bytes bytes =
      d88test::BuildImage(std::vector{d88test::CompleteDisk('2', 2), d88test::CompleteDisk('4', 4)});
  d88::D88Image sound;
  ASSERT_TRUE(sound.Open(bytes));
  ASSERT_TRUE(sound.SelectDisk(0));
  const auto boot = static_cast<std::uint64_t>(sound.TrackStart(0));
  const auto track27 = static_cast<std::uint64_t>(sound.TrackStart(27));
  ASSERT_TRUE(sound.SelectDisk(1));
  const auto track73 = static_cast<std::uint64_t>(sound.TrackStart(73));

  d88::D88Image image;
  for (const std::uint64_t bad : {boot, track27 + 1000, track73 + 300}) {
    d88test::FaultySource source(bytes, std::vector{d88test::BadBytes{bad, bad + 512}});
    ASSERT_TRUE(image.Open(source));
    const d88test::CapturedStream out;
    const d88test::CapturedStream err;
    EXPECT_EQ(d88info::Report(image, Frame(out, err), bytes.size()), 1) << "bad at " << bad;
    EXPECT_EQ(err.Contents(), "d88info: cannot read image.d88: Input/output error\n") << "bad at " << bad;
    EXPECT_NE(out.Contents().find("\ndisk 1: "), std::string::npos) << "the report goes on";
  }
  // A disk header that cannot be read ends the directory there, and says so.
  const auto second = static_cast<std::uint64_t>(sound.DiskOffsets()[1]);
  d88test::FaultySource source(bytes, std::vector{d88test::BadBytes{second, second + 512}});
  ASSERT_TRUE(image.Open(source));
  const d88test::CapturedStream out;
  const d88test::CapturedStream err;
  EXPECT_EQ(d88info::Report(image, Frame(out, err), bytes.size()), 1);
  EXPECT_EQ(err.Contents(), "d88info: cannot read image.d88: Input/output error\n");
  EXPECT_NE(out.Contents().find("\nthe directory ends after disk 0: the disk header at offset " +
                                std::to_string(second) + " cannot be read (Input/output error)\n"),
            std::string::npos)
      << out.Contents();
}

// Tracks that start at 2^31 or beyond are read as any other, and said at
// their disk: the second disk starts so that its track 0 lies below 2^31 and
// its track 1 starts right at it (a header, then one track of 18 records).
TEST(DiskReport, TracksPastTheSignedRangeAreSaidAtTheirDisk) {
  constexpr std::uint64_t Second = (std::uint64_t{1} << 31) - 688 - 18 * (16 + 256);
  d88test::Disk unformatted;
  unformatted.size = static_cast<std::uint32_t>(Second);
  const d88test::Bytes diskC = d88test::BuildDisk(d88test::CompleteDisk('4', 4));
  SparseSource source(Second + diskC.size(), {{0, d88test::BuildDisk(unformatted)}, {Second, diskC}});
  d88::D88Image image;
  ASSERT_TRUE(image.Open(source));
  const std::string report = d88info::ReportText(image, Second + diskC.size());
  const auto line = [](const std::string& text) { return text + (d88os::EndsLinesWithCrLf(stdout) ? "\r\n" : "\n"); };
  EXPECT_NE(report.find(line("  range       tracks 1-79 start at 2^31 or beyond in the file, past the range the "
                             "format's fields are sure to reach: they are read as any other, but other D88 tools may "
                             "not read them")),
            std::string::npos)
      << report.substr(0, 1500);
  EXPECT_EQ(report.find("  range  "), report.rfind("  range  ")) << "said once, at the disk";
  EXPECT_NE(report.find(line("  cut         MUS307   1920 bytes: full")), std::string::npos);
  EXPECT_NE(report.find(line("  track 79    18 records: 39/1/1-18/1")), std::string::npos);

  // Only its last track past the range: one track, said as one.
  constexpr std::uint64_t Later = (std::uint64_t{1} << 31) - 688 - 79 * 18 * (16 + 256);
  unformatted.size = static_cast<std::uint32_t>(Later);
  SparseSource one(Later + diskC.size(), {{0, d88test::BuildDisk(unformatted)}, {Later, diskC}});
  ASSERT_TRUE(image.Open(one));
  EXPECT_NE(d88info::ReportText(image, Later + diskC.size())
                .find(line("  range       track 79 starts at 2^31 or beyond in the file, past the range the format's "
                           "fields are sure to reach: it is read as any other, but other D88 tools may not read it")),
            std::string::npos);
}

// 64 copies of Disk C, every sector marked: the track lines would pass the
// limit, but every disk's summary, its cut lines with their damage, is
// written, and the last line says how many disks' track lines are left out.
TEST(DiskReport, EveryDisksSummarySurvivesTheLimit) {
  d88test::Disk damaged = d88test::CompleteDisk('4', 4);
  for (auto& [index, track] : damaged.tracks) {
    for (d88test::Record& record : track) record.status = 0xB0;
  }
  const d88test::Bytes bytes = d88test::BuildImage(std::vector(64, damaged));
  d88::D88Image image;
  ASSERT_TRUE(image.Open(bytes));
  // At the report's own limit some disks' track lines fit; at a small one,
  // where the summaries take most of the room, none does.
  for (const std::size_t limit : {d88info::MaxReportBytes, std::size_t{128} << 10}) {
    std::string report;
    d88info::ReportPrinter printer(report, false, limit);
    d88info::ReportImage(image, bytes.size(), printer);
    EXPECT_LE(report.size(), limit);
    std::size_t from = 0;
    for (int k = 0; k < 64; ++k) {
      from = report.find("\ndisk " + std::to_string(k) + ": offset ", from);
      ASSERT_NE(from, std::string::npos) << k << " at " << limit;
      EXPECT_NE(report.find("\n  cut         MUS307   1920 bytes: full; damaged: 36/1/12-18/1: data CRC errors "
                            "(0xB0), bytes 0-1663 of MUS307, 37/0/1/1: a data CRC error (0xB0), bytes 1664-1919 of "
                            "MUS307\n",
                            from),
                std::string::npos)
          << k << " at " << limit;
    }
    EXPECT_EQ(report.find("\n  track 0     ") != std::string::npos, limit == d88info::MaxReportBytes) << limit;
    const std::size_t last = report.rfind("\nthe track lines of ");
    ASSERT_NE(last, std::string::npos) << limit;
    EXPECT_EQ(report.find('\n', last + 1), report.size() - 1) << "the last line";
    EXPECT_EQ(report.find("cut short"), std::string::npos) << limit;
  }
}

// In Japanese, the files a hidden disk costs are listed as Japanese lists
// are, their ranges with the full-width tilde.
TEST(DiskReport, AHiddenDisksFilesInJapanese) {
  d88test::Disk first = d88test::CompleteDisk('3', 3);
  const std::size_t disk = d88test::BuildDisk(first).size();
  first.size = static_cast<std::uint32_t>(2 * disk);
  const d88test::Bytes bytes = d88test::BuildImage(std::vector{first, d88test::CompleteDisk('1', 1)});
  d88::D88Image image;
  ASSERT_TRUE(image.Open(bytes));
  const std::string report =
      d88info::ReportText(image, bytes.size(), frame::Voice{frame::Language::Japanese, d88os::Utf8, true});
  EXPECT_NE(report.find("これは Program Disk なので、d88cut は PROG、MUS000～MUS002 を切り出しません。"),
            std::string::npos)
      << report.substr(0, 2000);
}

// The report as text for a file is the report as printed, with the
// platform's line ends; with CRLF ends the limit counts the CRs too.
TEST(DiskReport, ReportTextIsThePrintedReport) {
  const d88test::Bytes bytes = d88test::BuildImage(std::vector{d88test::CompleteDisk('2', 2)});
  d88::D88Image image;
  ASSERT_TRUE(image.Open(bytes));
  const d88test::CapturedStream out;
  d88info::ReportImage(image, bytes.size(), out.Stream());
  std::string printed = out.Contents();  // a stream of the test's own: "\n" ends
  if (d88os::EndsLinesWithCrLf(stdout)) {
    for (std::size_t at = printed.find('\n'); at != std::string::npos; at = printed.find('\n', at + 2)) {
      printed.insert(at, 1, '\r');
    }
  }
  EXPECT_EQ(d88info::ReportText(image, bytes.size()), printed);
  // Made once for the screen and the file: the same bytes in both.
  const d88test::CapturedStream both;
  const d88test::CapturedStream err;
  d88info::ReportFiles files;
  EXPECT_EQ(d88info::Report(image, Frame(both, err), bytes.size(), {.files = &files}), 0);
  EXPECT_EQ(files.text, d88info::ReportText(image, bytes.size()));
  EXPECT_EQ(both.Contents(), files.text);

  std::string crlf;
  d88info::ReportPrinter printer(crlf, true, 300);
  for (int line = 0; line < 20; ++line) printer.Line("0123456789");
  EXPECT_TRUE(printer.Full());
  EXPECT_LE(crlf.size(), 300u);
  EXPECT_EQ(printer.Written(), crlf.size());
  EXPECT_EQ(crlf.substr(0, 24), "0123456789\r\n0123456789\r\n");
  EXPECT_NE(crlf.find("\r\nthe report is cut short here"), std::string::npos);
  EXPECT_EQ(crlf.substr(crlf.size() - 2), "\r\n");
}

// A source that counts the bytes it delivers.
class CountingSource final : public d88::ByteSource {
 public:
  explicit CountingSource(std::span<const std::uint8_t> bytes) : memory(bytes) {}
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code& error) override {
    const std::size_t got = memory.ReadAt(position, destination, error);
    delivered += got;
    return got;
  }
  std::uint64_t delivered = 0;

 private:
  d88::MemorySource memory;
};

// The report of 64 whole disks read through blocks, as d88info reads a file:
// each byte about once, the listing's look at every disk's first sectors
// filling no block the walk reads again.
TEST(DiskReport, TheWholeImageIsReadAboutOnce) {
  std::vector<d88test::Disk> disks;
  for (int k = 0; k < 64; ++k) disks.push_back(d88test::CompleteDisk(static_cast<std::uint8_t>("124"[k % 3]), 1));
  const d88test::Bytes bytes = d88test::BuildImage(disks);
  CountingSource counting(bytes);
  d88::BlockedSource blocks(counting, std::size_t{64} << 10, 16);
  d88::D88Image image;
  blocks.PassThrough(true);
  ASSERT_TRUE(image.Open(blocks));
  blocks.PassThrough(false);
  std::string text;
  const d88info::ReportPrinter printer(text, false);
  const d88info::ReportModel model = d88info::MakeReport(image, bytes.size(), printer, {.blocks = &blocks});
  EXPECT_EQ(model.disks.size(), 64u);
  EXPECT_LE(counting.delivered, bytes.size() + bytes.size() / 20) << "of " << bytes.size();
}

// The answer first: after the first line, what d88cut makes of the whole
// image, each file as its last write leaves it, and what may mend it.
TEST(DiskReport, TheImagesVerdictComesFirst) {
  d88test::Disk marked = d88test::CompleteDisk('1', 1);
  marked.tracks[7][4].status = 0xB0;  // MUS001
  marked.tracks[7][5].status = 0xB0;
  d88test::Disk holed = d88test::CompleteDisk('4', 4);
  holed.tracks[25].erase(holed.tracks[25].begin() + 3);  // 12/1/4/1: MUS300 and MUS301
  const d88test::Disk sound = d88test::CompleteDisk('1', 1);
  d88test::Disk hiding = sound;  // its size reaches past the Disk C after it
  hiding.size = static_cast<std::uint32_t>(2 * d88test::BuildDisk(sound).size());
  std::vector<d88test::Disk> set;
  for (const char id : {'1', '2', '3', '4', '5', 'U'}) set.push_back(d88test::CompleteDisk(id, 1));
  // A file's badly read sectors are named up to three, then counted.
  const auto markedIn = [](int sectors) {
    d88test::Disk disk = d88test::CompleteDisk('1', 1);
    for (int r = 0; r < sectors; ++r) disk.tracks[7][static_cast<std::size_t>(4 + r)].status = 0xB0;  // MUS001
    return disk;
  };
  struct Case {
    const char* what;
    std::vector<d88test::Disk> disks;
    std::string verdict;  // the lines after the first
  };
  for (const Case& c : {
           Case{"a marked sector",
                {marked},
                "  files       3 whole: PROG, MUS000, MUS002\n"
                "  files       with badly read sectors: MUS001 (3/1/5/1, 3/1/6/1)\n"
                "  files       another dump of these disks may mend them, with d88mend\n"},
           Case{"three marked sectors, as many as are named",
                {markedIn(3)},
                "  files       3 whole: PROG, MUS000, MUS002\n"
                "  files       with badly read sectors: MUS001 (3/1/5/1, 3/1/6/1, 3/1/7/1)\n"
                "  files       another dump of these disks may mend them, with d88mend\n"},
           Case{"four marked sectors, one more than are named",
                {markedIn(4)},
                "  files       3 whole: PROG, MUS000, MUS002\n"
                "  files       with badly read sectors: MUS001 (3/1/5/1, 3/1/6/1, 3/1/7/1 ... and 1 more)\n"
                "  files       another dump of these disks may mend them, with d88mend\n"},
           Case{"then a sound copy of the disk", {marked, sound}, "  files       4 whole: PROG, MUS000-MUS002\n"},
           Case{"a sound copy, then a marked one",
                {sound, marked},
                "  files       3 whole: PROG, MUS000, MUS002\n"
                "  files       with badly read sectors: MUS001 (3/1/5/1, 3/1/6/1)\n"
                "  files       another dump of these disks may mend them, with d88mend\n"},
           Case{"sectors missing",
                {holed},
                "  files       6 whole: MUS302-MUS307\n"
                "  files       not written, their sectors not all in the image: MUS300, MUS301\n"
                "  files       another dump of these disks may mend them, with d88mend\n"},
           Case{"no disk of the set", {d88test::CompleteDisk('9', 9)}, ""},
           Case{"a sound set", set, "  files       26 whole: PROG, MUS000-MUS002, MUS100-MUS113, MUS300-MUS307\n"},
           // A set kept as one file per disk: the other disks' files are not
           // missing from this one.
           Case{"one disk of a set", {d88test::CompleteDisk('2', 2)}, "  files       14 whole: MUS100-MUS113\n"},
           Case{"a hidden Disk C",
                {hiding, d88test::CompleteDisk('4', 4)},
                "  files       4 whole: PROG, MUS000-MUS002\n"
                "  files       not cut, on hidden disks: Disk C at offset 392368 (MUS300-MUS307)\n"},
           Case{"a hidden Disk C, and one the directory reaches",
                {hiding, d88test::CompleteDisk('4', 4), d88test::CompleteDisk('4', 4)},
                "  files       12 whole: PROG, MUS000-MUS002, MUS300-MUS307\n"},
       }) {
    const d88test::Bytes bytes = d88test::BuildImage(c.disks);
    d88::D88Image image;
    ASSERT_TRUE(image.Open(bytes));
    std::string report = d88info::ReportText(image, bytes.size());
    std::erase(report, '\r');
    const std::size_t first = report.find('\n');  // the end of the first line
    EXPECT_EQ(report.substr(first + 1, report.find("\n\n", first) - first), c.verdict) << c.what;
  }

  // A run that breaks off: the file is not written, and its damaged sectors
  // are named without bytes of a file that will not exist.
  d88test::Disk broken = marked;
  broken.tracks[7].erase(broken.tracks[7].begin() + 14);  // 3/1/15/1, MUS001's last sector
  const d88test::Bytes bytes = d88test::BuildDisk(broken);
  d88::D88Image image;
  ASSERT_TRUE(image.Open(bytes));
  const std::string report = d88info::ReportText(image, bytes.size());
  const std::size_t at = report.find("  cut         MUS001");
  ASSERT_NE(at, std::string::npos);
  const std::string line = report.substr(at, report.find('\n', at) - at);
  EXPECT_NE(line.find("not written: 3584 of 3840 bytes read"), std::string::npos) << line;
  EXPECT_NE(line.find("damaged: 3/1/5-6/1: data CRC errors (0xB0)"), std::string::npos) << line;
  EXPECT_EQ(line.find(" of MUS001"), std::string::npos) << line;
}

}  // namespace
