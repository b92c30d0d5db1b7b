#include "info/info_run.h"

#include <array>
#include <cstring>
#include <span>

#include "d88/d88_image.h"
#include "d88/other_formats.h"
#include "diskset/recognition.h"
#include "frame/diagnostic.h"
#include "frame/explorer_run.h"
#include "frame/language.h"
#include "frame/messages.h"
#include "frame/output_file.h"
#include "info/disk_report.h"
#include "info/explorer_summary.h"
#include "info/report_forms.h"
#include "platform/file_source.h"
#include "platform/locale_facts.h"
#include "platform/text_output.h"

namespace d88info {

namespace {

using frame::ExitFailure;
using frame::ExitSuccess;

// How d88info speaks: the user's language, the terminal's character set.
const frame::Voice& TheVoice() {
  static const frame::Voice voice = frame::TerminalVoice(d88os::ReadLocaleFacts());
  return voice;
}

// Reports the image at `path` on standard output in `form`; with `beside`
// (from Explorer), also as text and as a page into files in the current
// folder (ReportFileName, PageFileName), `beside` keeping what they hold.
// The exit status, and what failed.
int ReportOne(const char* path, Form form, ReportFiles* beside, frame::RunTally& tally) {
  d88::FileSource file;
  // The report walks the whole image in small steps and comes back to each
  // disk's first track: read in blocks of 64 KiB, a megabyte of them held.
  d88::BlockedSource blocks(file, std::size_t{64} << 10, 16);
  d88::D88Image image;
  std::error_code openError;
  if (!d88::OpenImageFile(image, file, blocks, path, openError)) {
    const frame::RunFrame refused{ProgramName, path, {}, stdout, stderr, &d88os::SystemOutputFiles(), TheVoice()};
    frame::Say(refused, frame::Message::CannotOpenImage,
               {frame::Path("image", path), frame::Reason("reason", openError, TheVoice().language)});
    tally.failures.push_back({frame::FailureKindOf(openError, true), path});
    return ExitFailure;
  }
  const std::uint64_t length = file.OpenedSize();
  const frame::RunFrame run{ProgramName, path, frame::GuardOf(file, path), stdout, stderr, &d88os::SystemOutputFiles(),
                            TheVoice()};
  // A file that is no D88 image gets a report of one line: what it is, and
  // what to do. No report file is left beside it. One whose format's
  // structure holds while d88cut's walk still recognises a disk of the set
  // in it (an archive that stores an image as it is) gets both: the format
  // first. A D88 reading of compressed bytes finds tracks often enough; a
  // disk of the set, never.
  tally.otherFormat = d88::OtherFormatOf(image, length, &tally.otherFormatDamaged);
  tally.imageLength = length;
  const bool walk = tally.otherFormat == d88::OtherFormat::None || diskset::RecognisesADisk(image);
  if (form == Form::Text && tally.otherFormat != d88::OtherFormat::None) {
    d88os::WriteText(stdout, frame::NotAD88(TheVoice(), tally.otherFormat, frame::Path("image", path), length,
                                            tally.otherFormatDamaged) +
                                 "\n");
    if (!walk) return frame::FinishStandardOutput(run) ? ExitSuccess : ExitFailure;
  }
  int status = Report(image, run, length, {form, tally.otherFormat, tally.otherFormatDamaged, walk, beside, &blocks});
  if (image.IoError()) tally.failures.push_back({frame::FailureKind::ImageUnreadable, path});
  if (frame::SayIfImageChanged(run)) status = ExitFailure;
  // A run that failed replaces no older report: what it read may not be the image.
  if (beside != nullptr && status == ExitSuccess) {
    const auto bytes = [](const std::string& content) {
      return std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    };
    // The report and the page are one result: neither replaces an older
    // file unless both are written.
    const std::string report = ReportFileName(path);
    const std::string page = PageFileName(path);
    const std::array outputs = {frame::WholeOutput{report.c_str(), bytes(beside->text)},
                                frame::WholeOutput{page.c_str(), bytes(beside->page)}};
    const bool written = frame::WriteOutputsTogether(run, tally, outputs);
    if (!frame::FinishOutputs(run, tally) || !written) {
      status = ExitFailure;
    }
  }
  return status;
}

void SayUsage(std::FILE* stream) { d88os::WriteText(stream, frame::Compose(TheVoice(), frame::Message::InfoUsage)); }

}  // namespace

std::string ReportFileName(const std::string& image) { return frame::FileNameOf(image) + ".d88info.txt"; }
std::string PageFileName(const std::string& image) { return frame::FileNameOf(image) + ".d88info.html"; }

int RunInfo(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    SayUsage(stdout);
    return ExitSuccess;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    d88os::PrintText(stdout, "%s %s\n", ProgramName, D88CUT_VERSION);
    return ExitSuccess;
  }
  int k = 1;
  Form form = Form::Text;
  if (k < argc && std::strcmp(argv[k], "--json") == 0) {
    form = Form::Json;
    ++k;
  } else if (k < argc && std::strcmp(argv[k], "--html") == 0) {
    form = Form::Page;
    ++k;
  }
  // "--" ends the options: d88info -- -x reads the file named -x.
  if (k < argc && std::strcmp(argv[k], "--") == 0) {
    ++k;
  } else if (k < argc && argv[k][0] == '-' && argv[k][1] != '\0') {
    const frame::RunFrame plain{ProgramName, "", {}, stdout, stderr, &d88os::SystemOutputFiles(), TheVoice()};
    frame::Say(plain, frame::Message::UnknownOption, {{"option", argv[k]}});
    SayUsage(stderr);
    return ExitFailure;
  }
  if (argc - k != 1) {
    SayUsage(stderr);
    return ExitFailure;
  }
  frame::RunTally tally;
  return ReportOne(argv[k], form, nullptr, tally);
}

int RunInfoFromExplorer(int argc, char** argv) {
  const frame::Language language = TheVoice().language;
  if (argc < 2) {
    SayUsage(stderr);
    frame::SayAndWait(frame::Compose(frame::ConsoleVoice(language), frame::Message::DropOnD88info), language);
    return ExitFailure;
  }
  return frame::RunEachDropped(ProgramName, TheVoice(), argc, argv, [&](const std::string& image) {
    frame::RunTally tally;
    ReportFiles beside;
    const int status = ReportOne(image.c_str(), Form::Text, &beside, tally);
    if (status != ExitSuccess) return frame::DroppedRun{status, frame::FailureSummary(image, tally, language)};
    if (tally.otherFormat != d88::OtherFormat::None)
      return frame::DroppedRun{status, frame::NotAD88Summary(image, tally, language)};
    return frame::DroppedRun{status, InfoSummary(image, beside.verdict, language)};
  });
}

}  // namespace d88info
