// d88info's report on the run's output, in the form asked for: the text (as
// it is printed, disk by disk), the data (report_json.h) or the page
// (report_page.h); and, for a run from Explorer, the text and the page for
// the files beside the image. Every form that a run writes comes from one
// walk of the image (report_model.h).
#ifndef D88CUT_INFO_REPORT_FORMS_H
#define D88CUT_INFO_REPORT_FORMS_H

#include <cstdint>
#include <string>

#include "d88/d88_image.h"
#include "d88/other_formats.h"
#include "frame/run_frame.h"
#include "info/image_verdict.h"

namespace d88info {

enum class Form { Text, Json, Page };

// The report made once for the screen and for the files beside the image.
struct ReportFiles {
  std::string text;  // with the line ends of standard output
  std::string page;
  FilesVerdict verdict;  // the report's, for the window's summary
};

struct ReportRequest {
  Form form = Form::Text;
  d88::OtherFormat format = d88::OtherFormat::None;  // what else the file is, said in the data
  bool damaged = false;                              // of that format, damaged or cut short
  bool walk = true;                      // false: a file in which a D88 reading finds no track, reported as no disk
  ReportFiles* files = nullptr;          // where the text and the page go as well
  d88::BlockedSource* blocks = nullptr;  // the blocks the image reads through, if it does (ReportOptions)
};

// The report to the run's output, in its voice, then the exit status of
// d88info: 1, after a diagnostic on the run's error stream, when the report
// could not be written or the image could not be read (a failed read is not
// the damage the report describes); 0 otherwise. A reader of the report that
// closed its end of the pipe (`d88info IMAGE | head`, a pager left early)
// has read what it wanted: that ends the report quietly, with status 0.
int Report(d88::D88Image& image, const frame::RunFrame& run, std::uint64_t fileLength,
           const ReportRequest& request = {});

}  // namespace d88info

#endif  // D88CUT_INFO_REPORT_FORMS_H
