// A run from Explorer: when a program takes its console for one of its own,
// and what its summary says for each image.
#include "frame/explorer_run.h"

#include <array>
#include <bitset>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <tuple>

#include "diskset/cut_catalogue.h"
#include "frame/messages.h"
#include "frame/name_list.h"
#include "platform/console.h"
#include "tests/support/d88_writer.h"
#include "tests/support/temp_dir.h"
#include "tool/from_explorer.h"
#include "tool/run.h"

namespace {

using d88os::ConsoleFacts;
// The tests name their language outright, so what they expect doesn't hang on the locale of the
// machine they run on.
constexpr frame::Language Japanese = frame::Language::Japanese;
constexpr frame::Language English = frame::Language::English;

// Sets the two counts alone. The name sets, the failures and the other format keep their defaults
// until a test fills them in, so the counts need not agree with the names.
d88cut::CutTally Tally(int disksFound, int filesWritten) {
  d88cut::CutTally tally;
  tally.disksFound = disksFound;
  tally.filesWritten = filesWritten;
  return tally;
}

// What a run left of the set's files: `written`, of them `damaged`, and
// `missed` tried and not written.
diskset::FileOutcomes Outcomes(const diskset::NameSet& written, const diskset::NameSet& damaged = {},
                               const diskset::NameSet& missed = {}) {
  diskset::FileOutcomes files;
  for (std::size_t k = 0; k < diskset::CutNameCount; ++k) {
    if (written.test(k)) files.Wrote(k, damaged.test(k));
    if (missed.test(k)) files.Missed(k);
  }
  return files;
}

TEST(OwnConsole, OnlyOneProcessWithBothStreamsAndAWindowHasOne) {
  struct Case {
    const char* start;
    // Filled by position; as the rows show, the order is processes on the console, standard input,
    // standard output, window.
    ConsoleFacts facts;
    bool own;
  };
  // The first row is the one that passes. Each row after it except the last changes a single fact,
  // so a failing row points at the condition that was lost.
  for (const Case& c : {
           Case{"Explorer: a drop or a double click", {1, true, true, true}, true},
           Case{"a command prompt: cmd shares the console", {2, true, true, true}, false},
           Case{"a launcher that redirects standard output", {1, true, false, true}, false},
           Case{"a launcher that redirects standard input", {1, false, true, true}, false},
           Case{"a hidden console, no window", {1, true, true, false}, false},
           Case{"no console at all (POSIX, a service)", {0, false, false, false}, false},
       }) {
    EXPECT_EQ(d88os::IsConsoleOfItsOwn(c.facts), c.own) << c.start;
  }
}

TEST(ExplorerRun, SummarySaysWhatEachRunDid) {
  const std::string image = "C:\\Users\\ユーザー\\ゲーム\\game.d88";
  // The third argument is the run's status: 0 here, 1 for the failed runs below. The folder is the
  // image's path up to its last backslash, which is itself left off.
  EXPECT_EQ(d88cut::SummaryOf(image, Tally(1, 4), 0, Japanese),
            "\n" + image + "\n  4 個のファイルを書き出しました: C:\\Users\\ユーザー\\ゲーム\n");
  // No files written reads differently by disksFound: with 1 the disk was there but had nothing to
  // cut, with 0 no disk of the set was found and d88info is suggested.
  EXPECT_EQ(d88cut::SummaryOf(image, Tally(1, 0), 0, Japanese),
            "\n" + image + "\n  セットのディスクは見つかりましたが、切り出すファイルはありませんでした。\n");
  EXPECT_EQ(d88cut::SummaryOf(image, Tally(0, 0), 0, Japanese),
            "\n" + image +
                "\n  このセットのディスクは見つかりませんでした。\n"
                "  イメージの中身は、d88info.exe の上にドロップすると分かります。\n");
  // A failed run still says how many files it got out and where, so a partial result isn't taken
  // for none.
  for (const int written : {1, 2}) {
    EXPECT_EQ(d88cut::SummaryOf(image, Tally(1, written), 1, Japanese),
              "\n" + image + "\n  失敗しました。上のメッセージをご覧ください。\n  書き出せたファイル: " +
                  std::to_string(written) + " 個 (C:\\Users\\ユーザー\\ゲーム)\n");
  }
  // With status 1 the failure line takes the place of the "no disk found" text, though disksFound
  // is 0, and the count of files is dropped because it is 0.
  EXPECT_EQ(d88cut::SummaryOf(image, Tally(0, 0), 1, Japanese),
            "\n" + image + "\n  失敗しました。上のメッセージをご覧ください。\n");
}

TEST(ExplorerRun, SummaryInEnglish) {
  const std::string image = "C:\\game.d88";
  // At a drive's root the folder keeps its backslash, since "C:" alone would mean the current
  // folder of that drive.
  EXPECT_EQ(d88cut::SummaryOf(image, Tally(1, 4), 0, English), "\n" + image + "\n  4 files written: C:\\\n");
  EXPECT_EQ(d88cut::SummaryOf(image, Tally(0, 0), 0, English),
            "\n" + image +
                "\n  No disk of the set was found.\n"
                "  Drop the image on d88info.exe to see what it holds.\n");
}

// A failed run gives one line for each kind of failure, with the files it
// concerns and what to do about it.
TEST(ExplorerRun, EachKindOfFailureGetsItsRemedy) {
  const std::string image = "D:\\game.d88";
  d88cut::CutTally tally = Tally(1, 0);
  for (const char* name : {"PROG", "MUS000", "PROG"})
    tally.failures.push_back({frame::FailureKind::FolderNotWritable, name});
  tally.failures.push_back({frame::FailureKind::OpenElsewhere, "MUS001"});
  tally.failures.push_back({frame::FailureKind::Other, "MUS002"});
  EXPECT_EQ(
      d88cut::SummaryOf(image, tally, 1, Japanese),
      "\n" + image +
          "\n  失敗しました。上のメッセージをご覧ください。\n"
          "  別のプログラムで開かれています (MUS001)。そのプログラムで閉じてから、もう一度ドロップしてください。\n"
          "  フォルダーに書き込めません (PROG、MUS000)。イメージをデスクトップなど書き込めるフォルダーにコピーして、"
          "もう一度ドロップしてください。\n");
  d88cut::CutTally folder;
  folder.failures.push_back({frame::FailureKind::FolderDropped, "D:\\games"});
  EXPECT_EQ(frame::FailureSummary("D:\\games", folder, English),
            "\nD:\\games\n  The run failed; the messages above say why.\n"
            "  This is a folder: drop the image files inside it.\n");
  d88cut::CutTally unreadable;
  unreadable.failures.push_back({frame::FailureKind::ImageUnreadable, "D:\\game.d88"});
  EXPECT_NE(frame::FailureSummary("D:\\game.d88", unreadable, Japanese).find("イメージを読み込めません。"),
            std::string::npos);

  // A full drive, and every file of a folder that cannot be written: the
  // set's names as ranges, others after them.
  d88cut::CutTally full;
  for (const char* name : {"MUS105", "MUS106", "MUS107", "MUS108", "MUS110", "game.d88.d88info.txt"})
    full.failures.push_back({frame::FailureKind::DriveFull, name});
  for (int k = 100; k <= 113; ++k)
    full.failures.push_back({frame::FailureKind::FolderNotWritable, "MUS" + std::to_string(k)});
  EXPECT_EQ(frame::FailureSummary(image, full, English),
            "\n" + image +
                "\n  The run failed; the messages above say why.\n"
                "  The folder cannot be written (MUS100-MUS113): copy the image to a folder you can write to, such as "
                "the desktop, and drop it again.\n"
                "  The drive is full (MUS105-MUS108, MUS110, game.d88.d88info.txt not written): make room on it, or "
                "copy the image to another drive and drop it there.\n");
  EXPECT_NE(
      frame::FailureSummary(image, full, Japanese)
          .find(
              "  ドライブの空きが足りないため、書き出せませんでした (MUS105～MUS108、MUS110、game.d88.d88info.txt)。"),
      std::string::npos);
}

// Two dumps of one set dropped together: the summary of the second says whose
// files of the same names it replaced.
TEST(ExplorerRun, FilesThatReplaceAnEarlierImagesAreSaidToDoSo) {
  d88cut::EarlierImages earlier;
  d88cut::CutTally first = Tally(1, 4);
  first.files = Outcomes(0b1111);
  d88cut::CutTally second = Tally(1, 2);
  second.files = Outcomes(0b0011);
  d88cut::CutTally elsewhere = Tally(1, 4);
  elsewhere.files = first.files;
  EXPECT_EQ(earlier.Replaced("C:\\a\\first.d88", first, Japanese), "");
  EXPECT_EQ(earlier.Replaced("C:\\b\\other.d88", elsewhere, Japanese), "") << "another folder";
  EXPECT_EQ(earlier.Replaced("C:\\a\\second.d88", second, Japanese),
            "  first.d88 から書き出した同じ名前のファイルは、このイメージのものに置き換わりました。\n");
  EXPECT_EQ(earlier.Replaced("C:\\a\\third.d88", second, English),
            "  They replaced the files of the same names that second.d88 gave.\n")
      << "the names are the second's now";
}

// A drop's summary tells the damage: the files written with badly read
// sectors and those not written, by name in ranges, then what may mend them;
// and, when a later dump's damaged files replaced an earlier one's whole
// ones, which.
TEST(ExplorerRun, TheSummaryTellsTheDamageAndTheRemedy) {
  const auto names = [](std::initializer_list<const char*> list) {
    diskset::NameSet set;
    for (const char* name : list) set.set(static_cast<std::size_t>(diskset::IndexOfCut(name)));
    return set;
  };
  d88cut::CutTally hurt = Tally(2, 20);
  hurt.files = Outcomes(names({"PROG", "MUS000", "MUS001", "MUS002", "MUS100", "MUS101", "MUS102", "MUS103", "MUS105",
                               "MUS106", "MUS107", "MUS108", "MUS109", "MUS110", "MUS111", "MUS112", "MUS113"}),
                        names({"MUS000", "MUS001", "MUS002", "MUS100", "MUS101", "MUS105", "MUS300"}),
                        names({"MUS104", "MUS300", "MUS301", "MUS302"}));
  const std::string image = "C:\\game.d88";
  EXPECT_EQ(d88cut::SummaryOf(image, hurt, 0, English),
            "\n" + image +
                "\n  20 files written: C:\\\n"
                "  Written with badly read sectors: MUS000-MUS002, MUS100, MUS101, MUS105\n"
                "  Not written, sectors missing: MUS104, MUS300-MUS302\n");
  EXPECT_EQ(d88cut::MendRemedy(hurt, English),
            "  Another dump may mend them: drop it on d88mend.exe with this image.\n");
  EXPECT_EQ(d88cut::SummaryOf(image, hurt, 0, Japanese),
            "\n" + image +
                "\n  20 個のファイルを書き出しました: C:\\\n"
                "  読み取りエラーを含むファイル: MUS000～MUS002、MUS100、MUS101、MUS105\n"
                "  セクターが欠けて書き出せなかったファイル: MUS104、MUS300～MUS302\n");
  EXPECT_EQ(d88cut::MendRemedy(Tally(1, 4), English), "") << "nothing to mend";

  // Two dumps of one set: the second's damaged MUS001 replaces the first's whole one.
  d88cut::EarlierImages earlier;
  d88cut::CutTally first = Tally(1, 4);
  first.files = Outcomes(names({"PROG", "MUS000", "MUS001", "MUS002"}), names({"MUS000"}));
  d88cut::CutTally second = first;
  second.files = Outcomes(names({"PROG", "MUS000", "MUS001", "MUS002"}), names({"MUS000", "MUS001"}));
  EXPECT_EQ(earlier.Replaced("C:\\a\\first.d88", first, English), "");
  EXPECT_EQ(earlier.Replaced("C:\\a\\second.d88", second, English),
            "  They replaced the files of the same names that first.d88 gave.\n"
            "  Of those, 1 was whole from first.d88 and holds badly read sectors now.\n");

  // The worst a drop can give stays on one screen: at most 12 lines of 80
  // columns (a Japanese character takes two), the wait included.
  d88cut::CutTally worst = Tally(3, 26);
  diskset::NameSet every;
  for (std::size_t k = 0; k < diskset::CutNameCount; k += 2) every.set(k);
  worst.files = Outcomes(every, every, ~every);
  d88cut::EarlierImages before;
  d88cut::CutTally whole = Tally(3, 26);
  whole.files = Outcomes(diskset::NameSet{}.set());
  before.Replaced("C:\\ゲーム\\dump1.d88", whole, Japanese);
  for (const frame::Language language : {English, Japanese}) {
    const std::string text = d88cut::SummaryOf("C:\\ゲーム\\dump2.d88", worst, 0, language) +
                             before.Replaced("C:\\ゲーム\\dump2.d88", worst, language) +
                             d88cut::MendRemedy(worst, language) +
                             frame::Compose(frame::ConsoleVoice(language), frame::Message::PressAKey);
    int lines = 0;
    int column = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
      const auto byte = static_cast<unsigned char>(text[at]);
      if (byte == '\n') {
        ++lines;
        column = 0;
        continue;
      }
      if ((byte & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte
      column += byte < 0x80 ? 1 : 2;
      if (column > 80) {
        ++lines;
        column = byte < 0x80 ? 1 : 2;
      }
    }
    EXPECT_LE(lines, 12) << text;
    // Each list of names stays on its one line.
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
      int width = 0;
      for (std::size_t at = start; at < end; ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if ((byte & 0xC0) != 0x80) width += byte < 0x80 ? 1 : 2;
      }
      if (text.find("MUS", start) < end) {
        EXPECT_LE(width, 80) << text.substr(start, end - start);
      }
    }
  }
}

TEST(ExplorerRun, AFileThatIsNoD88IsNamedWithWhatToDo) {
  d88cut::CutTally tally = Tally(0, 0);
  // A recognised format replaces the "no disk found" text, although the tally is 0 and 0 and the
  // status is 0.
  tally.otherFormat = d88::OtherFormat::Zip;
  EXPECT_EQ(d88cut::SummaryOf("C:\\game.zip", tally, 0, Japanese),
            "\nC:\\game.zip\n  game.zip は D88 イメージではなく、ZIP 書庫です。展開して、中の .d88 "
            "ファイルを使ってください\n");
  tally.otherFormat = d88::OtherFormat::Imd;
  EXPECT_EQ(d88cut::SummaryOf("C:\\game.imd", tally, 0, English),
            "\nC:\\game.imd\n  game.imd is not a D88 image but an ImageDisk image (IMD): convert it to D88 first\n");
}

// The run itself fills in what the summary says of a file that is no D88:
// its format, and the length of one too short to be an image.
TEST(ExplorerRun, ARunOnAFileThatIsNoD88GivesItsSummaryWhatItIs) {
  const d88test::TempDir dir;
  const d88test::CurrentDirectory inDir{dir.path()};
  const std::string zip = std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + "game.d88" + std::string(2000, 'z');
  for (const auto& [name, bytes, summary] : {
           std::tuple{"short.d88", d88test::Bytes(166, 'x'), "short.d88 is too short to be a D88 image (166 bytes)"},
           std::tuple{"game.zip", d88test::Bytes(zip.begin(), zip.end()),
                      "game.zip is not a D88 image: it looks like a ZIP archive, damaged or cut short"},
       }) {
    const std::string image = (dir.path() / name).string();
    d88test::WriteFile(image, bytes);
    std::string program = "d88cut";
    std::string argument = image;
    std::array argv = {program.data(), argument.data(), static_cast<char*>(nullptr)};
    const d88cut::RunOutcome outcome = d88cut::Run(2, argv.data());
    EXPECT_EQ(outcome.status, 0) << name;
    const std::string text = d88cut::SummaryOf(image, outcome.tally, outcome.status, English);
    EXPECT_NE(text.find(summary), std::string::npos) << text;
  }
}

// A list of names longer than its room stops after the last that fits and
// says how many more there are; runs of consecutive names are ranges.
TEST(ExplorerRun, ANameListStopsWhereItsRoomEndsAndCountsTheRest) {
  diskset::NameSet everyOther;  // PROG, MUS001, MUS100, MUS102, ... MUS306: 13 names
  for (std::size_t k = 0; k < diskset::CutNameCount; k += 2) everyOther.set(k);
  diskset::NameSet all;
  all.set();
  const struct {
    diskset::NameSet names;
    frame::Language language;
    std::size_t room;
    std::string list;
  } cases[] = {
      {all, English, 80, "PROG, MUS000-MUS002, MUS100-MUS113, MUS300-MUS307"},
      {all, English, 0, "PROG and 25 more"},  // the first always, whatever the room
      {everyOther, English, 40, "PROG, MUS001, MUS100, MUS102 and 9 more"},
      {everyOther, Japanese, 40, "PROG、MUS001、MUS100、MUS102 ほか 9 個"},
      {all, Japanese, 80, "PROG、MUS000～MUS002、MUS100～MUS113、MUS300～MUS307"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(frame::NameRanges(c.names, c.language, c.room), c.list) << c.room;
  }
}

TEST(ExplorerRun, FolderOfAPath) {
  EXPECT_EQ(frame::FolderOf("C:\\a\\b.d88"), "C:\\a");
  EXPECT_EQ(frame::FolderOf("C:\\b.d88"), "C:\\");
  EXPECT_EQ(frame::FolderOf("\\\\server\\share\\b.d88"), "\\\\server\\share");
  EXPECT_EQ(frame::FolderOf("/home/a/b.d88"), "/home/a");
  // A bare name has no folder, and the empty string says so.
  EXPECT_EQ(frame::FolderOf("b.d88"), "");
}

TEST(ExplorerRun, PathInAFolder) {
  EXPECT_EQ(frame::PathIn("C:\\a", "b.txt"), "C:\\a\\b.txt");
  // A drive's root already ends in its backslash.
  EXPECT_EQ(frame::PathIn(frame::FolderOf("E:\\game.d88"), "game.d88.d88info.txt"), "E:\\game.d88.d88info.txt");
  // An empty folder adds no separator, so FolderOf and PathIn together keep a bare name relative
  // instead of pointing it at the root.
  EXPECT_EQ(frame::PathIn("", "b.txt"), "b.txt");
}

}  // namespace
