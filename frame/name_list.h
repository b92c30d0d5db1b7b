// The set's file names as a run's window shows them: in the order of the
// cuts, three or more consecutive names of one plan as a range
// ("PROG, MUS000-MUS002, MUS105"; in Japanese "PROG、MUS000～MUS002、MUS105"),
// and never more than one line of the console holds. d88cut's summary and
// d88info's name the same sets (diskset/file_outcomes.h) with them, and so
// does the summary of a run that could not write its files.
#ifndef D88CUT_FRAME_NAME_LIST_H
#define D88CUT_FRAME_NAME_LIST_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "diskset/file_outcomes.h"
#include "frame/json_writer.h"
#include "frame/messages.h"

namespace frame {

// The columns of a line of the console window.
inline constexpr std::size_t ConsoleColumns = 80;

// Items of a list of names, each with how many names it stands for.
using ListItems = std::vector<std::pair<std::string, std::size_t>>;

// The columns `message`'s line of the console leaves for its {names}.
std::size_t RoomForNames(Message message, const Voice& voice);

// Whether the first of `items`, with how many more of `total` names there
// are after it, fits in `room` columns.
bool FirstFits(const ListItems& items, std::size_t total, const Voice& voice, std::size_t room);

// `items` (of `total` names) as many as `room` columns hold, the first
// always, then how many more names there are.
std::string FittedList(const ListItems& items, std::size_t total, const Voice& voice, std::size_t room);

// `names` as ranges, as many as `room` columns hold, then how many more
// there are.
std::string NameRanges(const diskset::NameSet& names, const Voice& voice, std::size_t room);
std::string NameRanges(const diskset::NameSet& names, Language language, std::size_t room);

// `message` with {names} filled by `names`, as many as fit its line of the
// console; in `voice`, or the console's voice of `language`.
std::string NamesLine(Message message, const diskset::NameSet& names, const Voice& voice);
std::string NamesLine(Message message, const diskset::NameSet& names, Language language);

// `names` as the data documents list them: an array of every name, in
// cutting order.
void WriteNames(JsonWriter& json, const diskset::NameSet& names);

}  // namespace frame

#endif  // D88CUT_FRAME_NAME_LIST_H
