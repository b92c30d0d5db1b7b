// The start every program makes, in this order: standard streams that carry
// raw bytes on every platform (a closed pipe or a full disk a failed write
// like any other, reported), an interrupt that removes a half-written output
// file, and the command line as UTF-8; then the program's run, or its run
// from Explorer when it was started in a console of its own
// (platform/console.h), whose window would close before anyone read it.
//
// Memory that runs out ends a run as any failure does: the temporary file
// in progress removed (an older file keeps its name), a line in the user's
// language on standard error, from Explorer the summary that says so, and
// status 1. That line and the summary are made before the run, so that
// saying them allocates nothing.
#ifndef D88CUT_FRAME_PROGRAM_MAIN_H
#define D88CUT_FRAME_PROGRAM_MAIN_H

#include "frame/language.h"

namespace frame {

using ProgramRun = int (*)(int argc, char** argv);

struct Program {
  const char* name;
  ProgramRun run;
  ProgramRun fromExplorer;
  Voice (*voice)(const d88os::LocaleFacts& facts);  // how it speaks (ShiftJisVoice, TerminalVoice)
};

// main's work for a program: its run, or its run from Explorer, on the UTF-8
// command line; the exit status they give.
int ProgramMain(int argc, char** argv, const Program& program);

}  // namespace frame

#endif  // D88CUT_FRAME_PROGRAM_MAIN_H
