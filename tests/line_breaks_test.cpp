// Long lines broken for a terminal of known width: where Japanese and
// English allow, indented, every character kept; and every message of the
// catalogue, in both languages, fits a narrow terminal so broken.
#include "platform/line_breaks.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "frame/catalogue.h"

namespace {

struct Case {
  const char* what;
  std::size_t columns;
  std::string line;
  std::string broken;
};

TEST(LineBreaks, BreakWhereTheWordsAllowAndIndentTheRest) {
  const std::vector<Case> cases = {
      {"a line that fits stays as it is", 40, "d88cut: MUS001: 読み取りエラー", "d88cut: MUS001: 読み取りエラー"},
      {"English at its last space that fits", 30, "d88cut: cannot write MUS001: No space left on device",
       "d88cut: cannot write MUS001:\n  No space left on device"},
      {"Japanese between two of its characters", 30, "d88cut: 修復したイメージのディスクが多すぎます",
       "d88cut: 修復したイメージのディ\n  スクが多すぎます"},
      // 「、」 would begin the second line at 30: the break comes before the
      // character ahead of it.
      {"never before a comma", 30, "d88cut: ダンプの中身がバイト単、何も", "d88cut: ダンプの中身がバイト\n  単、何も"},
      {"never before a full stop, a closing mark, a long vowel mark", 24, "ab: あいうえおかきくけ。」ーさしす",
       "ab: あいうえおかきく\n  け。」ーさしす"},
      {"never after an opening mark", 24, "abcd: あいうえおかきく「けこさし", "abcd: あいうえおかきく\n  「けこさし"},
      {"after a Japanese comma even before ASCII", 32, "d88cut: ディスクの並びは届かず、d88cut は読み飛ばします",
       "d88cut: ディスクの並びは届かず、\n  d88cut は読み飛ばします"},
      {"a labelled column's rest under its text", 44,
       "  ファイル    読み取りエラーを含む: MUS001 (3/1/5/1)、MUS002 (3/1/6/1)",
       "  ファイル    読み取りエラーを含む: MUS001\n              (3/1/5/1)、MUS002 (3/1/6/1)"},
      {"an indented line's rest two further in", 48,
       "              3/1/5/1 (位置 36048): データの CRC エラー (ステータス 0xB0)",
       "              3/1/5/1 (位置 36048): データの\n                CRC エラー (ステータス 0xB0)"},
      {"items set apart by two spaces break between them, not inside one", 62,
       "  マップ      . 正常  x 読み取りエラー  d 削除データ  s レコード不足",
       "  マップ      . 正常  x 読み取りエラー  d 削除データ\n              s レコード不足"},
      {"a run of ASCII is never broken, even wider than the line", 24,
       "d88cut: /home/someone/games/dumps/game.d88: ない", "d88cut:\n  /home/someone/games/dumps/game.d88:\n  ない"},
      {"a number keeps its counter, and begins the line rather than a word is cut", 46,
       "書き出しました: Z:\\games\\game.d88: ディスク 2 枚", "書き出しました: Z:\\games\\game.d88: ディスク\n  2 枚"},
      {"a number keeps its counter, whatever room it leaves", 36, "書き出しました 12345678901234567890 枚",
       "書き出しました\n  12345678901234567890 枚"},
      {"the spaces at a break go", 24, "aaaa bbbb cccc dddd eeee    ffff gggg",
       "aaaa bbbb cccc dddd eeee\n  ffff gggg"},
      {"each line of several on its own", 24, "short\nthis line is wider than twenty-four\n",
       "short\nthis line is wider than\n  twenty-four\n"},
      {"too narrow to break: whole", 20, "aaaa bbbb cccc dddd eeee ffff", "aaaa bbbb cccc dddd eeee ffff"},
      {"not UTF-8: whole", 24, "aaaa bbbb cccc dddd \x83Q\x81[\x83\x80 eeee ffff",
       "aaaa bbbb cccc dddd \x83Q\x81[\x83\x80 eeee ffff"},
  };
  for (const Case& c : cases) EXPECT_EQ(d88os::BrokenLines(c.line, c.columns), c.broken) << c.what;
}

// The characters a line neither begins nor ends with.
bool BeginsBadly(std::string_view line) {
  for (const std::string_view mark : {"、", "。", "」", "）", "ー", "～", "っ", "ャ", ")", ","}) {
    if (line.starts_with(mark)) return true;
  }
  return false;
}
bool EndsBadly(std::string_view line) {
  for (const std::string_view mark : {"「", "（", "("}) {
    if (line.ends_with(mark)) return true;
  }
  return false;
}

std::string WithoutSpaces(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ' && c != '\n') out += c;
  }
  return out;
}

// Every form of every message, its placeholders filled with values of a
// report's widths, broken for terminals from the narrowest up: every line
// fits, none begins or ends where Japanese forbids, no character is lost or
// added but the spaces at the breaks and the indents.
TEST(LineBreaks, EveryMessageFitsANarrowTerminal) {
  const std::regex placeholder(R"(\{[a-z_]+\})");
  for (const auto catalogue : {frame::EnglishCatalogue(), frame::JapaneseCatalogue()}) {
    for (const frame::Wording& wording : catalogue) {
      for (const char* form : wording.forms) {
        if (form == nullptr) break;
        const std::string text = std::regex_replace(form, placeholder, "392368");
        for (const std::size_t columns :
             {d88os::NarrowestBrokenWidth, std::size_t{33}, std::size_t{59}, std::size_t{79}}) {
          const std::string broken = d88os::BrokenLines(text, columns);
          EXPECT_EQ(WithoutSpaces(broken), WithoutSpaces(text)) << text;
          std::size_t from = 0;
          for (bool first = true; from <= broken.size(); first = false) {
            const std::size_t end = std::min(broken.find('\n', from), broken.size());
            const std::string_view line = std::string_view(broken).substr(from, end - from);
            const std::size_t words = line.find_first_not_of(' ');
            // Only a run of ASCII without a space may be wider.
            const std::string_view run = line.substr(std::min(words, line.size()));
            if (run.find(' ') != std::string_view::npos || d88os::ColumnsOf(run) != run.size()) {
              EXPECT_LE(d88os::ColumnsOf(line), columns) << columns << ": " << line;
            }
            if (!first && words != std::string_view::npos) {
              EXPECT_FALSE(BeginsBadly(line.substr(words))) << line;
            }
            EXPECT_FALSE(EndsBadly(line) && end < broken.size() && broken[end + 1] == ' ') << line;
            from = end + 1;
          }
        }
      }
    }
  }
}

}  // namespace
