#include "tool/from_explorer.h"

#include "frame/explorer_run.h"
#include "platform/locale_facts.h"

namespace d88cut {

using frame::Message;
using frame::SummaryText;

std::string SummaryOf(const std::string& image, const CutTally& tally, int status, frame::Language language) {
  const std::string named = frame::FolderOf(image);
  const frame::Argument folder = frame::Path("folder", named.empty() ? std::string(".") : named);
  const frame::Argument count{"count", std::to_string(tally.filesWritten)};
  if (status != ExitSuccess) {
    std::string text = frame::FailureSummary(image, tally, language);
    if (tally.filesWritten > 0) text += SummaryText(language, Message::SummaryWrittenBeforeFailing, {count, folder});
    return text;
  }
  std::string text = "\n" + image + "\n";
  if (tally.filesWritten > 0) {
    text += SummaryText(language, Message::SummaryWritten, {count, folder});
  } else if (tally.disksFound > 0) {
    text += SummaryText(language, Message::SummaryNothingToCut);
  } else if (tally.otherFormat != d88::OtherFormat::None) {
    return frame::NotAD88Summary(image, tally, language);
  } else {
    text += SummaryText(language, Message::SummaryNoDiskOfTheSet);
  }
  return text;
}

std::string EarlierImages::Replaced(const std::string& image, const CutTally& tally, frame::Language language) {
  const std::string folder = frame::FolderOf(image);
  std::string earlier;
  for (Written& before : written) {
    if (before.folder != folder || (before.names & tally.namesWritten).none()) continue;
    earlier += (earlier.empty()                         ? ""
                : language == frame::Language::Japanese ? "、"
                                                        : ", ") +
               frame::FileNameOf(before.image);
    before.names &= ~tally.namesWritten;  // those names are this image's now
  }
  written.push_back({folder, image, tally.namesWritten});
  if (earlier.empty()) return "";
  return SummaryText(language, Message::SummaryReplacedEarlier, {frame::Path("earlier", earlier)});
}

int RunFromExplorer(int argc, char** argv) {
  const frame::Voice voice = frame::ShiftJisVoice(d88os::ReadLocaleFacts());
  if (argc < 2) {
    Run(argc, argv);  // the usage
    frame::SayAndWait(SummaryText(voice.language, Message::DropOnD88cut), voice.language);
    return ExitFailure;
  }
  EarlierImages earlier;
  return frame::RunEachDropped(ProgramName, voice, argc, argv, [&](const std::string& image) {
    std::string path = image;  // Run takes main's argv
    char* single[] = {argv[0], path.data(), nullptr};
    const RunOutcome outcome = Run(2, single);
    std::string summary = SummaryOf(image, outcome.tally, outcome.status, voice.language);
    summary += earlier.Replaced(image, outcome.tally, voice.language);
    return frame::DroppedRun{outcome.status, summary};
  });
}

}  // namespace d88cut
