#include "frame/name_list.h"

#include <vector>

#include "frame/explorer_run.h"

namespace frame {

std::size_t ColumnsOf(const std::string& text) {
  std::size_t columns = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) columns += byte < 0x80 ? 1 : 2;
  }
  return columns;
}

std::string NameRanges(const diskset::NameSet& names, Language language, std::size_t room) {
  return NameRanges(names, ConsoleVoice(language), room);
}

std::string NameRanges(const diskset::NameSet& names, const Voice& voice, std::size_t room) {
  const auto items = diskset::CutNameItems(names, [&](const std::string& first, const std::string& last) {
    return Compose(voice, Message::NameRange, {{"first", first}, {"last", last}});
  });
  const std::string separator = ListSeparator(voice);
  std::string text;
  std::size_t shown = 0;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const std::string next = (text.empty() ? "" : separator) + items[k].first;
    const std::size_t rest = names.count() - shown - items[k].second;
    const std::string more =
        rest == 0 ? "" : Compose(voice, Message::SummaryNameMore, {{"count", std::to_string(rest)}});
    if (ColumnsOf(text + next + more) > room && !text.empty()) {
      return text + Compose(voice, Message::SummaryNameMore, {{"count", std::to_string(names.count() - shown)}});
    }
    text += next;
    shown += items[k].second;
  }
  return text;
}

std::string NamesLine(Message message, const diskset::NameSet& names, Language language) {
  return NamesLine(message, names, ConsoleVoice(language));
}

std::string NamesLine(Message message, const diskset::NameSet& names, const Voice& voice) {
  const std::size_t label = ColumnsOf(Compose(voice, message, {{"names", ""}})) - 1;  // less its "\n"
  const std::size_t room = ConsoleColumns - 1 > label ? ConsoleColumns - 1 - label : 0;
  return Compose(voice, message, {{"names", NameRanges(names, voice, room)}});
}

}  // namespace frame
