/*
 * Turns the per-track marks of a disk into text rows, one per head, with cylinder numbers above
 * and a row of cut marks below where needed. MarkShortTracks changes marks in place from the
 * record counts and the cuts, so it has to run before MapLines for its result to show. MapLines
 * first finds how many cylinders and heads to draw, then splits the cylinders into blocks of
 * nearly equal width.
 */
#include "info/track_map.h"

#include <algorithm>
#include <map>

#include "info/report_printer.h"

namespace d88info {

namespace {

constexpr std::size_t MaxColumns = 76;
constexpr char Indent[] = "              ";                // under the report's field names
// 14 blanks plus 3 characters of label make 17, which leaves 76 - 17 = 59 cylinders a block.
constexpr std::size_t LabelWidth = sizeof Indent - 1 + 3;  // "H0 "
constexpr std::int32_t MostPerBlock = static_cast<std::int32_t>(MaxColumns - LabelWidth);

std::string WithoutTrailingBlanks(std::string line) {
  // For a line of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole line
  // is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace

void MarkShortTracks(TrackMap& map, const std::bitset<d88::TrackCount>& lacking) {
  // The count most tracks hold: the first of the most frequent.
  std::map<std::int64_t, std::int32_t> tracksWith;
  for (const std::int64_t count : map.records) {
    if (count > 0) ++tracksWith[count];
  }
  std::int64_t most = 0;
  std::int32_t mostTracks = 0;
  for (const auto& [count, tracks] : tracksWith) {
    // Counts come in ascending order and only a greater frequency replaces the choice, so a tie
    // keeps the smaller count: with 40 tracks of 8 records and 40 of 9, `most` is 8 and no track
    // is short by count.
    if (tracks > mostTracks) {
      most = count;
      mostTracks = tracks;
    }
  }
  for (std::size_t track = 0; track < map.marks.size(); ++track) {
    char& mark = map.marks[track];
    const bool read = mark != TrackMark::NoEntry && mark != TrackMark::NotRead;
    // A sector lacking for a cut outranks what the track showed before, Marked and Odd included;
    // the count rule below replaces only Sound and Deleted.
    if (lacking[track] && read) {
      mark = TrackMark::Short;
    } else if (!map.cut[track] && (mark == TrackMark::Sound || mark == TrackMark::Deleted) &&
               map.records[track] < most) {
      mark = TrackMark::Short;
    }
  }
}

std::vector<std::string> MapLines(const frame::Voice& voice, const TrackMap& map) {
  std::int32_t lastTrack = -1;
  bool secondHead = false;  // a disk of one side has entries for head 0 only
  for (std::int32_t track = 0; track < d88::TrackCount; ++track) {
    const auto index = static_cast<std::size_t>(track);
    // A track without an entry still widens the map when a cut has bytes in it, or its ^ would
    // have no column.
    if (map.marks[index] == TrackMark::NoEntry && !map.cut[index]) continue;
    lastTrack = track;
    secondHead = secondHead || track % 2 == 1;
  }
  if (lastTrack < 0) return {};
  const std::int32_t heads = secondHead ? 2 : 1;
  const std::int32_t cylinders = lastTrack / 2 + 1;
  // Both divisions round up: 82 cylinders give (82 + 58) / 59 = 2 blocks, then (82 + 1) / 2 = 41
  // columns each, rather than 59 and 23.
  const std::int32_t blocks = (cylinders + MostPerBlock - 1) / MostPerBlock;
  const std::int32_t perBlock = (cylinders + blocks - 1) / blocks;

  // The legend: one line, or, in a language whose words take more room,
  // the lines it holds.
  std::vector<std::string> lines;
  const std::string legend = Compose(voice, frame::Message::RMapLegend);
  // `<=` lets the loop run once for an empty legend too, which gives one empty line.
  for (std::size_t from = 0; from <= legend.size();) {
    const std::size_t end = std::min(legend.find('\n', from), legend.size());
    lines.push_back(legend.substr(from, end - from));
    from = end + 1;
  }
  for (std::int32_t from = 0; from < cylinders; from += perBlock) {
    const std::int32_t to = std::min(cylinders, from + perBlock);
    std::string tens = std::string(Indent) + "   ";
    std::string units = tens;
    for (std::int32_t c = from; c < to; ++c) {
      tens += c % 10 == 0 ? static_cast<char>('0' + c / 10 % 10) : ' ';
      units += static_cast<char>('0' + c % 10);
    }
    lines.push_back(WithoutTrailingBlanks(tens));
    lines.push_back(units);
    for (std::int32_t h = 0; h < heads; ++h) {
      std::string row = std::string(Indent) + "H" + static_cast<char>('0' + h) + " ";
      std::string cut = std::string(Indent) + "   ";
      for (std::int32_t c = from; c < to; ++c) {
        const auto track = static_cast<std::size_t>(2 * c + h);
        const char mark = track < map.marks.size() ? map.marks[track] : TrackMark::NoEntry;
        row += mark == TrackMark::NoEntry ? TrackMark::NotRead : mark;
        cut += track < map.cut.size() && map.cut[track] ? TrackMark::Cut : ' ';
      }
      lines.push_back(row);
      // A row without a cut shrinks to nothing and is left out; a single ^ makes it longer than
      // the label.
      if (const std::string marked = WithoutTrailingBlanks(cut); marked.size() > LabelWidth) lines.push_back(marked);
    }
  }
  return lines;
}

}  // namespace d88info
