// A run from Explorer: when a program takes its console for one of its own,
// and what its summary says for each image.
#include "frame/explorer_run.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "tool/from_explorer.h"

namespace {

using d88os::ConsoleFacts;

d88cut::CutTally Tally(int disksFound, int filesWritten) {
  d88cut::CutTally tally;
  tally.disksFound = disksFound;
  tally.filesWritten = filesWritten;
  return tally;
}

TEST(OwnConsole, OnlyOneProcessWithBothStreamsAndAWindowHasOne) {
  struct Case {
    const char* start;
    ConsoleFacts facts;
    bool own;
  };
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
  EXPECT_EQ(d88cut::SummaryOf(image, Tally(1, 4), 0),
            "\n" + image + "\n  4 個のファイルを書き出しました: C:\\Users\\ユーザー\\ゲーム\n");
  EXPECT_EQ(d88cut::SummaryOf(image, Tally(1, 0), 0),
            "\n" + image + "\n  セットのディスクは見つかりましたが、切り出すファイルはありませんでした。\n");
  EXPECT_EQ(d88cut::SummaryOf(image, Tally(0, 0), 0),
            "\n" + image +
                "\n  このセットのディスクは見つかりませんでした。\n"
                "  イメージの中身は、d88info.exe の上にドロップすると分かります。\n");
  for (const int written : {1, 2}) {
    EXPECT_EQ(d88cut::SummaryOf(image, Tally(1, written), 1),
              "\n" + image + "\n  失敗しました。上のメッセージをご覧ください。\n  書き出せたファイル: " +
                  std::to_string(written) + " 個 (C:\\Users\\ユーザー\\ゲーム)\n");
  }
  EXPECT_EQ(d88cut::SummaryOf(image, Tally(0, 0), 1),
            "\n" + image + "\n  失敗しました。上のメッセージをご覧ください。\n");
}

TEST(ExplorerRun, FolderOfAPath) {
  EXPECT_EQ(frame::FolderOf("C:\\a\\b.d88"), "C:\\a");
  EXPECT_EQ(frame::FolderOf("C:\\b.d88"), "C:\\");
  EXPECT_EQ(frame::FolderOf("\\\\server\\share\\b.d88"), "\\\\server\\share");
  EXPECT_EQ(frame::FolderOf("/home/a/b.d88"), "/home/a");
  EXPECT_EQ(frame::FolderOf("b.d88"), "");
}

TEST(ExplorerRun, PathInAFolder) {
  EXPECT_EQ(frame::PathIn("C:\\a", "b.txt"), "C:\\a\\b.txt");
  // A drive's root already ends in its backslash.
  EXPECT_EQ(frame::PathIn(frame::FolderOf("E:\\game.d88"), "game.d88.d88info.txt"), "E:\\game.d88.d88info.txt");
  EXPECT_EQ(frame::PathIn("", "b.txt"), "b.txt");
}

}  // namespace
