/*
 * Writes the run's diagnostics to its error stream. The other functions decide whether there is
 * something to report and leave the wording and the order of the two streams to Say.
 */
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
  // Added last, and ComposeTo takes the last argument of a name, so the run's program wins over a
  // "program" the caller passes.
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
  std::error_code error;
  if (!ImageChanged(run.imageGuard, error)) return false;
  // ImageChanged gives true both for a changed file and for an unreadable status; only the error
  // tells them apart.
  if (error) {
    Say(run, Message::CannotReadImage, {Path("image", run.imageName), Reason("reason", error, run.voice.language)});
  } else {
    Say(run, Message::ImageChanged, {Path("image", run.imageName)});
  }
  return true;
}

bool FinishStandardOutput(const RunFrame& run) {
  if (d88os::FlushText(run.out)) return true;
  const std::error_code error = d88os::WriteErrorOf(run.out);
  // The reason is fetched before clearerr resets the stream's error and end-of-file flags.
  std::clearerr(run.out);
  if (error == std::errc::broken_pipe) return true;
  Say(run, Message::CannotWriteStandardOutput, {Reason("reason", error, run.voice.language)});
  return false;
}

}  // namespace frame
