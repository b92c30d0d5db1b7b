// d88cut started from Explorer: files dropped on d88cut.exe, or a double
// click, in a console of its own (platform/console.h) that closes when the
// program ends.
//
// Each dropped image is a run of its own, one after another, with the
// outputs beside the image (its folder becomes the current one), and the
// messages as ever. Then a short summary in Japanese, through the console's
// wide output so every path shows right: for each image, the folder and how
// many files were written; or that no disk of the set was found, and that
// d88info shows what the image holds; or that the run failed. Then a prompt,
// and the window stays until a key is pressed. A double click without an
// image gives the usage, a sentence on dropping images, and the same wait.
#ifndef D88CUT_TOOL_EXPLORER_RUN_H
#define D88CUT_TOOL_EXPLORER_RUN_H

#include <functional>
#include <string>

#include "tool/run.h"

namespace d88cut {

// The summary's lines for one image (UTF-8, "\n" line ends), from what its
// run did and its exit status.
std::string SummaryOf(const std::string& image, const RunCounts& counts, int status);

// The folder of a path as Explorer passes it (absolute), "" for a bare name;
// and the name after it.
std::string FolderOf(const std::string& path);
std::string FileNameOf(const std::string& path);

// The summary's lines for an image whose run failed.
std::string FailureSummary(const std::string& image);

// Says `text` on the console, then "何かキーを押すと、このウィンドウを閉じます。",
// and waits for the key: the end of every run from Explorer.
void SayAndWait(const std::string& text);

// What the run of one dropped image gave.
struct DroppedRun {
  int status = ExitFailure;
  std::string summary;  // its lines of the summary
};

// The frame of every run from Explorer, d88cut's and d88info's: `runOne`
// for each image on the command line (argv[1..]), one after another, each
// with the image's folder as the current one (an image whose folder cannot
// be entered fails, after a diagnostic that names `program`); then every
// image's summary and the wait. The highest exit status of the runs.
int RunEachDropped(const char* program, int argc, char** argv,
                   const std::function<DroppedRun(const std::string& image)>& runOne);

// d88cut's runs of every image on the command line, the summary, and the
// wait; the highest exit status of the runs (1 with no image).
int RunFromExplorer(int argc, char** argv);

}  // namespace d88cut

#endif  // D88CUT_TOOL_EXPLORER_RUN_H
