#include "platform/line_breaks.h"

#include <vector>

#include "platform/text_encoding.h"

namespace d88os {

namespace {

// What no line begins with: Japanese closing marks, the long vowel mark,
// the range's tilde, small kana, the iteration marks, and ASCII's closers.
constexpr std::u32string_view NoLineStarts =
    U"、。，．・：；？！ー」』）］｝〕〉》】～ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶゝゞヽヾ々)]},.:;?!";
// What no line ends with: opening marks.
constexpr std::u32string_view NoLineEnds = U"「『（［｛〔〈《【([{";
// After these a line may end even before ASCII ("届かず、d88cut は").
constexpr std::u32string_view ClauseEnds = U"、。，．」』）";

struct Character {
  std::size_t at = 0;  // its first byte in the line
  char32_t code = 0;
  std::size_t columns = 1;
};

char32_t CodeOf(std::string_view bytes) {
  const auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[k])); };
  switch (bytes.size()) {
    case 1:
      return byte(0);
    case 2:
      return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
      return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
  }
}

// The characters of a UTF-8 line; none when it is not UTF-8.
std::vector<Character> CharactersOf(std::string_view line) {
  std::vector<Character> characters;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t size = Utf8CharacterLength(line.substr(at));
    if (size == 0) return {};
    const char32_t code = CodeOf(line.substr(at, size));
    characters.push_back({at, code, code < 0x80 ? 1u : 2u});
    at += size;
  }
  return characters;
}

bool In(std::u32string_view set, char32_t code) { return set.find(code) != std::u32string_view::npos; }

// Whether a line may end between `before` and `after`, neither a space.
bool MayBreakBetween(char32_t before, char32_t after) {
  if (In(NoLineStarts, after) || In(NoLineEnds, before)) return false;
  if (before >= 0x80 && after >= 0x80) return true;
  return In(ClauseEnds, before);
}

// The columns the rest of a broken line is indented by, and the first
// character a break may come before: under a labelled column's text when
// the line has one ("  ファイル    PROG ..."), else two in from the line's
// own indent.
struct Hang {
  std::size_t columns = 0;
  std::size_t firstBreak = 0;
};

Hang HangOf(const std::vector<Character>& characters, std::size_t width) {
  std::size_t k = 0;
  std::size_t columns = 0;
  while (k < characters.size() && characters[k].code == U' ') columns += characters[k++].columns;
  const Hang plain{columns + 2, k + 1};
  // The label: words with single spaces between them, then two or more.
  for (std::size_t spaces = 0; k < characters.size(); ++k) {
    if (characters[k].code != U' ' && spaces >= 2) break;
    spaces = characters[k].code == U' ' ? spaces + 1 : 0;
    columns += characters[k].columns;
  }
  if (k < characters.size() && columns <= width / 2) return {columns, k + 1};
  return plain.columns <= width / 2 ? plain : Hang{2, plain.firstBreak};
}

// How many columns of a line a better place to break may leave unused.
constexpr std::size_t BetterPlaceColumns = 10;

std::string BrokenLine(std::string_view line, std::size_t width) {
  if (line.size() <= width || ColumnsOf(line) <= width) return std::string(line);
  const std::vector<Character> characters = CharactersOf(line);
  if (characters.empty()) return std::string(line);
  const Hang hang = HangOf(characters, width);
  const auto mayBreakBefore = [&](std::size_t k) {
    const char32_t code = characters[k].code;
    const char32_t before = characters[k - 1].code;
    if (code == U' ') return false;
    if (before != U' ') return MayBreakBetween(before, code);
    // A number keeps its counter: "ディスク 2 枚", "72 セクター".
    const char32_t word = k >= 2 ? characters[k - 2].code : U' ';
    return !(word >= U'0' && word <= U'9' && code >= 0x80);
  };
  const auto bytesOf = [&](std::size_t from, std::size_t to) {
    const std::size_t end = to < characters.size() ? characters[to].at : line.size();
    return line.substr(characters[from].at, end - characters[from].at);
  };
  std::string out;
  std::size_t start = 0;
  std::size_t indent = 0;
  std::size_t firstBreak = hang.firstBreak;
  for (;;) {
    std::size_t columns = indent;
    std::size_t solid = indent;  // to the last character that is not a space
    std::size_t last = start;    // ... which ends here
    // Where the line may end: the last place that fits (or, where none
    // does, the first), and two better places if they leave little of the
    // line unused: after two spaces or more, between items set apart so
    // ("s レコード不足  - 読み込みなし"), and before a word or number of ASCII
    // ("ディスク" / "2 枚"), not inside a Japanese word.
    struct Place {
      std::size_t brk = 0;    // the character the next line begins with
      std::size_t end = 0;    // where this line ends, less its spaces
      std::size_t solid = 0;  // and its columns
    };
    Place any;
    Place gap;
    Place word;
    std::size_t k = start;
    for (; k < characters.size(); ++k) {
      if (k > start && k >= firstBreak && mayBreakBefore(k)) {
        any = {k, last, solid};
        if (solid <= width && k >= 2 && characters[k - 1].code == U' ') {
          if (characters[k - 2].code == U' ') gap = any;
          if (characters[k].code < 0x80) word = any;
        }
        if (solid > width) break;
      }
      columns += characters[k].columns;
      if (characters[k].code != U' ') {
        solid = columns;
        last = k + 1;
      }
      if (solid > width && any.brk != 0) break;
    }
    if (k == characters.size() && (solid <= width || any.brk == 0)) {
      out += bytesOf(start, characters.size());
      return out;
    }
    Place chosen = any;
    for (const Place& better : {gap, word}) {
      if (better.brk != 0 && any.solid - better.solid <= BetterPlaceColumns) {
        chosen = better;
        break;
      }
    }
    const std::size_t brk = chosen.brk;
    const std::size_t end = chosen.end;
    out += bytesOf(start, end);
    out += '\n';
    out.append(hang.columns, ' ');
    start = brk;
    indent = hang.columns;
    firstBreak = 0;
  }
}

}  // namespace

std::size_t ColumnsOf(std::string_view text) {
  std::size_t columns = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // A character's first byte: one column for ASCII, two beyond.
    if (byte < 0x80) {
      ++columns;
    } else if ((byte & 0xC0) != 0x80) {
      columns += 2;
    }
  }
  return columns;
}

std::string BrokenLines(std::string_view lines, std::size_t columns) {
  if (columns < NarrowestBrokenWidth) return std::string(lines);
  std::string out;
  for (std::size_t from = 0; from < lines.size();) {
    const std::size_t newline = lines.find('\n', from);
    const std::size_t end = newline == std::string_view::npos ? lines.size() : newline;
    out += BrokenLine(lines.substr(from, end - from), columns);
    if (newline != std::string_view::npos) out += '\n';
    from = end + 1;
  }
  return out;
}

}  // namespace d88os
