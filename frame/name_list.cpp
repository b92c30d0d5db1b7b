/*
 * Turns a set of cut names into text that fits one console line, or into a JSON array without that
 * limit. NamesLine measures what the message's own words leave free, NameRanges words the runs of
 * names in the voice, and FittedList joins them until the room is used up. The overloads taking a
 * language pass the console's voice on.
 */
#include "frame/name_list.h"

#include <vector>

#include "frame/explorer_run.h"
#include "platform/line_breaks.h"

namespace frame {

std::string NameRanges(const diskset::NameSet& names, Language language, std::size_t room) {
  return NameRanges(names, ConsoleVoice(language), room);
}

namespace {

std::string More(std::size_t count, const Voice& voice) {
  return count == 0 ? "" : Compose(voice, Message::SummaryNameMore, {{"count", std::to_string(count)}});
}

}  // namespace

// The message is composed with no names to measure its fixed words, so it must end in a line
// break. One column of the 80 stays free: fixed words of 20 columns leave 59. Words that fill the
// line give 0, as the unsigned subtraction would wrap.
std::size_t RoomForNames(Message message, const Voice& voice) {
  const std::size_t label = d88os::ColumnsOf(Compose(voice, message, {{"names", ""}})) - 1;  // less its "\n"
  return ConsoleColumns - 1 > label ? ConsoleColumns - 1 - label : 0;
}

bool FirstFits(const ListItems& items, std::size_t total, const Voice& voice, std::size_t room) {
  return !items.empty() && d88os::ColumnsOf(items.front().first + More(total - items.front().second, voice)) <= room;
}

std::string FittedList(const ListItems& items, std::size_t total, const Voice& voice, std::size_t room) {
  const std::string separator = ListSeparator(voice);
  std::string text;
  std::size_t shown = 0;
  for (const auto& [item, count] : items) {
    const std::string next = (text.empty() ? "" : separator) + item;
    // An item is taken only if the count of names left after it fits too, so a later stop still
    // has room for that count. The first item skips this test and may overrun. With 10 names and
    // items of 3, 1 and 6, stopping before the third reports 6 more.
    if (d88os::ColumnsOf(text + next + More(total - shown - count, voice)) > room && !text.empty()) {
      return text + More(total - shown, voice);
    }
    text += next;
    shown += count;
  }
  return text;
}

std::string NameRanges(const diskset::NameSet& names, const Voice& voice, std::size_t room) {
  const ListItems items = diskset::CutNameItems(names, [&](const std::string& first, const std::string& last) {
    return Compose(voice, Message::NameRange, {{"first", first}, {"last", last}});
  });
  return FittedList(items, names.count(), voice, room);
}

std::string NamesLine(Message message, const diskset::NameSet& names, Language language) {
  return NamesLine(message, names, ConsoleVoice(language));
}

std::string NamesLine(Message message, const diskset::NameSet& names, const Voice& voice) {
  return Compose(voice, message, {{"names", NameRanges(names, voice, RoomForNames(message, voice))}});
}

// An empty set still writes an array, with nothing in it.
void WriteNames(JsonWriter& json, const diskset::NameSet& names) {
  json.BeginArray();
  for (std::size_t k = 0; k < diskset::CutNameCount; ++k) {
    if (names.test(k)) json.String(diskset::NameOfCut(k));
  }
  json.EndArray();
}

}  // namespace frame
