// The d88info command: the command line, and the report of one image.
//
// Started from Explorer (a double click, or images dropped on d88info.exe,
// in a console of its own: platform/console.h), it reports each dropped
// image as ever and also writes the report beside the image, as
// NAME.d88info.txt, and as a page, NAME.d88info.html (report_page.h), each
// replaced only by a complete one (frame/output_file.h), both or neither;
// then each image's answer closes the window (explorer_summary.h): what
// d88cut makes of it, what to do next, where the report and the page are.
// The window stays until a key is pressed. A double click without an image
// gives the usage, a sentence on dropping images, and the same wait.
#ifndef D88CUT_INFO_INFO_RUN_H
#define D88CUT_INFO_INFO_RUN_H

#include <string>

namespace d88info {

// The names of the report files beside an image: its file name and
// ".d88info.txt" (the text), ".d88info.html" (the page).
std::string ReportFileName(const std::string& image);
std::string PageFileName(const std::string& image);

// d88info with the program's standard streams; the exit status.
int RunInfo(int argc, char** argv);

// d88info started from Explorer: each image, the summary, the wait; the
// highest exit status (1 with no image).
int RunInfoFromExplorer(int argc, char** argv);

}  // namespace d88info

#endif  // D88CUT_INFO_INFO_RUN_H
