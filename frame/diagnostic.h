// Diagnostics of every program, from the catalogue (messages.h) in the run's
// voice: after everything already printed on the run's output, also when
// both streams go to one file, and out at once even where standard error is
// buffered.
#ifndef D88CUT_FRAME_DIAGNOSTIC_H
#define D88CUT_FRAME_DIAGNOSTIC_H

#include <system_error>

#include "frame/run_frame.h"

namespace frame {

// The message, its "{program}" the run's, and a line end, on the run's error
// stream.
void Say(const RunFrame& run, Message message, std::initializer_list<Argument> arguments = {});

// "PROGRAM: cannot read IMAGE: REASON" with the image's first read error
// (`error`), the first time a step of the run meets one; nothing after that,
// or while every read has succeeded.
void SayReadError(const RunFrame& run, RunTally& tally, const std::error_code& error);

// At the end of a run: "PROGRAM: IMAGE: the image changed while it was read"
// when the image file's size or modification time is not what it was at
// the start (frame/image_guard.h), and then true: what was read of it may
// not be one image. "PROGRAM: cannot read IMAGE: REASON", and true, when its
// status cannot be read to tell.
bool SayIfImageChanged(const RunFrame& run);

// At the end of a run, once its outputs are written: flushes the run's
// output stream. A write to it that failed, now or before, is said
// ("PROGRAM: cannot write standard output: REASON") and gives false; a pipe
// whose reader has gone (`| head`, a pager left early) is no failure of the
// run: it ends quietly, true.
bool FinishStandardOutput(const RunFrame& run);

}  // namespace frame

#endif  // D88CUT_FRAME_DIAGNOSTIC_H
