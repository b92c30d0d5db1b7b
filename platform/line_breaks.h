// Long lines broken for a terminal or a console window of known width, where
// Japanese and English line breaking allow: a terminal breaks a line at its
// last column whatever stands there ("CRC エ" / "ラー"), in the middle of a
// word or before a "。".
//
// A line is broken at a space (the spaces go; never between a number and
// the Japanese word it counts, "2 枚"), or between two Japanese
// characters, or after a Japanese comma or full stop, but never before a
// character a Japanese line does not begin with (、。」）ー～ and the small
// kana, and ASCII's closing marks) nor after one it does not end with
// (「（). A run of ASCII without a space is never broken: a path, a number,
// a sector ID stay whole, even wider than the line. The rest of a broken
// line goes on below, indented: under the text of a labelled column
// ("  ファイル    ..."), else two columns in from where the line began.
#ifndef D88CUT_PLATFORM_LINE_BREAKS_H
#define D88CUT_PLATFORM_LINE_BREAKS_H

#include <cstddef>
#include <string>
#include <string_view>

namespace d88os {

// The columns UTF-8 `text` takes on a Japanese user's terminal or console:
// one for each ASCII character, two for every other, as a double-byte
// character of CP932 takes two.
std::size_t ColumnsOf(std::string_view text);

// Below this width no line is broken: there is no room to indent.
inline constexpr std::size_t NarrowestBrokenWidth = 24;

// UTF-8 `lines` ("\n" ends, the last one's optional) with each line wider
// than `columns` broken as above, so that each line it makes is no wider
// unless it holds a run that cannot be broken. A line that is not UTF-8,
// and every line where `columns` is below NarrowestBrokenWidth, stays whole.
std::string BrokenLines(std::string_view lines, std::size_t columns);

}  // namespace d88os

#endif  // D88CUT_PLATFORM_LINE_BREAKS_H
