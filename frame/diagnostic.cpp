#include "frame/diagnostic.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/os_file.h"
#include "platform/text_output.h"

namespace frame {

void Say(const RunFrame& run, Message message, std::initializer_list<Argument> arguments) {
  d88os::FlushText(run.out);  // a failure here is kept, and said at the end of the run
  std::vector<Argument> all(arguments);
  all.push_back({"program", run.program});
  d88os::WriteText(run.err, Compose(run.voice, message, all) + "\n");
  d88os::FlushText(run.err);
}

void SayReadError(const RunFrame& run, RunTally& tally, const std::error_code& error) {
  if (!error || tally.readErrorSaid) return;
  tally.readErrorSaid = true;
  tally.failures.push_back({FailureKind::ImageUnreadable, run.imageName});
  Say(run, Message::CannotReadImage, {Path("image", run.imageName), Reason("reason", error, run.voice.language)});
}

bool SayIfImageChanged(const RunFrame& run) {
  if (!ImageChanged(run.imageGuard)) return false;
  Say(run, Message::ImageChanged, {Path("image", run.imageName)});
  return true;
}

}  // namespace frame
