// The start every program makes, in this order: standard streams that carry
// raw bytes on every platform (a closed pipe or a full disk a failed write
// like any other, reported), an interrupt that removes a half-written output
// file, and the command line as UTF-8; then the program's run, or its run
// from Explorer when it was started in a console of its own
// (platform/console.h), whose window would close before anyone read it.
#ifndef D88CUT_FRAME_PROGRAM_MAIN_H
#define D88CUT_FRAME_PROGRAM_MAIN_H

namespace frame {

using ProgramRun = int (*)(int argc, char** argv);

// main's work for a program: `run`, or `fromExplorer`, on the UTF-8 command
// line; the exit status they give.
int ProgramMain(int argc, char** argv, ProgramRun run, ProgramRun fromExplorer);

}  // namespace frame

#endif  // D88CUT_FRAME_PROGRAM_MAIN_H
