// The d88cut command: the command line, the walk over every disk of the image
// and the exit status.
#ifndef D88CUT_TOOL_RUN_H
#define D88CUT_TOOL_RUN_H

#include "tool/tool_state.h"

namespace d88cut {

using frame::ExitFailure;
using frame::ExitSuccess;

// "ファイルをオープンできません." in Shift-JIS.
inline constexpr char OpenFailureText[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x83\x49\x81\x5B\x83\x76\x83\x93\x82\xC5\x82\xAB"
    "\x82\xDC\x82\xB9\x82\xF1.";

// Walks every disk of the open image in file order: selects it, sets the
// sector range 1..18 and runs RecogniseDisk; then flushes the folder that
// took the outputs. Nothing stops the walk. A read error on the image is
// reported once, where it showed. False when an output file could not be
// written, the image could not be read, or it changed while it was read.
[[nodiscard]] bool CutDisks(const Workspace& workspace, CutTally& tally);

// What a run gave: its exit status and what it did.
struct RunOutcome {
  int status = ExitFailure;
  CutTally tally;
};

// Runs d88cut with the program's own image, buffer and standard streams. The
// exit status is 1 for a wrong command line, an image that cannot be opened
// or read, an output file that could not be written or a failed write to
// standard output; 0 otherwise, also when no disk was recognised. The image
// stays open until the next Run or the end of the program.
RunOutcome Run(int argc, char** argv);

}  // namespace d88cut

#endif  // D88CUT_TOOL_RUN_H
