// The catalogue helpers and the recognition verdicts, without an image.
#include "diskset/cut_catalogue.h"

#include <gtest/gtest.h>
#include <string>

#include "diskset/recognition.h"
#include "tests/support/d88_writer.h"

namespace {

using d88test::BootSector;
using diskset::CutEntry;

// The sector field alone marks the end; the other fields of a row have no say in it.
TEST(RowsBeforeEnd, OnlySectorZeroEndsACatalogue) {
  // An end row in first place hides the ordinary row behind it, so the result is empty.
  const CutEntry endFirst[] = {diskset::EndRow, {26, 1, 0, 768}};
  EXPECT_TRUE(diskset::RowsBeforeEnd(endFirst).empty());

  // The middle row ends the list through its sector 0, although its track is 26 and its other
  // fields are not zero; the third row is never reached.
  const CutEntry oddEnd[] = {{0, 5, 0, 256}, {26, 0, 128, 512}, {26, 1, 0, 768}};
  const auto rows = diskset::RowsBeforeEnd(oddEnd);
  ASSERT_EQ(rows.size(), 1u) << "track 0 with a sector is an ordinary row";
  EXPECT_EQ(rows[0].sector, 5);

  EXPECT_EQ(diskset::RowsBeforeEnd(diskset::DiskACuts).size(), 14u);
  EXPECT_EQ(diskset::RowsBeforeEnd(diskset::DiskCCuts).size(), 8u);
  EXPECT_EQ(diskset::RowsBeforeEnd(diskset::ProgramDiskCuts).size(), 3u);
}

// Each name the plans give has its place in cutting order; a name that only
// looks like one has none.
TEST(IndexOfCut, EveryNameOfThePlansInOrderAndNoOther) {
  // Runs on across the plans without a restart, so a name's index is its place in all of them
  // together. A name given twice would fail, as one lookup cannot match two positions.
  int index = 0;
  for (const diskset::CutPlan* plan : diskset::AllPlans) {
    diskset::ForEachCut(*plan, [&](const char* name, const CutEntry&) {
      EXPECT_EQ(diskset::IndexOfCut(name), index) << name;
      ++index;
    });
  }
  EXPECT_EQ(index, static_cast<int>(diskset::CutNameCount));
  // Near misses: wrong case, a trailing space, numbers no plan gives, too few or too many digits,
  // and a space or letter where a digit belongs.
  for (const char* other : {"", "prog", "PROG ", "MUS003", "MUS114", "MUS308", "MUS200", "MUS10", "MUS1000", "MUS1a0",
                            "MUS 00", "MUSx00", "mus100"}) {
    EXPECT_EQ(diskset::IndexOfCut(other), -1) << '"' << other << '"';
  }
}

TEST(FormatCutName, IndexIsZeroFilledToTwoDigits) {
  EXPECT_EQ(std::string(diskset::FormatCutName("MUS1%02d", 0).data()), "MUS100");
  EXPECT_EQ(std::string(diskset::FormatCutName("MUS1%02d", 11).data()), "MUS111");
  EXPECT_EQ(std::string(diskset::FormatCutName("MUS3%02d", 7).data()), "MUS307");
  // The width of two is a minimum, so a third digit is kept and not cut off.
  EXPECT_EQ(std::string(diskset::FormatCutName("MUS0%02d", 123).data()), "MUS0123");
}

// The first argument is the start and the second the length: 0 + 368640 just fits, and 1 + 368640
// is one too many. An empty stretch and a negative start are refused as well.
TEST(FitsDataBuffer, RefusesStretchesOutsideTheBuffer) {
  EXPECT_TRUE(diskset::FitsDataBuffer(0, 1));
  EXPECT_TRUE(diskset::FitsDataBuffer(0, 368640));
  EXPECT_FALSE(diskset::FitsDataBuffer(1, 368640));
  EXPECT_FALSE(diskset::FitsDataBuffer(0, 0));
  EXPECT_FALSE(diskset::FitsDataBuffer(-1, 10));
  // In 32 bits this sum would wrap to -2 and seem to fit, so the check must not rest on such a
  // sum.
  EXPECT_FALSE(diskset::FitsDataBuffer(INT32_MAX, INT32_MAX));
}

TEST(Recognise, JudgesTheThirteenBytesOfAWholeBootSector) {
  using diskset::Verdict;
  struct Case {
    d88test::Bytes sector;
    Verdict verdict;
    const char* name;
  };
  // Starts from a sound Program Disk sector, so a changed byte that is not judged still gives that
  // name.
  auto changed = [](std::size_t at, std::uint8_t value) {
    auto sector = BootSector('1');
    sector[at] = value;
    return sector;
  };
  // The changes at 239 and 253 lie just outside the judged bytes, 240 to 252, and leave the
  // verdict alone; those at 243 and 251 lie inside and break the signature. The disk letter is
  // case-sensitive, and an empty sector counts as short.
  const Case cases[] = {
      {BootSector('1'), Verdict::Recognised, "Program Disk"},
      {BootSector('2'), Verdict::Recognised, "Disk A"},
      {BootSector('3'), Verdict::Recognised, "Disk B"},
      {BootSector('4'), Verdict::Recognised, "Disk C"},
      {BootSector('5'), Verdict::Recognised, "Disk D"},
      {BootSector('U'), Verdict::Recognised, "Data Disk"},
      {BootSector('u'), Verdict::UnknownDiskId, nullptr},
      {BootSector(0xFF), Verdict::UnknownDiskId, nullptr},
      {changed(251, 0x00), Verdict::SignatureDiffers, nullptr},
      {changed(243, '.'), Verdict::SignatureDiffers, nullptr},
      {changed(239, 0x00), Verdict::Recognised, "Program Disk"},
      {changed(253, 0xFF), Verdict::Recognised, "Program Disk"},
      {changed(255, 0), Verdict::Recognised, "Program Disk"},
      {{}, Verdict::BootSectorShort, nullptr},
  };
  for (const Case& c : cases) {
    const auto recognition = diskset::Recognise(c.sector);
    EXPECT_EQ(recognition.verdict, c.verdict);
    if (c.name != nullptr) {
      ASSERT_NE(recognition.kind, nullptr);
      EXPECT_STREQ(recognition.kind->name, c.name);
    } else {
      EXPECT_EQ(recognition.kind, nullptr);
    }
  }
  // The id must come back as 128; read through a signed char it would be -128.
  EXPECT_EQ(diskset::Recognise(BootSector(0x80)).diskId, 0x80);
  const auto whole = BootSector('1');
  // All thirteen judged bytes are present in these 255, yet the sector is refused for its length
  // alone.
  EXPECT_EQ(diskset::Recognise(std::span(whole).first(255)).verdict, Verdict::BootSectorShort);
}

}  // namespace
