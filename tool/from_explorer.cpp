#include "tool/from_explorer.h"

#include "frame/explorer_run.h"

namespace d88cut {

namespace {

constexpr char DropHint[] =
    "\n"
    "d88cut.exe の上に D88 イメージファイルをドロップしてください (いくつでもかまいません)。\n"
    "切り出したファイルは、イメージと同じフォルダーにできます。\n";

}  // namespace

std::string SummaryOf(const std::string& image, const CutTally& tally, int status) {
  const std::string named = frame::FolderOf(image);
  const std::string folder = named.empty() ? std::string(".") : named;
  if (status != ExitSuccess) {
    std::string text = frame::FailureSummary(image);
    if (tally.filesWritten > 0) {
      text += "  書き出せたファイル: " + std::to_string(tally.filesWritten) + " 個 (" + folder + ")\n";
    }
    return text;
  }
  std::string text = "\n" + image + "\n";
  if (tally.filesWritten > 0) {
    text += "  " + std::to_string(tally.filesWritten) + " 個のファイルを書き出しました: " + folder + "\n";
  } else if (tally.disksFound > 0) {
    text += "  セットのディスクは見つかりましたが、切り出すファイルはありませんでした。\n";
  } else {
    text +=
        "  このセットのディスクは見つかりませんでした。\n"
        "  イメージの中身は、d88info.exe の上にドロップすると分かります。\n";
  }
  return text;
}

int RunFromExplorer(int argc, char** argv) {
  if (argc < 2) {
    Run(argc, argv);  // the usage
    frame::SayAndWait(DropHint);
    return ExitFailure;
  }
  return frame::RunEachDropped(ProgramName, argc, argv, [&](const std::string& image) {
    std::string path = image;  // Run takes main's argv
    char* single[] = {argv[0], path.data(), nullptr};
    const RunOutcome outcome = Run(2, single);
    return frame::DroppedRun{outcome.status, SummaryOf(image, outcome.tally, outcome.status)};
  });
}

}  // namespace d88cut
