/*
 * Runs d88cut on each image dropped in Explorer and builds the text shown for it. RunFromExplorer
 * gives the shared frame a callback that calls Run once per image, then joins the summary, a note
 * on replaced files and a remedy for damage. All three come from that run's tally, but the note
 * also needs the EarlierImages kept across callbacks, so each image must reach it once, in run
 * order.
 */
#include "tool/from_explorer.h"

#include <iterator>
#include <utility>
#include <vector>

#include "diskset/cut_catalogue.h"
#include "frame/explorer_run.h"
#include "frame/name_list.h"
#include "platform/locale_facts.h"

namespace d88cut {

using frame::Compose;
using frame::ConsoleVoice;
using frame::ListSeparator;
using frame::Message;
using frame::NamesLine;

namespace {

using Names = diskset::NameSet;

// The lines on the files a run wrote damaged or did not write; none when
// all went well.
std::string DamageLines(const CutTally& tally, frame::Language language) {
  const Names damaged = tally.files.Damaged();
  const Names missed = tally.files.NotWritten();
  std::string text;
  if (damaged.any()) text += NamesLine(Message::SummaryDamaged, damaged, language);
  if (missed.any()) text += NamesLine(Message::SummaryMissed, missed, language);
  return text;
}

}  // namespace

std::string SummaryOf(const std::string& image, const CutTally& tally, int status, frame::Language language) {
  const std::string named = frame::FolderOf(image);
  // A bare name has no folder part, so the current folder is shown as ".".
  const frame::Argument folder = frame::Path("folder", named.empty() ? std::string(".") : named);
  const frame::Argument count{"count", std::to_string(tally.filesWritten)};
  if (status != ExitSuccess) {
    std::string text = frame::FailureSummary(image, tally, language);
    if (tally.filesWritten > 0)
      ComposeTo(text, ConsoleVoice(language), Message::SummaryWrittenBeforeFailing, {count, folder});
    return text;
  }
  std::string text = "\n" + image + "\n";
  if (tally.filesWritten > 0) {
    ComposeTo(text, ConsoleVoice(language), Message::SummaryWritten, {count, folder});
    text += DamageLines(tally, language);
  } else if (tally.disksFound > 0 && tally.files.NotWritten().any()) {
    text += DamageLines(tally, language);
  } else if (tally.disksFound > 0) {
    ComposeTo(text, ConsoleVoice(language), Message::SummaryNothingToCut);
  } else if (tally.otherFormat != d88::OtherFormat::None) {
    // Replaces the text begun above, heading included, instead of adding to it.
    return frame::NotAD88Summary(image, tally, language);
  } else {
    ComposeTo(text, ConsoleVoice(language), Message::SummaryNoDiskOfTheSet);
  }
  return text;
}

std::string MendRemedy(const CutTally& tally, frame::Language language) {
  return tally.files.Hurt() && tally.disksFound > 0 ? Compose(ConsoleVoice(language), Message::SummaryMendRemedy) : "";
}

// Each name belongs to the last image in a folder that wrote it. If A wrote files 1 and 2, with 2
// damaged, and B then writes both damaged, A is listed as replaced, but only file 1 counts as
// worse, since 2 was damaged already.
std::string EarlierImages::Replaced(const std::string& image, const CutTally& tally, frame::Language language) {
  const std::string folder = frame::FolderOf(image);
  const Names damaged = tally.files.Damaged();
  const Names names = tally.files.Written();
  const auto separator = ListSeparator(ConsoleVoice(language));
  std::string earlier;
  std::string spoilt;  // the earlier images whose whole files damaged ones replaced
  Names worse;
  for (Written& before : written) {
    if (before.folder != folder || (before.names & names).none()) continue;
    earlier += (earlier.empty() ? "" : separator) + frame::FileNameOf(before.image);
    // Must be worked out before the names are taken from the earlier image below.
    if (const Names lost = before.names & ~before.damaged & damaged; lost.any()) {
      worse |= lost;
      spoilt += (spoilt.empty() ? "" : separator) + frame::FileNameOf(before.image);
    }
    before.names &= ~names;  // those names are this image's now
    before.damaged &= before.names;
  }
  // Added after the loop, so an image is never compared with itself.
  written.push_back({folder, image, names, damaged});
  if (earlier.empty()) return "";
  std::string text =
      Compose(ConsoleVoice(language), Message::SummaryReplacedEarlier, {frame::Path("earlier", earlier)});
  if (worse.any()) {
    ComposeTo(text, ConsoleVoice(language), Message::SummaryReplacedByDamaged,
              {frame::Counted("count", worse.count()), frame::Path("earlier", spoilt)});
  }
  return text;
}

int RunFromExplorer(int argc, char** argv) {
  const frame::Voice voice = frame::ShiftJisVoice(d88os::ReadLocaleFacts());
  if (argc < 2) {
    Run(argc, argv);  // the usage
    frame::SayAndWait(Compose(ConsoleVoice(voice.language), Message::DropOnD88cut), voice.language);
    return ExitFailure;
  }
  EarlierImages earlier;
  return frame::RunEachDropped(ProgramName, voice, argc, argv, [&](const std::string& image) {
    // The argument vector needs writable characters, which the const image name cannot give.
    std::string path = image;  // Run takes main's argv
    char* single[] = {argv[0], path.data(), nullptr};
    const RunOutcome outcome = Run(2, single);
    std::string summary = SummaryOf(image, outcome.tally, outcome.status, voice.language);
    // Called after a failed run too, since files written before the failure may have replaced
    // earlier ones.
    summary += earlier.Replaced(image, outcome.tally, voice.language);
    if (outcome.status == ExitSuccess) summary += MendRemedy(outcome.tally, voice.language);
    return frame::DroppedRun{outcome.status, summary};
  });
}

}  // namespace d88cut
