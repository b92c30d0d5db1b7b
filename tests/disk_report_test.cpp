// d88info's report on an image whose reads fail part-way: the report goes on
// with what can be read, and the failure is said once and fails the run.
#include "info/disk_report.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "platform/text_output.h"
#include "tests/support/captured_stream.h"
#include "tests/support/d88_writer.h"
#include "tests/support/faulty_source.h"

namespace {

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
  std::string copy;
  EXPECT_EQ(d88info::Report(image, Frame(both, err), bytes.size(), &copy), 0);
  EXPECT_EQ(copy, d88info::ReportText(image, bytes.size()));
  EXPECT_EQ(both.Contents(), copy);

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

}  // namespace
