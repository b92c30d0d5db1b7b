// The bound of d88mend's data: every disk's summary kept, the sectors left
// out from the first disk whose list would leave no room for the summaries
// after it, counted; the document within its limit and valid JSON.
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "mend/mend_data.h"
#include "mend/mend_page.h"
#include "tests/support/json_reader.h"

namespace {

using d88test::JsonValue;

// A disk of `sectors` sectors, each read twice alike.
d88mend::MendedDisk DiskOf(int sectors) {
  d88mend::MendedDisk disk;
  disk.sectors = sectors;
  disk.takenFrom = {sectors, 0};
  for (int k = 0; k < sectors; ++k) {
    disk.written.push_back(
        {k / 16, d88mend::PackedId(static_cast<std::uint8_t>(k / 32), 0, static_cast<std::uint8_t>(k % 16 + 1), 1),
         d88mend::Choice::Unanimous, 0, 0, 256, disk.copies.size(), 2});
    disk.copies.push_back({0, 0, 256, true});
    disk.copies.push_back({1, 0, 256, false});
  }
  return disk;
}

TEST(MendDataBound, SectorsAreLeftOutPastTheRoomAndEverySummaryStays) {
  d88mend::DiskToMend plan;
  plan.reads = {{0, 0, nullptr, {}}, {1, 0, nullptr, {}}};
  plan.paired = {{}, {true, {1440, 1440}}};
  const d88mend::MendedDisk disk = DiskOf(1440);
  for (const std::size_t limit : {std::size_t{400000}, std::size_t{16} << 20}) {
    d88mend::MendData data("out.d88", limit);
    data.ExpectDisks(4);
    for (std::size_t k = 0; k < 4; ++k) data.AddDisk(k, plan, disk);
    data.Made({});
    data.Written();
    const std::string document = data.Document();
    EXPECT_LE(document.size(), limit);
    const std::optional<JsonValue> json = d88test::ReadJson(document);
    ASSERT_TRUE(json.has_value());
    const std::vector<JsonValue>& disks = json->Member("disks")->items;
    ASSERT_EQ(disks.size(), 4u);
    // A disk's list is some 150 KB: under the small limit, two fit.
    const std::size_t whole = limit == 400000 ? 2 : 4;
    for (std::size_t k = 0; k < disks.size(); ++k) {
      const JsonValue& sectors = *disks[k].Member("sectors");
      EXPECT_EQ(sectors.kind == JsonValue::Kind::Array, k < whole) << k;
      if (k < whole) {
        EXPECT_EQ(sectors.items.size(), 1440u) << k;
      }
      EXPECT_EQ(disks[k].Member("sector_count")->text, "1440") << k;
    }
    EXPECT_EQ(json->Member("left_out")->Member("disks")->text, std::to_string(4 - whole));
  }
}

// What stands before the disks counts against the bound too: dumps with
// long paths leave less room for the disks' sectors.
TEST(MendDataBound, TheDumpsPathsTakeTheirRoom) {
  d88mend::DiskToMend plan;
  plan.reads = {{0, 0, nullptr, {}}, {1, 0, nullptr, {}}};
  plan.paired = {{}, {true, {1440, 1440}}};
  const d88mend::MendedDisk disk = DiskOf(1440);
  constexpr std::size_t Limit = 400000;
  d88mend::MendData data("out.d88", Limit);
  for (int dump = 0; dump < 2; ++dump) data.AddDump({std::string(60000, 'd') + ".d88", "d.d88", 1, 1, {}});
  data.ExpectDisks(4);
  for (std::size_t k = 0; k < 4; ++k) data.AddDisk(k, plan, disk);
  data.Made({});
  data.Written();
  const std::string document = data.Document();
  EXPECT_LE(document.size(), Limit);
  const std::optional<JsonValue> json = d88test::ReadJson(document);
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ(json->Member("left_out")->Member("disks")->text, "3") << "one disk's sectors fit beside the paths";
}

// A page is made before the image takes its name (from Explorer they take
// their names together): once the image is made, the page gives its answer.
TEST(MendPage, GivesTheAnswerOfTheImageMadeWithIt) {
  d88mend::MendData data("out.d88");
  EXPECT_NE(d88mend::MendPage(data, frame::Language::English).find("No image was written"), std::string::npos);
  data.Made({});
  const std::string page = d88mend::MendPage(data, frame::Language::English);
  EXPECT_EQ(page.find("No image was written"), std::string::npos);
  EXPECT_NE(page.find("No sector is still marked"), std::string::npos);
  EXPECT_NE(page.find("Next: drop the mended image on d88cut.exe"), std::string::npos);
}

}  // namespace
