// The last lines of d88info's window from Explorer, from the verdict a real
// walk of each image makes: what d88cut makes of it, what to do next, and
// where the report and the page are.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "info/explorer_summary.h"
#include "info/report_model.h"
#include "tests/support/d88_writer.h"

namespace {

constexpr frame::Language English = frame::Language::English;
constexpr frame::Language Japanese = frame::Language::Japanese;
const std::string Image = "C:\\games\\game.d88";
// The tail shared by the English cases: both paths are the image's full name with a suffix added,
// so a change to Image must be made here too.
const std::string Written =
    "  Report written: C:\\games\\game.d88.d88info.txt\n"
    "  Page written: C:\\games\\game.d88.d88info.html\n"
    "  Open it (double-click it) to see each disk sector by sector.\n";

// Builds the disks, in the order given, into one image in memory, then walks it as a real report
// would. Only the verdict on the files is kept; the report's text is dropped.
d88info::FilesVerdict VerdictOf(const std::vector<d88test::Disk>& disks) {
  const d88test::Bytes bytes = d88test::BuildImage(disks);
  d88::D88Image image;
  EXPECT_TRUE(image.Open(bytes));
  std::string text;
  const d88info::ReportPrinter printer(text, false);
  return d88info::MakeReport(image, bytes.size(), printer).files;
}

TEST(InfoSummary, TheAnswerThenTheNextStepThenTheFiles) {
  d88test::Disk marked = d88test::CompleteDisk('1', 1);
  // Index r is zero-based, so records 4 and 5 are sectors 5 and 6; track 7 is cylinder 3, head 1,
  // as 3 * 2 + 1 = 7. Two bad sectors in one file make the answer name the first and count "1
  // more".
  for (const std::size_t r : {4, 5}) marked.tracks[7][r].status = 0xB0;  // MUS001: 3/1/5/1, 3/1/6/1
  d88test::Disk holed = d88test::CompleteDisk('4', 4);
  holed.tracks[25].erase(holed.tracks[25].begin() + 3);  // 12/1/4/1: MUS300 and MUS301
  d88test::Disk hiding = d88test::CompleteDisk('1', 1);  // its size reaches past the Disk C after it
  // Twice the disk's built length, so its stated extent runs on one whole disk length beyond its
  // real end.
  hiding.size = static_cast<std::uint32_t>(2 * d88test::BuildDisk(hiding).size());
  struct Case {
    const char* what;
    std::vector<d88test::Disk> disks;
    std::string answer;  // the lines before the files'
  };
  // The advice to try another dump belongs only to the marked and the missing sectors; the sound,
  // hidden and absent disks must come out without it.
  for (const Case& c : {
           Case{"a sound disk", {d88test::CompleteDisk('2', 2)}, "  d88cut cuts these whole: MUS100-MUS113\n"},
           Case{"a marked sector",
                {marked},
                "  d88cut cuts these whole: PROG, MUS000, MUS002\n"
                "  d88cut cuts these with badly read sectors: MUS001 (3/1/5/1 and 1 more)\n"
                "  Another dump may mend them: drop it on d88mend.exe with this image.\n"},
           Case{"sectors missing",
                {holed},
                "  d88cut cuts these whole: MUS302-MUS307\n"
                "  d88cut cannot cut these, sectors missing: MUS300, MUS301\n"
                "  Another dump may mend them: drop it on d88mend.exe with this image.\n"},
           Case{"a hidden Disk C",
                {hiding, d88test::CompleteDisk('4', 4)},
                "  d88cut cuts these whole: PROG, MUS000-MUS002\n"
                "  On hidden disks, not cut: MUS300-MUS307\n"},
           Case{"no disk of the set", {d88test::CompleteDisk('9', 9)}, "  d88cut cuts nothing from this image.\n"},
       }) {
    EXPECT_EQ(d88info::InfoSummary(Image, VerdictOf(c.disks), English), "\n" + Image + "\n" + c.answer + Written)
        << c.what;
  }
  EXPECT_EQ(d88info::InfoSummary(Image, VerdictOf({marked}), Japanese),
            "\n" + Image +
                "\n  d88cut で欠けなく切り出せるファイル: PROG、MUS000、MUS002\n"
                "  読み取りエラーを含んだまま切り出されるファイル: MUS001 (3/1/5/1 ほか 1 個)\n"
                "  ほかのダンプと一緒に d88mend.exe にドロップすると、修復できることがあります。\n"
                "  レポートを書き出しました: C:\\games\\game.d88.d88info.txt\n"
                "  ページを書き出しました: C:\\games\\game.d88.d88info.html\n"
                "  ダブルクリックして開くと、ディスクをセクターごとに見られます。\n");
}

// However damaged the image, the block stays within one screen: each line
// within the console's 80 columns.
TEST(InfoSummary, EveryLineFitsTheConsole) {
  std::vector<d88test::Disk> set;
  for (const char id : {'1', '2', '4'}) {
    d88test::Disk disk = d88test::CompleteDisk(static_cast<std::uint8_t>(id), 1);
    for (auto& [track, records] : disk.tracks) {
      // Even tracks are marked and odd ones cleared, so damage and sound data alternate through
      // each disk.
      for (d88::Record& record : records) record.status = track % 2 == 0 ? 0xB0 : 0x00;
    }
    set.push_back(disk);
  }
  for (const frame::Language language : {English, Japanese}) {
    // The block prints the image's path, so a short one keeps the width check on the wording
    // itself.
    const std::string text = d88info::InfoSummary("C:\\g.d88", VerdictOf(set), language);
    std::size_t lines = 0;
    std::size_t column = 0;
    for (const char c : text) {
      // Where char is signed, a lead byte such as 0xE3 would be negative, pass as below 0x80 and
      // count one column.
      const auto byte = static_cast<unsigned char>(c);
      if (byte == '\n') {
        ++lines;
        column = 0;
      } else if ((byte & 0xC0) != 0x80) {
        // Continuation bytes add nothing: "ほ" is E3 81 BB, so E3 adds 2 and the rest 0. Forty such
        // characters fill the 80 columns exactly.
        column += byte < 0x80 ? 1 : 2;
        EXPECT_LE(column, 80u) << text;
      }
    }
    EXPECT_LE(lines, 20u) << text;
  }
}

}  // namespace
