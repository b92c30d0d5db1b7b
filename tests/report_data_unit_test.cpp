// The report's model as data and as a page, in the process: the bound the
// data keeps (every summary, tracks disk by disk while they fit, what is
// left out said), the same data whatever character set the text is in, and
// a disk name that tries to end the page's script.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "info/report_json.h"
#include "info/report_model.h"
#include "info/report_page.h"
#include "platform/text_encoding.h"
#include "tests/support/d88_writer.h"
#include "tests/support/json_reader.h"

namespace {

using d88test::JsonValue;

struct Made {
  d88::D88Image image;
  std::string text;
  d88info::ReportPrinter printer{text, false};
};

d88info::ReportModel Model(Made& made, const d88test::Bytes& bytes, const frame::Voice& voice = {},
                           d88info::ReportOptions options = {.data = true}) {
  EXPECT_TRUE(made.image.Open(bytes));
  made.printer.SpeakIn(voice);
  return d88info::MakeReport(made.image, bytes.size(), made.printer, options);
}

JsonValue Read(const std::string& json) {
  std::string why;
  const std::optional<JsonValue> value = d88test::ReadJson(json, &why);
  EXPECT_TRUE(value.has_value()) << why;
  return value.value_or(JsonValue{});
}

// Whether each disk's tracks are in the document, and how many it leaves out.
std::pair<std::vector<bool>, std::string> TracksIn(const JsonValue& document) {
  std::vector<bool> kept;
  for (const JsonValue& disk : document.Member("disks")->items) {
    kept.push_back(disk.Member("tracks")->kind == JsonValue::Kind::Array);
  }
  return {kept, document.Member("left_out")->Member("disks")->text};
}

const d88test::Bytes ThreeDisks = d88test::BuildImage(
    std::vector{d88test::CompleteDisk('1', 1), d88test::CompleteDisk('2', 2), d88test::CompleteDisk('4', 4)});

TEST(ReportData, TheBoundLeavesOutTracksDiskByDiskAndSaysSo) {
  Made made;
  const d88info::ReportModel model = Model(made, ThreeDisks);
  const std::string whole = d88info::ReportJson(model, "three.d88");
  EXPECT_EQ(TracksIn(Read(whole)), std::make_pair(std::vector{true, true, true}, std::string("0")));

  // Room for the summaries and one disk's tracks, not two.
  const std::string summaries = d88info::ReportJson(model, "three.d88", 1000);
  EXPECT_EQ(TracksIn(Read(summaries)), std::make_pair(std::vector{false, false, false}, std::string("3")));
  const std::size_t oneDisk = (whole.size() - summaries.size()) / 3;
  const std::size_t limit = summaries.size() + oneDisk + oneDisk / 2;
  const std::string bounded = d88info::ReportJson(model, "three.d88", limit);
  EXPECT_LE(bounded.size(), limit);
  EXPECT_EQ(TracksIn(Read(bounded)), std::make_pair(std::vector{true, false, false}, std::string("2")));
  // Every summary stays whole.
  const JsonValue document = Read(bounded);
  for (const JsonValue& disk : document.Member("disks")->items) EXPECT_EQ(disk.Member("cuts")->items.empty(), false);
}

TEST(ReportData, ADiskWithNoTracksLeavesTheLaterDisksTheirRoom) {
  // A blank disk's header alone (688 bytes, every entry 0) between two
  // whole disks: its "[]" is shorter than the "null" it replaces.
  const d88test::Bytes bytes = d88test::BuildImage(
      std::vector{d88test::CompleteDisk('1', 1), d88test::Disk{.name = "BLANK"}, d88test::CompleteDisk('4', 4)});
  Made made;
  const d88info::ReportModel model = Model(made, bytes);
  const JsonValue whole = Read(d88info::ReportJson(model, "blank.d88"));
  EXPECT_EQ(TracksIn(whole), std::make_pair(std::vector{true, true, true}, std::string("0")));
  EXPECT_TRUE(whole.Member("disks")->items[1].Member("tracks")->items.empty());
}

TEST(ReportData, TheModelKeepsRecordsOnlyWithinTheBound) {
  Made made;
  // Past the first disk's records the bound is reached: the later disks
  // keep none, and the data says they are left out.
  const d88info::ReportModel model = Model(made, ThreeDisks, {}, {.data = true, .dataLimit = 1});
  EXPECT_TRUE(model.disks[0].recordsKept);
  EXPECT_FALSE(model.disks[1].recordsKept);
  EXPECT_TRUE(model.disks[1].tracks.empty());
  EXPECT_EQ(TracksIn(Read(d88info::ReportJson(model, "three.d88"))),
            std::make_pair(std::vector{true, false, false}, std::string("2")));
}

// Each record's state, as the data gives it to the page: decided from what
// the dump stored, an error before deleted data before an odd size or copy.
TEST(ReportData, EveryRecordHasTheStateItsMarksGive) {
  struct Row {
    const char* what;
    d88::Record record;
    const char* state;
  };
  const d88test::Bytes data(256, 0x42);
  const std::vector<Row> rows = {
      {"plain", {.r = 1, .data = data}, "sound"},
      {"a data CRC error", {.r = 2, .data = data, .status = 0xB0}, "data_crc"},
      {"an ID CRC error", {.r = 3, .data = data, .status = 0xA0}, "id_crc"},
      {"no address mark", {.r = 4, .data = data, .status = 0xE0}, "no_address_mark"},
      {"no data mark", {.r = 5, .data = data, .status = 0xF0}, "no_data_mark"},
      {"another error status", {.r = 6, .data = data, .status = 0x22}, "other"},
      {"deleted data by its status", {.r = 7, .data = data, .status = 0x10}, "deleted"},
      {"deleted data by its mark", {.r = 8, .data = data, .deleted = 0x10}, "deleted"},
      {"short", {.r = 9, .data = d88test::Bytes(200, 0x42)}, "odd"},
      {"a size code of 32 KiB, 256 bytes", {.r = 10, .n = 8, .data = data}, "odd"},
      {"a size code that names no size", {.r = 11, .n = 30, .data = data}, "sound"},
      {"an error and deleted data", {.r = 12, .data = data, .deleted = 0x10, .status = 0xB0}, "data_crc"},
      {"deleted data, short", {.r = 13, .data = d88test::Bytes(100, 0), .status = 0x10}, "deleted"},
      {"an ID stored twice", {.r = 14, .data = data}, "odd"},
      {"its second copy", {.r = 14, .data = data}, "odd"},
  };
  d88test::Disk disk{.name = "STATES"};
  for (const Row& row : rows) disk.tracks[5].push_back(row.record);
  Made made;
  const d88info::ReportModel model = Model(made, d88test::BuildDisk(disk));
  const JsonValue document = Read(d88info::ReportJson(model, "states.d88"));
  const JsonValue* track = nullptr;
  for (const JsonValue& each : document.Member("disks")->items[0].Member("tracks")->items) {
    if (each.Member("track")->text == "5") track = &each;
  }
  ASSERT_NE(track, nullptr);
  const std::vector<JsonValue>& states = track->Member("states")->items;
  ASSERT_EQ(states.size(), rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(states[k].text, rows[k].state) << rows[k].what;
}

// A sector a cut's run wants that its track does not hold: the data says
// where it stands in the track and which bytes of the file it would give.
TEST(ReportData, AMissingSectorIsPlacedInItsTrack) {
  struct Row {
    const char* what;
    std::size_t erased;  // the record of track 7 taken out: MUS001 runs from its R 1
    bool afterARecord;   // of the track, or at its start
    const char* fileBytes;
  };
  for (const Row& row : {Row{"R 5", 4, true, "1024-1279"}, Row{"R 1, the file's first", 0, false, "0-255"}}) {
    d88test::Disk disk = d88test::CompleteDisk('1', 1);
    disk.tracks[7].erase(disk.tracks[7].begin() + static_cast<std::ptrdiff_t>(row.erased));
    const d88test::Bytes bytes = d88test::BuildDisk(disk);
    Made made;
    const d88info::ReportModel model = Model(made, bytes);
    const d88info::CutFacts* cut = nullptr;
    for (const d88info::CutFacts& each : model.disks[0].cuts) {
      if (each.file == "MUS001") cut = &each;
    }
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->missing) << row.what;
    d88::D88Image image;
    ASSERT_TRUE(image.Open(bytes));
    ASSERT_TRUE(image.SelectDisk(0));
    // Every record of a complete disk's track is 16 + 256 bytes.
    const std::int64_t before = image.TrackStart(7) + static_cast<std::int64_t>(row.erased - 1) * (16 + 256);
    EXPECT_EQ(cut->missingAfter, row.afterARecord ? before : -1) << row.what;
    EXPECT_EQ(std::to_string(cut->missingFirstByte) + "-" + std::to_string(cut->missingEndByte - 1), row.fileBytes)
        << row.what;
  }
}

TEST(ReportData, IsTheSameWhateverCharacterSetTheTextIsIn) {
  d88test::Disk disk = d88test::CompleteDisk('1', 1);
  disk.name = "\x83Q\x81[\x83\x80";  // ゲーム
  disk.tracks[7][4].status = 0xB0;
  const d88test::Bytes bytes = d88test::BuildDisk(disk);
  Made utf8;
  Made cp932;
  const d88info::ReportModel inUtf8 = Model(utf8, bytes, {frame::Language::Japanese, d88os::Utf8, true});
  const d88info::ReportModel inCp932 = Model(cp932, bytes, {frame::Language::Japanese, d88os::Cp932, true});
  d88info::PrintReport(inUtf8, utf8.printer);
  d88info::PrintReport(inCp932, cp932.printer);
  const std::string fromUtf8 = d88info::ReportJson(inUtf8, "a.d88");
  const std::string fromCp932 = d88info::ReportJson(inCp932, "a.d88");
  EXPECT_NE(utf8.text, cp932.text);
  EXPECT_EQ(fromUtf8, fromCp932);
  const JsonValue document = Read(fromUtf8);
  EXPECT_EQ(document.Member("disks")->items[0].Member("name")->text, "ゲーム");
  EXPECT_EQ(document.Member("disks")->items[0].Member("name_bytes")->text, "8351815b8380");
  EXPECT_NE(document.Member("verdict")->Member("lines")->items[1].text.find("MUS001"), std::string::npos);
}

TEST(ReportPage, ANameCannotEndThePagesScript) {
  d88test::Disk disk = d88test::CompleteDisk('1', 1);
  disk.name = "</script><!--";
  const d88test::Bytes bytes = d88test::BuildDisk(disk);
  Made made;
  const std::string page = d88info::ReportPage(Model(made, bytes), "</script>.d88", frame::Language::English);
  // The two data blocks and the script end where the page ends them.
  std::size_t ends = 0;
  for (std::size_t at = page.find("</script>"); at != std::string::npos; at = page.find("</script>", at + 1)) ++ends;
  EXPECT_EQ(ends, 3u);
  EXPECT_EQ(page.find("<!--"), std::string::npos);
  // And the data the page holds still says the name.
  const std::string open = "<script type=\"application/json\" id=\"report-data\">";
  const std::size_t from = page.find(open) + open.size();
  const JsonValue data = Read(page.substr(from, page.find("</script>", from) - from));
  EXPECT_EQ(data.Member("disks")->items[0].Member("name")->text, "</script><!--");
  EXPECT_NE(page.find("<title>d88info: &lt;/script&gt;.d88</title>"), std::string::npos);
}

}  // namespace
