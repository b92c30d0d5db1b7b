// The last lines of d88mend's window from Explorer: the mended image, what
// is still marked and the files d88cut will cut with it, its page, the next
// step.
#include "mend/mend_summary.h"

#include <gtest/gtest.h>
#include <string>

#include "tests/support/d88_writer.h"

namespace {

const std::string Output = "C:\\games\\a (mended).d88";
const std::string Page = Output + ".d88mend.html";

// What a mended image of `disk` holds, `marked` sectors of it still marked.
d88mend::MendAnswer AnswerOf(const d88test::Disk& disk, std::int64_t marked) {
  const d88test::Bytes bytes = d88test::BuildDisk(disk);
  d88::D88Image image;
  EXPECT_TRUE(image.Open(bytes));
  EXPECT_TRUE(image.SelectDisk(0));
  d88mend::MendAnswer answer{marked, {}};
  diskset::AddOutcomesOfDisk(image, answer.files);
  return answer;
}

TEST(MendSummary, TheImageWhatIsStillMarkedAndTheNextStep) {
  d88test::Disk marked = d88test::CompleteDisk('1', 1);
  for (const std::size_t r : {4, 5}) marked.tracks[7][r].status = 0xB0;  // MUS001
  EXPECT_EQ(d88mend::MendSummary(Output, Page, AnswerOf(marked, 2), frame::Language::English),
            "\n" + Output + "\n  Mended image written: " + Output +
                "\n"
                "  2 sectors are still marked as badly read: no dump read them soundly.\n"
                "  d88cut cuts these with badly read sectors: MUS001\n"
                "  Page written: " +
                Page +
                "\n  Open it (double-click it) to see each disk sector by sector.\n"
                "  Next: drop the mended image on d88cut.exe to cut its files.\n");
  EXPECT_EQ(d88mend::MendSummary(Output, Page, AnswerOf(d88test::CompleteDisk('1', 1), 0), frame::Language::Japanese),
            "\n" + Output + "\n  修復したイメージを書き出しました: " + Output +
                "\n"
                "  読み取りエラーのまま残ったセクターはありません。\n"
                "  ページを書き出しました: " +
                Page +
                "\n  ダブルクリックして開くと、ディスクをセクターごとに見られます。\n"
                "  次に、修復したイメージを d88cut.exe にドロップすると、ファイルを切り出せます。\n");
  // A sector marked outside every file: counted, and no file named.
  d88test::Disk elsewhere = d88test::CompleteDisk('1', 1);
  elsewhere.tracks[70][0].status = 0xE0;
  EXPECT_EQ(d88mend::MendSummary(Output, Page, AnswerOf(elsewhere, 1), frame::Language::English),
            "\n" + Output + "\n  Mended image written: " + Output +
                "\n"
                "  1 sector is still marked as badly read: no dump read it soundly.\n"
                "  Page written: " +
                Page +
                "\n  Open it (double-click it) to see each disk sector by sector.\n"
                "  Next: drop the mended image on d88cut.exe to cut its files.\n");
}

}  // namespace
