// Diagnostics of the tool: after everything already printed on the
// workspace's output, also when both streams go to one file, and out at once
// even where standard error is buffered.
#ifndef D88CUT_TOOL_DIAGNOSTIC_H
#define D88CUT_TOOL_DIAGNOSTIC_H

#include "tool/tool_state.h"

namespace d88cut {

#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void Diagnose(const Workspace& workspace, const char* format, ...);

// "d88cut: cannot read IMAGE: REASON" with the image's first read error, the
// first time a step of the run meets one; nothing after that, or while every
// read has succeeded.
void SayReadError(const Workspace& workspace);

}  // namespace d88cut

#endif  // D88CUT_TOOL_DIAGNOSTIC_H
