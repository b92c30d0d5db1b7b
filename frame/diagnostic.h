// Diagnostics of every program: after everything already printed on the
// run's output, also when both streams go to one file, and out at once even
// where standard error is buffered.
#ifndef D88CUT_FRAME_DIAGNOSTIC_H
#define D88CUT_FRAME_DIAGNOSTIC_H

#include <system_error>

#include "frame/run_frame.h"

namespace frame {

#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void Diagnose(const RunFrame& run, const char* format, ...);

// "PROGRAM: cannot read IMAGE: REASON" with the image's first read error
// (`error`), the first time a step of the run meets one; nothing after that,
// or while every read has succeeded.
void SayReadError(const RunFrame& run, RunTally& tally, const std::error_code& error);

// At the end of a run: "PROGRAM: IMAGE: the image changed while it was read"
// when the image file's size or modification time is not what it was at
// the start (frame/image_guard.h), and then true: what was read of it may
// not be one image.
bool SayIfImageChanged(const RunFrame& run);

}  // namespace frame

#endif  // D88CUT_FRAME_DIAGNOSTIC_H
