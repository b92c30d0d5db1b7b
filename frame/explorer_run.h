// A program started from Explorer: files dropped on its .exe, or a double
// click, in a console of its own (platform/console.h) that closes when the
// program ends. The frame d88cut and d88info both run in.
//
// Each dropped image is a run of its own, one after another, with the
// image's folder as the current one (d88cut's outputs and d88info's report
// land beside the image), and the messages as ever, each line shown as soon
// as it is made. Then every image's lines of a short summary in the user's
// language, through the console's wide output so every path shows right: for
// a run that failed, what to do about each kind of failure it met; then a
// prompt, and the window stays until a key is pressed.
#ifndef D88CUT_FRAME_EXPLORER_RUN_H
#define D88CUT_FRAME_EXPLORER_RUN_H

#include <functional>
#include <string>

#include "frame/run_frame.h"

namespace frame {

// The folder of a path as Explorer passes it (absolute), "" for a bare name;
// a drive's root keeps its backslash ("E:\"). And the name after it.
std::string FolderOf(const std::string& path);
std::string FileNameOf(const std::string& path);

// The path of `name` in `folder` as FolderOf gives it: one backslash between
// them, also at a drive's root; `name` alone for no folder.
std::string PathIn(const std::string& folder, const std::string& name);

// The summary's lines for an image whose run failed: that it failed, then one
// line for each kind of failure the tally holds, with the files it concerns
// and what to do (UTF-8, "\n" line ends).
std::string FailureSummary(const std::string& image, const RunTally& tally, Language language);

// The summary's lines for a file that is no D88 image (tally.otherFormat):
// what it is, and what to do.
std::string NotAD88Summary(const std::string& image, const RunTally& tally, Language language);

// How the summary speaks on the console: UTF-8 (the console takes it as
// wide text), in `language`.
Voice ConsoleVoice(Language language);

// Says `text` on the console, then "何かキーを押すと、このウィンドウを閉じます。"
// (in `language`), and waits for the key: the end of every run from Explorer.
void SayAndWait(const std::string& text, Language language);

// What the run of one dropped image gave.
struct DroppedRun {
  int status = ExitFailure;
  std::string summary;  // its lines of the summary
};

// `runOne` for each image on the command line (argv[1..]), one after
// another, each with the image's folder as the current one (an image whose
// folder cannot be entered fails, after a diagnostic that names `program`);
// then every image's summary and the wait. The highest exit status of the
// runs.
int RunEachDropped(const char* program, const Voice& voice, int argc, char** argv,
                   const std::function<DroppedRun(const std::string& image)>& runOne);

}  // namespace frame

#endif  // D88CUT_FRAME_EXPLORER_RUN_H
