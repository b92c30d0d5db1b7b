#include "info/info_run.h"

#include <array>
#include <cstring>
#include <span>

#include "d88/d88_image.h"
#include "frame/diagnostic.h"
#include "frame/explorer_run.h"
#include "frame/output_file.h"
#include "info/disk_report.h"
#include "platform/file_source.h"
#include "platform/text_output.h"

namespace d88info {

namespace {

using frame::ExitFailure;
using frame::ExitSuccess;

constexpr char Usage[] =
    "Usage: d88info IMAGE\n"
    "       d88info --help | --version\n"
    "Shows every disk of a D88 image: its offset, size, name and media type, whether\n"
    "d88cut recognises it (and why not), the files d88cut would cut from it and\n"
    "whether their runs can be read, and the sector IDs of every track, with\n"
    "what the dump says of its sectors and where the image's structure is odd.\n";

constexpr char DropHint[] =
    "\n"
    "d88info.exe の上に D88 イメージファイルをドロップしてください (いくつでもかまいません)。\n"
    "中身のレポートを画面に出し、イメージと同じフォルダーにテキストファイルとしても書き出します。\n";

// Reports the image at `path` on standard output; with `reportFile`, also
// into that file in the current folder. The exit status.
int ReportOne(const char* path, const char* reportFile) {
  d88::FileSource file;
  d88::D88Image image;
  std::error_code openError;
  const std::string name = d88os::MessagePath(path);
  if (!d88::OpenImageFile(image, file, path, openError)) {
    d88os::PrintText(stderr, "%s: cannot open %s: %s\n", ProgramName, name.c_str(), openError.message().c_str());
    return ExitFailure;
  }
  const std::uint64_t length = file.Size().value_or(0);
  std::string text;
  const frame::RunFrame run{ProgramName, name.c_str(), frame::GuardOf(file, path), stdout, stderr};
  int status = Report(image, name.c_str(), length, stdout, stderr, reportFile != nullptr ? &text : nullptr);
  if (frame::SayIfImageChanged(run)) status = ExitFailure;
  if (reportFile != nullptr) {
    frame::RunTally tally;
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!frame::WriteOutput(run, tally, reportFile, bytes) || !frame::FinishOutputs(run, tally)) status = ExitFailure;
  }
  return status;
}

}  // namespace

std::string ReportFileName(const std::string& image) { return frame::FileNameOf(image) + ".d88info.txt"; }

int RunInfo(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    d88os::WriteText(stdout, Usage);
    return ExitSuccess;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    d88os::PrintText(stdout, "%s %s\n", ProgramName, D88CUT_VERSION);
    return ExitSuccess;
  }
  if (argc != 2) {
    d88os::WriteText(stderr, Usage);
    return ExitFailure;
  }
  return ReportOne(argv[1], nullptr);
}

int RunInfoFromExplorer(int argc, char** argv) {
  if (argc < 2) {
    d88os::WriteText(stderr, Usage);
    frame::SayAndWait(DropHint);
    return ExitFailure;
  }
  return frame::RunEachDropped(ProgramName, argc, argv, [](const std::string& image) {
    const std::string reportFile = ReportFileName(image);
    const int status = ReportOne(image.c_str(), reportFile.c_str());
    if (status != ExitSuccess) return frame::DroppedRun{status, frame::FailureSummary(image)};
    const std::string folder = frame::FolderOf(image);
    return frame::DroppedRun{
        status, "\n" + image + "\n  レポートを書き出しました: " + frame::PathIn(folder, reportFile) + "\n"};
  });
}

}  // namespace d88info
