/*
 * Runs a program once for each dropped image and gathers what the user should do about the
 * failures. RunEachDropped enters each image's folder, calls the run it was given, and joins the
 * summaries, which SayAndWait shows together after the last run. FailureSummary turns the failures
 * in a run's tally into remedy lines, and the path helpers split and join the names these steps
 * use.
 */
#include "frame/explorer_run.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <system_error>

#include "frame/diagnostic.h"
#include "frame/name_list.h"
#include "platform/console.h"
#include "platform/line_breaks.h"
#include "platform/os_file.h"
#include "platform/text_output.h"

namespace frame {

std::string FolderOf(const std::string& path) {
  // Both separators count, and the last one decides: "E:\a.d88" gives "E:\" by the root case,
  // "E:\x\a.d88" gives "E:\x".
  const std::size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return "";
  // A drive's root keeps its backslash: "C:" alone is a drive's current folder.
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);
  return path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PathIn(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  // A root such as "E:\" already ends in a separator, so only a folder like "E:\x" gets one added.
  return last == '\\' || last == '/' ? folder + name : folder + "\\" + name;
}

Voice ConsoleVoice(Language language) { return Voice{language, nullptr, true}; }

std::string NotAD88Summary(const std::string& image, const RunTally& tally, Language language) {
  return "\n" + image + "\n  " +
         NotAD88(Voice{language, nullptr, true}, tally.otherFormat, Path("image", FileNameOf(image)), tally.imageLength,
                 tally.otherFormatDamaged) +
         "\n";
}

void SayAndWait(const std::string& text, Language language) {
  // Broken as the run's own lines are, should the window be narrow.
  const std::size_t columns = d88os::TerminalColumns(stdout);
  // The prompt is joined to the text before breaking, so both wrap by the same width: 80 columns
  // break at 79, and a width of 0 or 1 passes 0.
  d88os::SayOnConsole(
      d88os::BrokenLines(text + Compose(ConsoleVoice(language), Message::PressAKey), columns > 1 ? columns - 1 : 0));
  d88os::WaitForKey();
}

std::string FailureSummary(const std::string& image, const RunTally& tally, Language language) {
  std::string text = "\n" + image + "\n" + Compose(ConsoleVoice(language), Message::SummaryFailed);
  // One line for each kind, in this order, with the files it concerns.
  constexpr std::array<std::pair<FailureKind, Message>, 5> Remedies = {{
      {FailureKind::FolderDropped, Message::RemedyFolderDropped},
      {FailureKind::ImageUnreadable, Message::RemedyCannotRead},
      {FailureKind::OpenElsewhere, Message::RemedyOpenElsewhere},
      {FailureKind::FolderNotWritable, Message::RemedyFolderNotWritable},
      {FailureKind::DriveFull, Message::RemedyDriveFull},
  }};
  // The files of a list, the set's as ranges, within about half a line.
  constexpr std::size_t Room = ConsoleColumns / 2;
  const std::string separator = ListSeparator(ConsoleVoice(language));
  // Failures are regrouped by kind, so the lines follow the table's order and not the order in
  // which the failures happened. A kind with no failures adds no line.
  for (const auto& [kind, remedy] : Remedies) {
    diskset::NameSet ofTheSet;
    std::vector<std::string> others;
    for (const Failure& failure : tally.failures) {
      if (failure.kind != kind) continue;
      const std::string name = FileNameOf(failure.name);
      // A cut of the set becomes a bit, so a repeated name collapses by itself and the names can
      // be written as ranges; other names need the search below to stay unique.
      if (const int index = diskset::IndexOfCut(name); index >= 0) {
        ofTheSet.set(static_cast<std::size_t>(index));
      } else if (std::find(others.begin(), others.end(), name) == others.end()) {
        others.push_back(name);
      }
    }
    if (ofTheSet.none() && others.empty()) continue;
    std::string files = ofTheSet.any() ? NameRanges(ofTheSet, language, Room) : "";
    // Other names follow the ranges in the order they were first met; the separator is left out
    // only before the first entry.
    for (const std::string& name : others) files += (files.empty() ? "" : separator) + name;
    ComposeTo(text, ConsoleVoice(language), remedy, {Path("files", files)});
  }
  return text;
}

int RunEachDropped(const char* program, const Voice& voice, int argc, char** argv,
                   const std::function<DroppedRun(const std::string& image)>& runOne) {
  // The window shows each line as it is made: a slow stick or a network
  // folder would leave it blank for seconds.
  d88os::WriteLineByLine(true);
  // Starts at success, so a command line without images returns ExitSuccess after the prompt
  // alone.
  int worst = ExitSuccess;
  std::string summary;
  for (int k = 1; k < argc; ++k) {
    const std::string image = argv[k];
    const std::string folder = FolderOf(image);
    std::error_code error;
    DroppedRun run;
    // The current folder changes from image to image, so a relative path would be resolved against
    // the folder of an earlier one.
    if (!folder.empty() && !d88os::SetCurrentFolder(folder.c_str(), error)) {
      const RunFrame frame{program, argv[k], {}, stdout, stderr, &d88os::SystemOutputFiles(), voice};
      Say(frame, Message::CannotGoToFolder, {Path("image", image), Reason("reason", error, voice.language)});
      RunTally tally;
      // Only the summary needs filling here: run.status keeps its default, ExitFailure, which then
      // counts towards the worst status.
      tally.failures.push_back({FailureKind::ImageUnreadable, image});
      run.summary = FailureSummary(image, tally, voice.language);
    } else {
      run = runOne(image);
    }
    // Flushed before the next image starts, so that one run's lines do not appear among those of
    // the next.
    std::fflush(stdout);
    std::fflush(stderr);
    worst = std::max(worst, run.status);
    summary += run.summary;
  }
  SayAndWait(summary, voice.language);
  return worst;
}

}  // namespace frame
