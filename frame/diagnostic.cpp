#include "frame/diagnostic.h"

#include <cstdarg>
#include <cstdio>

#include "platform/text_output.h"

namespace frame {

void Diagnose(const RunFrame& run, const char* format, ...) {
  d88os::FlushText(run.out);  // a failure here is kept, and said at the end of the run
  va_list arguments;
  va_start(arguments, format);
  d88os::PrintTextV(run.err, format, arguments);
  va_end(arguments);
  d88os::FlushText(run.err);
}

void SayReadError(const RunFrame& run, RunTally& tally, const std::error_code& error) {
  if (!error || tally.readErrorSaid) return;
  tally.readErrorSaid = true;
  Diagnose(run, "%s: cannot read %s: %s\n", run.program, run.imageName, error.message().c_str());
}

bool SayIfImageChanged(const RunFrame& run) {
  if (!ImageChanged(run.imageGuard)) return false;
  Diagnose(run, "%s: %s: the image changed while it was read\n", run.program, run.imageName);
  return true;
}

}  // namespace frame
