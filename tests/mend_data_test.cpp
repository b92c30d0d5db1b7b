// d88mend's account as data (--json), against the truth the tests build in:
// on every row of the mend table, the data's sectors are the mended image's
// own, in its order, and the dump each names holds a copy of it with the very
// bytes and status written; a refused run says why, and which dump; every
// document follows doc/mend.schema.json.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "tests/mend_rows.h"
#include "tests/support/d88_writer.h"
#include "tests/support/json_reader.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

namespace {

namespace fs = std::filesystem;
using d88test::Bytes;
using d88test::Disk;
using d88test::JsonValue;
using d88test::MendRow;
using d88test::Record;

const JsonValue& At(const JsonValue& object, std::string_view key) {
  static const JsonValue none;
  const JsonValue* member = object.Member(key);
  EXPECT_NE(member, nullptr) << key;
  return member != nullptr ? *member : none;
}

// The files d88cut cuts from a Program Disk, by the sectors they take, as
// the set's documentation gives them: PROG 40 sectors from 1/0/1 (tracks 2
// and 3 whole, R1-4 of track 4), MUS000 R16-18 of track 6, MUS001 R1-15 of
// track 7, MUS002 R1-8 of track 79.
std::string ProgramDiskFileOf(int track, int r) {
  if (track == 2 || track == 3 || (track == 4 && r <= 4)) return "PROG";
  if (track == 6 && r >= 16) return "MUS000";
  if (track == 7 && r <= 15) return "MUS001";
  if (track == 79 && r <= 8) return "MUS002";
  return "";
}

std::string IdOf(const Record& record) {
  return std::to_string(record.c) + "/" + std::to_string(record.h) + "/" + std::to_string(record.r) + "/" +
         std::to_string(record.n);
}

class MendData : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(dir.path() / "dumps"); }

  std::string Dump(const std::string& name, const Bytes& bytes) {
    d88test::WriteFile(dir.path() / "dumps" / name, bytes);
    return "dumps/" + name;
  }
  d88test::ProcessResult Mend(std::vector<std::string> args, const std::string& form = "--json",
                              const std::string& language = "en") {
    args.insert(args.begin(), {D88MEND_PATH, form});
    d88test::ProcessOptions options;
    options.workingDirectory = dir.path();
    options.environment = {{"D88_LANG", language}, {"LC_ALL", "C"}};
    return d88test::RunProcess(args, options);
  }
  // Whether the document follows the schema: "" when it does, else what
  // the validator says. Linux only, where the validator runs.
  std::string SchemaSays(const std::string& document) {
#ifdef _WIN32
    (void)document;
    return "";
#else
    const fs::path file = dir.path() / "document.json";
    d88test::WriteFile(file, Bytes(document.begin(), document.end()));
    d88test::ProcessOptions options;
    options.environment.push_back({"PYTHONDONTWRITEBYTECODE", "1"});
    const auto checked = d88test::RunProcess({D88CUT_PYTHON, D88CUT_SOURCE_DIR "/tests/validate_report.py",
                                              D88CUT_SOURCE_DIR "/doc/mend.schema.json", file.string()},
                                             options);
    if (checked.status == 2 && std::getenv("D88CUT_REQUIRE_BROWSER") == nullptr) return "";  // not installed here
    return checked.status == 0 ? "" : checked.err + checked.out;
#endif
  }

  // Writes the row's dumps into dumps/, as the mend table has them; their
  // paths as the tests give them.
  std::vector<std::string> Dumps(const MendRow& row, const std::string& prefix = "") {
    std::vector<std::string> paths;
    for (std::size_t k = 0; k < row.dumps.size(); ++k) {
      Bytes bytes = d88test::BuildImage(row.dumps[k]);
      if (k == 0 && row.cut > 0) bytes.resize(row.cut);
      if (k == 0 && row.padding > 0) bytes.resize(bytes.size() + row.padding, 0);
      paths.push_back(Dump(prefix + std::string(1, static_cast<char>('a' + k)) + ".d88", bytes));
    }
    return paths;
  }

  d88test::TempDir dir;
};

class MendDataRows : public MendData, public ::testing::WithParamInterface<MendRow> {};

TEST_P(MendDataRows, EverySectorIsTheImagesAndItsDumpHoldsIt) {
  const MendRow& row = GetParam();
  std::vector<std::string> args{"-o", "dumps/out.d88"};
  for (const std::string& dump : Dumps(row)) args.push_back(dump);
  const auto result = Mend(args);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::optional<JsonValue> document = d88test::ReadJson(result.out);
  ASSERT_TRUE(document.has_value()) << result.out.substr(0, 300);
  EXPECT_EQ(SchemaSays(result.out), "");
  EXPECT_TRUE(At(At(*document, "output"), "written").boolean);
  EXPECT_EQ(At(*document, "refusal").kind, JsonValue::Kind::Null);
  EXPECT_EQ(At(*document, "still_marked").text, std::to_string(d88test::MarkedRecords(row.sound)));
  const std::vector<JsonValue>& disks = At(*document, "disks").items;
  ASSERT_EQ(disks.size(), row.sound.size());
  for (std::size_t k = 0; k < disks.size(); ++k) {
    const std::vector<JsonValue>& sectors = At(disks[k], "sectors").items;
    std::size_t at = 0;
    for (const auto& [track, records] : row.sound[k].tracks) {
      for (const Record& written : records) {
        if (written.sectorCount == 0 && written.data.empty()) continue;  // a tool's mark of an unformatted track
        const std::string where =
            "disk " + std::to_string(k) + ", track " + std::to_string(track) + ", " + IdOf(written);
        ASSERT_LT(at, sectors.size()) << where << ": not in the data";
        const JsonValue& sector = sectors[at++];
        EXPECT_EQ(At(sector, "track").text, std::to_string(track)) << where;
        EXPECT_EQ(At(sector, "id").text, IdOf(written)) << where;
        EXPECT_EQ(At(sector, "status").text, std::to_string(written.status)) << where;
        EXPECT_EQ(At(sector, "size").text, std::to_string(written.data.size())) << where;
        if (At(disks[k], "kind").text == "Program Disk") {
          const JsonValue* files = sector.Member("files");
          const std::string file = files != nullptr && files->items.size() == 1 ? files->items[0].text : "";
          EXPECT_EQ(file, ProgramDiskFileOf(track, written.r)) << where << ": the file d88cut cuts with it";
          if (files != nullptr) {
            EXPECT_EQ(files->items.size(), 1u) << where;
          }
        }
        const JsonValue& dump = At(sector, "dump");
        if (dump.kind == JsonValue::Kind::Null) {
          EXPECT_EQ(At(sector, "outcome").text, "byte_majority") << where << ": from no dump";
          continue;
        }
        // The dump named holds this very copy on that track of that disk.
        const std::vector<Disk>& from = row.dumps[std::stoul(dump.text)];
        const std::size_t index = std::stoul(At(sector, "disk").text);
        ASSERT_LT(index, from.size()) << where;
        bool held = false;
        if (const auto found = from[index].tracks.find(track); found != from[index].tracks.end()) {
          for (const Record& copy : found->second) {
            held = held || (IdOf(copy) == IdOf(written) && copy.status == written.status && copy.data == written.data);
          }
        }
        EXPECT_TRUE(held) << where << ": dump " << dump.text << " (disk " << index << ") holds no such copy";
        // Every other copy of it in the disk's reads, and none more: an ID
        // every read holds the same number of times, more than once, is that
        // many sectors, one copy of each in each read. (A dump cut short
        // lacks copies its disks were built with.)
        std::vector<std::size_t> times;
        for (const JsonValue& read : At(disks[k], "reads").items) {
          const Disk& of = row.dumps[std::stoul(At(read, "dump").text)][std::stoul(At(read, "disk").text)];
          std::size_t count = 0;
          if (const auto found = of.tracks.find(track); found != of.tracks.end()) {
            for (const Record& copy : found->second) count += IdOf(copy) == IdOf(written) ? 1 : 0;
          }
          times.push_back(count);
        }
        const bool several = times.front() > 1 &&
                             std::all_of(times.begin(), times.end(), [&](std::size_t t) { return t == times.front(); });
        const std::size_t copies = several ? times.size() : std::accumulate(times.begin(), times.end(), std::size_t{0});
        if (row.cut == 0) {
          EXPECT_EQ(At(sector, "others").items.size() + 1, copies) << where;
        }
        const std::string outcome = At(sector, "outcome").text;
        // One copy in all is the only read, or still marked; more, never the only read.
        const bool one = At(sector, "others").items.empty();
        EXPECT_EQ(outcome == "only_read", one && outcome != "still_marked") << where << ": " << outcome;
        if (outcome == "mended") {
          // Over a copy marked by its status or its size.
          const std::string nominal = std::to_string(std::size_t{128} << written.n);
          bool marked = false;
          for (const JsonValue& other : At(sector, "others").items) {
            const std::string status = At(other, "status").text;
            marked = marked || (status != "0" && status != "16") || At(other, "size").text != nominal;
          }
          EXPECT_TRUE(marked) << where << ": mended over no marked copy";
        }
      }
    }
    EXPECT_EQ(at, sectors.size()) << "disk " << k << ": sectors the image does not hold";
    const auto mended = std::count_if(sectors.begin(), sectors.end(),
                                      [](const JsonValue& sector) { return At(sector, "outcome").text == "mended"; });
    EXPECT_EQ(At(disks[k], "mended").text, std::to_string(mended)) << "disk " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Dumps, MendDataRows, ::testing::ValuesIn(d88test::MendRows()),
                         [](const auto& param) { return param.param.name; });

// A refused run writes its document too: why, and which dump; no disk,
// nothing written, status 1, the diagnostic on standard error.
TEST_F(MendData, ARefusedRunSaysWhyAndWhichDump) {
  const Bytes set = d88test::BuildDisk(d88test::Program());
  const Disk foreign = d88test::ForeignDisk("OTHER GAME", 9);
  const Disk another = d88test::ForeignDisk("ANOTHER GAME", 7);
  const std::string a = Dump("set.d88", set);
  const std::string zip = Dump("set.zip", d88test::StoredZip("set.d88", set));
  const std::string one = Dump("one.d88", d88test::BuildDisk(foreign));
  const std::string other = Dump("other.d88", d88test::BuildDisk(another));
  struct Case {
    std::vector<std::string> args;
    std::string why;
    std::string dump;  // "" for none
    std::string format;
  };
  for (const Case& c : {
           Case{{"-o", "out.d88", a, zip}, "not_a_d88", "1", "zip"},
           Case{{"-o", "out.d88", one, other}, "no_disk_in_common", "", ""},
           Case{{"-o", "out.d88", a, a}, "one_dump_twice", "1", ""},
           Case{{"-o", "dumps", a, one}, "output_not_a_file", "", ""},
           Case{{"-o", "out.d88", a, "dumps/missing.d88"}, "cannot_open", "1", ""},
       }) {
    const std::string what = c.args[2] + " " + c.args[3];
    const auto result = Mend(c.args);
    EXPECT_EQ(result.status, 1) << what;
    EXPECT_NE(result.err, "") << what;
    const std::optional<JsonValue> document = d88test::ReadJson(result.out);
    ASSERT_TRUE(document.has_value()) << what << ": " << result.out;
    EXPECT_EQ(SchemaSays(result.out), "") << what;
    EXPECT_FALSE(At(At(*document, "output"), "written").boolean) << what;
    const JsonValue& refusal = At(*document, "refusal");
    EXPECT_EQ(At(refusal, "why").text, c.why) << what;
    EXPECT_EQ(At(refusal, "dump").text, c.dump) << what;
    EXPECT_EQ(At(refusal, "format").text, c.format) << what;
    EXPECT_TRUE(At(*document, "disks").items.empty()) << what;
    EXPECT_EQ(At(*document, "still_marked").kind, JsonValue::Kind::Null) << what;
    EXPECT_FALSE(fs::exists(dir.path() / "out.d88")) << what;
  }
}

// The page of every row, in English, and of one in Japanese, drawn in
// headless Chromium: a cell for each sector of the data, in order, with its
// ID, the dump it came from and its outcome (tests/check_mend_pages.py).
TEST_F(MendData, EveryPageDrawsTheSectorsOfItsData) {
#ifdef _WIN32
  GTEST_SKIP() << "the browser runs where the tests are built for Linux";
#else
  const fs::path pages = dir.path() / "pages";
  fs::create_directory(pages);
  std::vector<std::string> argv = {D88CUT_PYTHON, D88CUT_SOURCE_DIR "/tests/check_mend_pages.py", pages.string()};
  const std::vector<MendRow> rows = d88test::MendRows();
  for (std::size_t k = 0; k <= rows.size(); ++k) {
    const MendRow& row = rows[k < rows.size() ? k : 1];
    const std::string name = k < rows.size() ? row.name : row.name + ".ja";
    const std::string language = k < rows.size() ? "en" : "ja";
    std::vector<std::string> args{"-o", "dumps/" + name + ".d88"};
    for (const std::string& dump : Dumps(row, name + "-")) args.push_back(dump);
    const auto data = Mend(args, "--json", language);
    fs::remove(dir.path() / "dumps" / (name + ".d88"));
    const auto page = Mend(args, "--html", language);
    ASSERT_EQ(page.status, 0) << name << ": " << page.err;
    d88test::WriteFile(pages / (name + ".json"), Bytes(data.out.begin(), data.out.end()));
    d88test::WriteFile(pages / (name + ".html"), Bytes(page.out.begin(), page.out.end()));
    EXPECT_NE(page.out.find(language == "ja" ? "<html lang=\"ja\"" : "<html lang=\"en\""), std::string::npos) << name;
    // The answer at the top ends with the next step.
    EXPECT_NE(page.out.find(language == "ja" ? "次に、修復したイメージを d88cut.exe にドロップすると"
                                             : "Next: drop the mended image on d88cut.exe"),
              std::string::npos)
        << name;
    argv.push_back(name);
  }
  d88test::ProcessOptions options;
  options.environment.push_back({"PYTHONDONTWRITEBYTECODE", "1"});
  const auto checked = d88test::RunProcess(argv, options);
  if (checked.status == 2 && std::getenv("D88CUT_REQUIRE_BROWSER") == nullptr) GTEST_SKIP() << checked.err;
  EXPECT_EQ(checked.status, 0) << checked.err << checked.out;
#endif
}

}  // namespace
