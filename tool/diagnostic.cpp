/*
 * Messages for the error stream are formatted here, and a flag in the workspace keeps the image's
 * read error from being repeated.
 */
#include "tool/diagnostic.h"

#include <cstdarg>
#include <cstdio>

#include "platform/text_output.h"

namespace d88cut {

void Diagnose(const Workspace& workspace, const char* format, ...) {
  std::fflush(workspace.out);
  va_list arguments;
  va_start(arguments, format);
  d88os::PrintTextV(workspace.err, format, arguments);
  va_end(arguments);
  std::fflush(workspace.err);
}

void SayReadError(const Workspace& workspace) {
  const std::error_code error = workspace.image.IoError();
  // A default error code means that no read has failed; the flag then stays clear for a later
  // failure.
  if (!error || workspace.readErrorSaid) return;
  workspace.readErrorSaid = true;
  Diagnose(workspace, "d88cut: cannot read %s: %s\n", workspace.imageName, error.message().c_str());
}

}  // namespace d88cut
