#include "info/report_forms.h"

#include "frame/diagnostic.h"
#include "frame/explorer_run.h"
#include "frame/messages.h"
#include "info/disk_report.h"
#include "info/report_json.h"
#include "info/report_model.h"
#include "info/report_page.h"
#include "platform/text_output.h"

namespace d88info {

namespace {

// `text` with each "\r\n" as "\n".
std::string EndingInNewlines(const std::string& text) {
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '\r' || k + 1 == text.size() || text[k + 1] != '\n') lines += text[k];
  }
  return lines;
}

}  // namespace

int Report(d88::D88Image& image, const frame::RunFrame& run, std::uint64_t fileLength, const ReportRequest& request) {
  if (request.form == Form::Text && request.files == nullptr) {
    ReportImage(image, fileLength, run.out, run.voice, request.blocks);  // printed as it is made
  } else {
    // One walk, one model, for every form the run writes.
    std::string text;
    // The line ends of standard output (ReportText's), which the file beside
    // the image takes too.
    ReportPrinter printer(text, d88os::EndsLinesWithCrLf(stdout));
    printer.SpeakIn(run.voice);
    ReportModel model = request.walk ? MakeReport(image, fileLength, printer, {.data = true, .blocks = request.blocks})
                                     : ReportModel(printer);
    model.fileLength = fileLength;
    model.format = request.format;
    model.formatDamaged = request.damaged;
    if (request.walk) PrintReport(model, printer);
    const std::string name = frame::FileNameOf(run.imageName);
    std::string page;
    if (request.form == Form::Page || request.files != nullptr) page = ReportPage(model, name, run.voice.language);
    switch (request.form) {
      case Form::Text:
        // Made with standard output's line ends, for the file beside the
        // image too; to a stream that makes its own through them, so that a
        // console's long lines are broken as every other line is.
        d88os::WriteText(run.out, d88os::EndsLinesWithCrLf(run.out) ? EndingInNewlines(text) : text);
        break;
      // With the stream's line ends, as every text the programs write.
      case Form::Json:
        d88os::WriteText(run.out, ReportJson(model, name) + "\n");
        break;
      case Form::Page:
        d88os::WriteText(run.out, page);
        break;
    }
    if (request.files != nullptr) *request.files = {std::move(text), std::move(page), std::move(model.files)};
  }
  int status = frame::FinishStandardOutput(run) ? frame::ExitSuccess : frame::ExitFailure;
  if (const std::error_code error = image.IoError()) {
    frame::Say(run, frame::Message::CannotReadImage,
               {frame::Path("image", run.imageName), frame::Reason("reason", error, run.voice.language)});
    status = frame::ExitFailure;
  }
  return status;
}

}  // namespace d88info
