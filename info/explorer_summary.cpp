/*
 * Builds the block of text that closes a run for one image, out of the verdict its report has
 * already reached. Each set of files that holds something gives one line, the damaged ones with
 * their sectors where the console has room, and the paths of the report and the page end the
 * block. The image itself is not read here, so the verdict must be complete before the call.
 */
#include "info/explorer_summary.h"

#include <vector>

#include "frame/explorer_run.h"
#include "frame/name_list.h"
#include "info/info_run.h"

namespace d88info {

namespace {

using frame::Compose;
using frame::Message;

// The damaged files, each with its first badly read sector and how many
// more it has, as many as one line of the console holds after its label;
// where not even one fits so, their names alone.
std::string DamagedLine(const FilesVerdict& verdict, frame::Language language) {
  const frame::Voice voice = frame::ConsoleVoice(language);
  const diskset::NameSet damaged = verdict.outcomes.Damaged();
  frame::ListItems items;
  for (std::size_t k = 0; k < diskset::CutNameCount; ++k) {
    if (!damaged.test(k)) continue;
    const std::vector<std::string>& ids = verdict.sectors[k];
    // Two ids give the first and a count of 1 more; a single id stands alone, and a damaged file
    // without ids keeps an empty text.
    std::string sectors = ids.empty() ? "" : ids.front();
    if (ids.size() > 1) {
      sectors += Compose(voice, Message::SummaryNameMore, {{"count", std::to_string(ids.size() - 1)}});
    }
    items.emplace_back(
        Compose(voice, Message::RFileWithSectors, {{"name", diskset::NameOfCut(k)}, {"sectors", sectors}}), 1);
  }
  const std::size_t room = frame::RoomForNames(Message::SummaryInfoDamaged, voice);
  // Not even the first with its sectors: the names alone, as ranges.
  if (!frame::FirstFits(items, damaged.count(), voice, room)) {
    return frame::NamesLine(Message::SummaryInfoDamaged, damaged, voice);
  }
  // The same room and the same total as in the test above, so the list is composed only once its
  // first item is known to fit.
  return Compose(voice, Message::SummaryInfoDamaged,
                 {{"names", frame::FittedList(items, damaged.count(), voice, room)}});
}

}  // namespace

std::string InfoSummary(const std::string& image, const FilesVerdict& verdict, frame::Language language) {
  const frame::Voice voice = frame::ConsoleVoice(language);
  const diskset::FileOutcomes& outcomes = verdict.outcomes;
  diskset::NameSet hidden;
  // A union: a file lost on several hidden disks is named once.
  for (const HiddenLoss& loss : verdict.Losses()) hidden |= loss.files;
  std::string text = "\n" + image + "\n";
  if (outcomes.Whole().any()) text += frame::NamesLine(Message::SummaryInfoWhole, outcomes.Whole(), language);
  if (outcomes.Damaged().any()) text += DamagedLine(verdict, language);
  if (outcomes.NotWritten().any())
    text += frame::NamesLine(Message::SummaryInfoMissed, outcomes.NotWritten(), language);
  if (hidden.any()) text += frame::NamesLine(Message::SummaryInfoHidden, hidden, language);
  // Hidden files count as something to report too, so this line appears only when no file was
  // written, missed or hidden.
  if (outcomes.Written().none() && outcomes.NotWritten().none() && hidden.none()) {
    frame::ComposeTo(text, voice, Message::SummaryInfoNothing);
  }
  if (outcomes.Hurt()) frame::ComposeTo(text, voice, Message::SummaryMendRemedy);
  const std::string folder = frame::FolderOf(image);
  frame::ComposeTo(text, voice, Message::SummaryReportWritten,
                   {frame::Path("file", frame::PathIn(folder, ReportFileName(image)))});
  frame::ComposeTo(text, voice, Message::SummaryPageWritten,
                   {frame::Path("file", frame::PathIn(folder, PageFileName(image)))});
  return text;
}

}  // namespace d88info
