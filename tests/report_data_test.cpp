// d88info's report as data (--json) and as a page (--html) on every row of
// the dump variations, checked against the text report of the same image
// and the truth each row builds in: the document parses (a strict reader),
// follows doc/report.schema.json (python3-jsonschema), and says what the
// text says — the verdict line for line, each cut's state and its damaged
// sectors with the bytes of the file they hold, exactly the hidden disks of
// the set the row hides. Pages of a few rows, of 64 whole disks and of a
// file that is no D88 are loaded in headless Chromium (tests/check_pages.py),
// which checks each cell against the data and the text; a screenshot of
// each page's top is kept in the build's artefacts folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/dump_variations.h"
#include "tests/support/json_reader.h"
#include "tests/support/report_rules.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using d88test::Bytes;
using d88test::JsonValue;
using d88test::LinesOf;
using d88test::Variation;

std::vector<std::string> LinesStarting(const std::string& text, const std::string& start) {
  std::vector<std::string> lines;
  for (std::string& line : LinesOf(text)) {
    if (line.starts_with(start)) lines.push_back(std::move(line));
  }
  return lines;
}

const JsonValue& At(const JsonValue& object, std::string_view key) {
  static const JsonValue none;
  const JsonValue* member = object.Member(key);
  EXPECT_NE(member, nullptr) << key;
  return member != nullptr ? *member : none;
}

std::string Padded(std::string name, std::size_t width) {
  name.resize(std::max(name.size(), width), ' ');
  return name;
}

d88test::ProcessResult Info(const std::vector<std::string>& arguments, const fs::path& image,
                            d88test::ProcessOptions options = {}) {
  std::vector<std::string> argv = {D88INFO_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  argv.push_back(image.string());
  return d88test::RunProcess(argv, options);
}

class ReportDataTest : public ::testing::TestWithParam<Variation> {};

TEST_P(ReportDataTest, TheDataSaysWhatTheTextSays) {
  const Variation& row = GetParam();
  const d88test::TempDir dir;
  const fs::path image = dir.path() / "image.d88";
  d88test::WriteFile(image, row.image);
  const auto text = Info({}, image);
  const auto data = Info({"--json"}, image);
  ASSERT_EQ(data.status, 0) << data.err;
  EXPECT_EQ(data.err, "");
  std::string why;
  const std::optional<JsonValue> document = d88test::ReadJson(data.out, &why);
  ASSERT_TRUE(document.has_value()) << why << "\n" << data.out.substr(0, 500);

  // The verdict, line for line.
  std::vector<std::string> verdict;
  for (const JsonValue& line : At(At(*document, "verdict"), "lines").items) verdict.push_back(line.text);
  EXPECT_EQ(verdict, LinesStarting(text.out, "  files       "));
  // And its sets, against the names the text's lines give.
  const auto namesAfter = [&](const std::string& label) {
    for (const std::string& line : verdict) {
      const std::size_t at = line.find(label);
      if (at != std::string::npos) return d88test::NamesOfList(line.substr(at + label.size()));
    }
    return std::vector<std::string>{};
  };
  const auto namesIn = [](const JsonValue& list) {
    std::vector<std::string> names;
    for (const JsonValue& name : list.items) names.push_back(name.text);
    return names;
  };
  const JsonValue& sets = At(*document, "verdict");
  EXPECT_EQ(namesIn(At(sets, "whole")), namesAfter(" whole: "));
  EXPECT_EQ(namesIn(At(sets, "missed")), namesAfter("not written, their sectors not all in the image: "));
  std::vector<std::string> damagedFiles;
  for (const JsonValue& file : At(sets, "damaged").items) damagedFiles.push_back(At(file, "file").text);
  for (const std::string& line : verdict) {
    if (!line.starts_with("  files       with badly read sectors: ")) continue;
    for (const std::string& file : damagedFiles) EXPECT_NE(line.find(file + " ("), std::string::npos) << line;
  }
  EXPECT_EQ(damagedFiles.empty(), namesAfter("with badly read sectors: ").empty());
  std::size_t hiddenLosses = 0;
  for (const std::string& line : verdict) {
    if (line.starts_with("  files       not cut, on hidden disks: "))
      hiddenLosses = d88test::Count(line, " at offset ");
  }
  EXPECT_EQ(std::min<std::size_t>(At(sets, "hidden").items.size(), 3), hiddenLosses);

  // Each cut: its line's state, and each damaged run with the bytes it holds.
  const std::vector<std::string> cutLines = LinesStarting(text.out, "  cut         ");
  std::vector<const JsonValue*> cuts;
  std::set<std::pair<std::uint64_t, std::string>> hidden;
  const auto hiddenOfTheSet = [&](const JsonValue& list) {
    for (const JsonValue& disk : list.items) {
      if (At(disk, "kind").kind == JsonValue::Kind::String) {
        hidden.insert({std::stoull(At(disk, "offset").text), At(disk, "kind").text});
      }
    }
  };
  for (const JsonValue& disk : At(*document, "disks").items) {
    if (At(disk, "listing").text != "full") continue;
    // Whether the disk is all in the file, as its line says.
    const std::vector<std::string> diskLine = LinesStarting(text.out, "disk " + At(disk, "disk").text + ": offset ");
    if (diskLine.size() == 1) {
      EXPECT_EQ(At(disk, "in_file").boolean, diskLine[0].ends_with(", all in the file")) << diskLine[0];
    } else {
      ADD_FAILURE() << "disk " << At(disk, "disk").text << " has " << diskLine.size() << " lines";
    }
    for (const JsonValue& cut : At(disk, "cuts").items) cuts.push_back(&cut);
    hiddenOfTheSet(At(disk, "hidden"));
    // Every track that is read has as many IDs as records.
    if (At(disk, "tracks").kind != JsonValue::Kind::Array) continue;
    for (const JsonValue& track : At(disk, "tracks").items) {
      if (At(track, "state").text != "read") continue;
      EXPECT_EQ(At(track, "ids").items.size(), std::stoull(At(track, "records").text)) << At(track, "track").text;
    }
  }
  hiddenOfTheSet(At(*document, "hidden"));
  ASSERT_EQ(cuts.size(), cutLines.size());
  for (std::size_t k = 0; k < cuts.size(); ++k) {
    const JsonValue& cut = *cuts[k];
    const std::string& line = cutLines[k];
    const std::string file = At(cut, "file").text;
    EXPECT_TRUE(line.starts_with("  cut         " + Padded(file, 6))) << line;
    const std::string state = At(cut, "state").text;
    const std::string words = state == "full"   ? " bytes: full"
                              : state == "none" ? " bytes: not at all"
                                                : " bytes: not written";
    EXPECT_NE(line.find(words), std::string::npos) << state << "\n" << line;
    const std::vector<JsonValue>& damaged = At(cut, "damaged").items;
    EXPECT_EQ(!damaged.empty(), line.find("; damaged: ") != std::string::npos) << line;
    for (const JsonValue& run : damaged) {
      EXPECT_NE(line.find(At(run, "ids").text + ": "), std::string::npos) << line;
      const std::vector<JsonValue>& bytes = At(run, "file_bytes").items;
      ASSERT_EQ(bytes.size(), 2u);
      if (state == "full") {
        EXPECT_NE(line.find("bytes " + bytes[0].text + "-" + bytes[1].text + " of " + file), std::string::npos) << line;
      }
    }
  }
  // Exactly the disks of the set the row hides.
  EXPECT_EQ(hidden, std::set(row.hidden.begin(), row.hidden.end()));
}

INSTANTIATE_TEST_SUITE_P(Variations, ReportDataTest, ::testing::ValuesIn(d88test::Variations()),
                         [](const auto& param) { return param.param.name; });

// The validator and the browser are Python programs of the test packages,
// run where the tests are built for Linux. A status of 2 from one says that
// what it needs is not installed: the test is skipped, unless
// D88CUT_REQUIRE_BROWSER is set (CI sets it), which makes that a failure.
d88test::ProcessResult RunPython(std::vector<std::string> argv) {
  if (std::string_view(D88CUT_PYTHON).empty()) return {"", "python3 is not installed", 2};
  argv.insert(argv.begin(), D88CUT_PYTHON);
  d88test::ProcessOptions options;
  options.environment.push_back({"PYTHONDONTWRITEBYTECODE", "1"});
  return d88test::RunProcess(argv, options);
}

#define SKIP_WITHOUT_PYTHON_CHECKS()                                             \
  do {                                                                           \
    if (OnWindows) GTEST_SKIP() << "the validator and the browser run on Linux"; \
  } while (false)

#define SKIP_IF_NOT_INSTALLED(checked)                                               \
  do {                                                                               \
    if ((checked).status == 2) {                                                     \
      if (std::getenv("D88CUT_REQUIRE_BROWSER") != nullptr) FAIL() << (checked).err; \
      GTEST_SKIP() << (checked).err;                                                 \
    }                                                                                \
  } while (false)

#ifdef _WIN32
constexpr bool OnWindows = true;
#else
constexpr bool OnWindows = false;
#endif

const fs::path Source = D88CUT_SOURCE_DIR;

Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Files the data must describe as well as any image: what users give the
// tools by mistake, and a blank disk's header alone among whole disks.
std::vector<std::pair<std::string, Bytes>> UnusualFiles() {
  Bytes zip = Of(std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + "game.d88" + std::string(2000, 'z'));
  return {
      {"ZipMark", zip},
      {"TooShort", Of(std::string(166, 'x'))},
      {"Empty", {}},
      {"Text", Of(std::string(3000, 'a'))},
      {"BlankDiskBetween", d88test::BuildImage(std::vector{d88test::CompleteDisk('1', 1), d88test::Disk{.name = "B"},
                                                           d88test::CompleteDisk('4', 4)})}};
}

TEST(ReportData, EveryDocumentFollowsTheSchemaAndSaysTheFilesSize) {
  SKIP_WITHOUT_PYTHON_CHECKS();
  const d88test::TempDir dir;
  std::vector<std::string> argv = {(Source / "tests" / "validate_report.py").string(),
                                   (Source / "doc" / "report.schema.json").string()};
  std::vector<std::pair<std::string, Bytes>> files = UnusualFiles();
  for (const Variation& row : d88test::Variations()) files.push_back({row.name, row.image});
  for (const auto& [name, bytes] : files) {
    const fs::path image = dir.path() / (name + ".d88");
    d88test::WriteFile(image, bytes);
    const auto data = Info({"--json"}, image);
    ASSERT_EQ(data.status, 0) << name;
    const std::optional<JsonValue> document = d88test::ReadJson(data.out);
    ASSERT_TRUE(document.has_value()) << name;
    EXPECT_EQ(At(At(*document, "image"), "size").text, std::to_string(bytes.size())) << name;
    if (At(At(*document, "image"), "format").text != "d88") {
      EXPECT_TRUE(At(*document, "disks").items.empty()) << name;
      EXPECT_EQ(At(*document, "directory_end").kind, JsonValue::Kind::Null) << name;
    }
    const fs::path json = dir.path() / (name + ".json");
    d88test::WriteFile(json, std::span(reinterpret_cast<const std::uint8_t*>(data.out.data()), data.out.size()));
    argv.push_back(json.string());
  }
  const auto checked = RunPython(argv);
  SKIP_IF_NOT_INSTALLED(checked);
  EXPECT_EQ(checked.status, 0) << checked.err;
}

// 64 whole disks: the most a directory lists, each read in full.
Bytes SixtyFourDisks() {
  std::vector<d88test::Disk> disks;
  for (int k = 0; k < 64; ++k)
    disks.push_back(d88test::CompleteDisk(static_cast<std::uint8_t>("12345U"[k % 6]), static_cast<std::uint8_t>(k)));
  return d88test::BuildImage(disks);
}

TEST(ReportPage, EveryCellIsItsRecordInABrowser) {
  SKIP_WITHOUT_PYTHON_CHECKS();
  const d88test::TempDir dir;
  std::vector<std::pair<std::string, Bytes>> images;
  std::vector<std::string> rows = {"Sound",
                                   "StatusB0",
                                   "DisksInsideADisksSize",
                                   "MoreThan64HiddenHeaders",
                                   "MissingSector",
                                   "DeletedDataAndDensity",
                                   "UnusedEntriesAtTheDiskEnd",
                                   "ShortTable"};
  for (const Variation& row : d88test::Variations()) {
    if (std::find(rows.begin(), rows.end(), row.name) != rows.end()) images.push_back({row.name, row.image});
  }
  ASSERT_EQ(images.size(), rows.size());
  images.push_back({"SixtyFourDisks", SixtyFourDisks()});
  const std::string zip = "PK\x03\x04 an archive, not an image";
  images.push_back({"NotAD88", Bytes(zip.begin(), zip.end())});

  std::vector<std::string> argv = {(Source / "tests" / "check_pages.py").string(), D88CUT_ARTEFACTS,
                                   dir.path().string()};
  const auto write = [&](const std::string& name, const char* suffix, const std::string& bytes) {
    d88test::WriteFile(dir.path() / (name + suffix),
                       std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  };
  d88test::ProcessOptions japanese;
  japanese.environment = {{"D88_LANG", "ja"}, {"LC_ALL", "C.UTF-8"}};
  for (const auto& [name, bytes] : images) {
    const fs::path image = dir.path() / (name + ".d88");
    d88test::WriteFile(image, bytes);
    // The damaged row in Japanese too: the page speaks the user's language.
    for (const bool inJapanese : {false, true}) {
      if (inJapanese && name != "StatusB0") continue;
      const d88test::ProcessOptions options = inJapanese ? japanese : d88test::ProcessOptions{};
      const std::string page = name + (inJapanese ? ".ja" : "");
      const auto text = Info({}, image, options);
      const auto data = Info({"--json"}, image, options);
      const auto html = Info({"--html"}, image, options);
      ASSERT_EQ(html.status, 0) << html.err;
      write(page, ".txt", text.out);
      write(page, ".json", data.out);
      write(page, ".html", html.out);
      argv.push_back(page);
      if (name == "SixtyFourDisks") {
        // The page of the most a file holds stays small enough to mail.
        EXPECT_LE(html.out.size(), 4'000'000u);
      }
    }
  }
  const auto checked = RunPython(argv);
  SKIP_IF_NOT_INSTALLED(checked);
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
  std::printf("%s", checked.out.c_str());
}

}  // namespace
