/*
 * Sorts the cut names by outcome and composes one line for each group that has a member: whole,
 * damaged, not written, lost on hidden disks. The advice to try another dump comes last, when the
 * outcomes say the files are hurt. The hidden line rests on Losses, which works from the outcomes
 * and the list of hidden disks as they stand at the call, so both must be complete by then.
 */
#include "info/image_verdict.h"

#include "info/report_printer.h"

namespace d88info {

namespace {

using frame::Composed;
using frame::Message;

// Of a list that could be long, the items shown before "... and N more".
constexpr std::size_t Shown = 3;

}  // namespace

// The result points into `hidden`: it holds only while this verdict lives and that vector is not
// changed.
std::vector<HiddenLoss> FilesVerdict::Losses() const {
  std::vector<HiddenLoss> losses;
  for (const UnreachedDisk& disk : hidden) {
    // Callers read disk->kind->name of each loss unchecked, so a disk without a kind must not get
    // through.
    if (disk.kind == nullptr) continue;
    if (const diskset::NameSet lost = outcomes.LostOn(*disk.kind); lost.any()) losses.push_back({&disk, lost});
  }
  return losses;
}

std::vector<std::string> VerdictLines(const frame::Voice& voice, const FilesVerdict& files) {
  std::vector<std::string> lines;
  const diskset::FileOutcomes& outcomes = files.outcomes;
  const diskset::NameSet whole = outcomes.Whole();
  const diskset::NameSet damaged = outcomes.Damaged();
  const diskset::NameSet missed = outcomes.NotWritten();
  if (whole.any()) {
    lines.push_back(Compose(voice, Message::RFilesWhole,
                            {frame::Counted("count", whole.count()), {"names", CutNames(voice, whole)}}));
  }
  if (damaged.any()) {
    // Each file with its badly read sectors, the first few of them.
    std::string items;
    for (std::size_t k = 0; k < diskset::CutNameCount; ++k) {
      if (!damaged.test(k)) continue;
      const std::vector<std::string>& ids = files.sectors[k];
      std::string list;
      // Of five IDs, three are listed and the line after this one adds the count of the other 2.
      for (std::size_t i = 0; i < ids.size() && i < Shown; ++i) list += (i == 0 ? "" : ListSeparator(voice)) + ids[i];
      if (ids.size() > Shown) ComposeTo(list, voice, Message::RListingMore, {{"count", Number(ids.size() - Shown)}});
      items += (items.empty() ? "" : ListSeparator(voice)) +
               Compose(voice, Message::RFileWithSectors, {{"name", diskset::NameOfCut(k)}, Composed("sectors", list)});
    }
    lines.push_back(Compose(voice, Message::RFilesDamaged, {Composed("items", items)}));
  }
  if (missed.any()) lines.push_back(Compose(voice, Message::RFilesMissed, {{"names", CutNames(voice, missed)}}));
  // The files of each hidden disk of the set that no disk d88cut reaches
  // writes, the first few disks of them.
  std::string hidden;
  std::size_t hiddenItems = 0;
  for (const HiddenLoss& loss : files.Losses()) {
    // Counts on past the limit without composing, so that the remainder given below is exact.
    if (++hiddenItems > Shown) continue;
    hidden += (hidden.empty() ? "" : ListSeparator(voice)) + Compose(voice, Message::RHiddenDiskFiles,
                                                                     {{"kind", loss.disk->kind->name},
                                                                      {"offset", Number(loss.disk->offset)},
                                                                      Composed("names", CutNames(voice, loss.files))});
  }
  if (hiddenItems > Shown) ComposeTo(hidden, voice, Message::RListingMore, {{"count", Number(hiddenItems - Shown)}});
  if (!hidden.empty()) lines.push_back(Compose(voice, Message::RFilesOnHiddenDisks, {Composed("items", hidden)}));
  if (outcomes.Hurt()) lines.push_back(Compose(voice, Message::RFilesRemedy));
  return lines;
}

}  // namespace d88info
