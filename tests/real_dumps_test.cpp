// Both tools on the quirks and damage marks of real dumps: one small image
// per row, each a sound Program Disk with one variation, as dump tools and
// converters over the years have written them. d88cut's standard output,
// standard error and files are pinned byte for byte, and so are the lines of
// d88info's report that say what the variation is. On every row the report
// stays within its limit, names no place outside the file, and d88cut exits 0.
//
// D88CUT_UNDER_TEST, when set, names another d88cut to run against the same
// rows: an older build, to show that its files and output are the same.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "tests/dump_variations.h"
#include "tests/support/cut_words.h"
#include "tests/support/d88_writer.h"
#include "tests/support/report_rules.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using d88test::At;
using d88test::Bytes;
using d88test::Found;
using d88test::Variation;

using d88test::Count;
using d88test::LinesOf;

#ifndef _WIN32  // the Japanese report is checked where it is UTF-8
// The columns a line of UTF-8 takes on a terminal: two for a wide or
// full-width character (CJK, kana, full-width forms), one for any other.
std::size_t Columns(const std::string& line) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < line.size();) {
    const auto lead = static_cast<unsigned char>(line[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length && at + k < line.size(); ++k) c = (c << 6) | (line[at + k] & 0x3F);
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                      (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6);
    columns += wide ? 2 : 1;
    at += length;
  }
  return columns;
}
#endif

// The files a report's hidden line says d88cut does not cut, one by one:
// "PROG, MUS000-MUS002" as "PROG, MUS000, MUS001, MUS002"; none for a disk
// it cuts nothing from.
std::string CostNames(const std::string& line) {
  const std::string words = "so d88cut does not cut ";
  const std::size_t from = line.find(words);
  if (from == std::string::npos) return "";
  std::string list = line.substr(from + words.size());
  std::string names;
  for (const std::string& name : d88test::NamesOfList(list.substr(0, list.find(';')))) {
    names += (names.empty() ? "" : ", ") + name;
  }
  return names;
}

class RealDumpTest : public ::testing::TestWithParam<Variation> {
 protected:
  // `program` on the row's image, or on `image` of the inputs' folder.
  d88test::ProcessResult Run(const char* program, const fs::path& in, const char* image = "image.d88",
                             d88test::ProcessOptions options = {}) {
    options.workingDirectory = in;
    return d88test::RunProcess({program, (inputs.path() / image).string()}, options);
  }

  d88test::TempDir inputs;
  d88test::TempDir work;
};

TEST_P(RealDumpTest, BothToolsSayWhatTheImageHolds) {
  const Variation& row = GetParam();
  d88test::WriteFile(inputs.path() / "image.d88", row.image);

  const auto report = Run(D88INFO_PATH, inputs.path());
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.err, "");
  for (const std::string& line : row.report) {
    EXPECT_EQ(Count(report.out, line + "\n"), 1u) << line << "\n--- in ---\n" << report.out.substr(0, 1500);
  }
  for (const std::string& words : row.absent) {
    EXPECT_EQ(Count(report.out, words), 0u) << words << "\n--- in ---\n" << report.out.substr(0, 1500);
  }
  EXPECT_EQ(d88test::BrokenReportRule(report.out, row.image.size()), "");
  // Every disk of the set that the directory does not reach is named, and
  // what it costs is what d88cut cuts from the bytes from there on.
  EXPECT_EQ(Count(report.out, "; it is "), row.hidden.size());
  for (const auto& [offset, kind] : row.hidden) {
    const std::string named = "a disk header at offset " + At(offset) + ", ";
    const std::size_t at = report.out.find(named);
    ASSERT_NE(at, std::string::npos) << named << "\n--- in ---\n" << report.out.substr(0, 3000);
    const std::string line = report.out.substr(at, report.out.find('\n', at) - at);
    EXPECT_NE(line.find("; it is " + kind + ","), std::string::npos) << line;
    d88test::WriteFile(inputs.path() / "from-there.d88",
                       Bytes(row.image.begin() + static_cast<std::ptrdiff_t>(offset), row.image.end()));
    const d88test::TempDir there;
    const auto fromThere = Run(D88CUT_PATH, there.path(), "from-there.d88");
    EXPECT_EQ(fromThere.out.substr(0, Found(kind).size()), Found(kind)) << line;
    // The files d88cut cuts from that first disk: its "cutting" lines.
    std::string cut;
    const std::string cutting = "cutting ... ";
    for (std::size_t from = Found(kind).size(); fromThere.out.compare(from, cutting.size(), cutting) == 0;) {
      const std::size_t end = fromThere.out.find('\n', from);
      cut += (cut.empty() ? "" : ", ") + fromThere.out.substr(from + cutting.size(), end - from - cutting.size());
      from = end + 1;
    }
    EXPECT_EQ(CostNames(line), cut) << line;
  }

#ifndef _WIN32  // the report is CP932 there, and its words the same
  // The Japanese report, line for line the English one (its map legend takes
  // two lines), is no wider than 80 columns where the English is not, and
  // holds no character whose width terminals disagree on.
  const auto japanese =
      Run(D88INFO_PATH, inputs.path(), "image.d88", {.environment = {{"D88_LANG", "ja"}, {"LC_ALL", "ja_JP.UTF-8"}}});
  std::vector<std::string> japaneseLines = LinesOf(japanese.out);
  for (std::size_t k = 1; k < japaneseLines.size(); ++k) {
    if (japaneseLines[k - 1].starts_with("  マップ"))
      japaneseLines.erase(japaneseLines.begin() + static_cast<std::ptrdiff_t>(k));
  }
  const std::vector<std::string> englishLines = LinesOf(report.out);
  ASSERT_EQ(japaneseLines.size(), englishLines.size());
  for (std::size_t k = 0; k < englishLines.size(); ++k) {
    if (englishLines[k].size() <= 80) {
      EXPECT_LE(Columns(japaneseLines[k]), 80u) << japaneseLines[k];
    }
    EXPECT_EQ(japaneseLines[k].find("\u2026"), std::string::npos) << japaneseLines[k];
    EXPECT_EQ(japaneseLines[k].find("\u00D7"), std::string::npos) << japaneseLines[k];
  }
#endif

  const char* cutter = std::getenv("D88CUT_UNDER_TEST");
  const auto cut = Run(cutter != nullptr ? cutter : D88CUT_PATH, work.path());
  EXPECT_EQ(cut.status, 0);
  EXPECT_EQ(cut.out, row.cutOut);
  EXPECT_EQ(cut.err, row.cutErr);
  EXPECT_EQ(d88test::FilesIn(work.path()), row.files);
}

INSTANTIATE_TEST_SUITE_P(Variations, RealDumpTest, ::testing::ValuesIn(d88test::Variations()),
                         [](const auto& param) { return param.param.name; });

}  // namespace
