/*
 * Runs each dropped image in its own folder and gathers what to tell the user at the end.
 * RunEachDropped enters the folder, calls the callback and keeps its status and summary;
 * RunFromExplorer supplies a callback that calls Run and turns the counts into text through
 * SummaryOf. The summaries are held back until the last image is done, then shown together before
 * the wait for a key.
 */
#include "tool/explorer_run.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/console.h"
#include "platform/os_file.h"
#include "platform/text_output.h"

namespace d88cut {

namespace {

constexpr char DropHint[] =
    "\n"
    "d88cut.exe の上に D88 イメージファイルをドロップしてください (いくつでもかまいません)。\n"
    "切り出したファイルは、イメージと同じフォルダーにできます。\n";

constexpr char KeyPrompt[] = "\n何かキーを押すと、このウィンドウを閉じます。\n";

}  // namespace

// Either separator ends the folder, and it is dropped except at a drive's root: "C:\d88\a.d88"
// gives "C:\d88", but "C:\a.d88" gives "C:\".
std::string FolderOf(const std::string& path) {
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

void SayAndWait(const std::string& text) {
  d88os::SayOnConsole(text + KeyPrompt);
  d88os::WaitForKey();
}

std::string FailureSummary(const std::string& image) {
  return "\n" + image + "\n  失敗しました。上のメッセージをご覧ください。\n";
}

std::string SummaryOf(const std::string& image, const RunCounts& counts, int status) {
  const std::string named = FolderOf(image);
  const std::string folder = named.empty() ? std::string(".") : named;
  if (status != ExitSuccess) {
    std::string text = FailureSummary(image);
    // A run can fail after some files are complete, so those are still reported.
    if (counts.filesWritten > 0) {
      text += "  書き出せたファイル: " + std::to_string(counts.filesWritten) + " 個 (" + folder + ")\n";
    }
    return text;
  }
  std::string text = "\n" + image + "\n";
  if (counts.filesWritten > 0) {
    text += "  " + std::to_string(counts.filesWritten) + " 個のファイルを書き出しました: " + folder + "\n";
  } else if (counts.disksFound > 0) {
    text += "  セットのディスクは見つかりましたが、切り出すファイルはありませんでした。\n";
  } else {
    text +=
        "  このセットのディスクは見つかりませんでした。\n"
        "  イメージの中身は、d88info.exe の上にドロップすると分かります。\n";
  }
  return text;
}

int RunEachDropped(const char* program, int argc, char** argv,
                   const std::function<DroppedRun(const std::string& image)>& runOne) {
  int worst = ExitSuccess;
  std::string summary;
  for (int k = 1; k < argc; ++k) {
    const std::string image = argv[k];
    const std::string folder = FolderOf(image);
    std::error_code error;
    // Starts out as failed, so the branch for a folder that cannot be entered sets just the
    // summary.
    DroppedRun run;
    // The folder stays current for the images that follow, so a path relative to the starting
    // folder would no longer resolve after the first change.
    if (!folder.empty() && !d88os::SetCurrentFolder(folder.c_str(), error)) {
      d88os::PrintText(stderr, "%s: cannot go to the folder of %s: %s\n", program,
                       d88os::MessagePath(image.c_str()).c_str(), error.message().c_str());
      run.summary = FailureSummary(image);
    } else {
      run = runOne(image);
    }
    // The summary reaches the console by another route than these streams, so text still buffered
    // here could appear after it.
    std::fflush(stdout);
    std::fflush(stderr);
    worst = std::max(worst, run.status);
    summary += run.summary;
  }
  SayAndWait(summary);
  return worst;
}

int RunFromExplorer(int argc, char** argv) {
  if (argc < 2) {
    Run(argc, argv);  // the usage
    SayAndWait(DropHint);
    return ExitFailure;
  }
  return RunEachDropped("d88cut", argc, argv, [&](const std::string& image) {
    std::string path = image;  // Run takes main's argv
    char* single[] = {argv[0], path.data(), nullptr};
    RunCounts counts;
    const int status = Run(2, single, &counts);
    return DroppedRun{status, SummaryOf(image, counts, status)};
  });
}

}  // namespace d88cut
