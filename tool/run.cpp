#include "tool/run.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "d88/other_formats.h"
#include "diskset/cut_catalogue.h"
#include "frame/diagnostic.h"
#include "frame/language.h"
#include "frame/output_file.h"
#include "platform/file_source.h"
#include "platform/locale_facts.h"
#include "platform/text_output.h"
#include "tool/cutting.h"
#include "tool/recognise_disk.h"

namespace d88cut {

namespace {

// The program-wide objects: constructed before main runs; the image file is
// closed when the program ends.
d88::FileSource ImageFile;
d88::D88Image Image;
std::array<std::uint8_t, diskset::DataBufferSize> DataBuffer{};

}  // namespace

bool CutDisks(const Workspace& workspace, CutTally& tally) {
  bool allDone = true;
  // Each disk's files written together (cutting.h).
  CutBatch batch(workspace.run, tally);
  Workspace together = workspace;
  together.batch = &batch;
  const std::int32_t diskCount = workspace.image.DiskCount();
  for (std::int32_t index = 0; index < diskCount; ++index) {
    workspace.image.SelectDisk(index);  // one that cannot be selected reads nothing
    workspace.image.SetSectorRange(diskset::FirstSector, diskset::LastSector);
    if (!RecogniseDisk(together, tally, index)) allDone = false;
    // A read that failed outside a cut (a disk header, a boot sector) is said
    // after its disk: what could not be read is not simply missing.
    frame::SayReadError(workspace.run, tally, workspace.image.IoError());
  }
  if (!frame::FinishOutputs(workspace.run, tally)) allDone = false;
  if (frame::SayIfImageChanged(workspace.run)) allDone = false;
  return allDone && !workspace.image.IoError();
}

RunOutcome Run(int argc, char** argv) {
  const frame::Voice voice = frame::ShiftJisVoice(d88os::ReadLocaleFacts());
  if (argc != 2) {
    // Linux passes an empty name where a caller gave none.
    const bool named = argc > 0 && argv[0] != nullptr && argv[0][0] != '\0';
    const char* program = named ? argv[0] : ProgramName;
    d88os::PrintWholeLines(stderr, "Usage: %s [d88file]\n", frame::PathText(voice, program).c_str());
    return {};
  }
  std::error_code openError;
  const frame::RunFrame refused{ProgramName, argv[1], {}, stdout, stderr, &d88os::SystemOutputFiles(), voice};
  if (!d88::OpenImageFile(Image, ImageFile, argv[1], openError)) {
    d88os::PrintWholeLines(stderr, "%s\n", OpenFailureText);
    frame::Say(refused, frame::Message::ImageRefused,
               {frame::Path("image", argv[1]), frame::Reason("reason", openError, voice.language)});
    RunOutcome outcome;
    outcome.tally.failures.push_back({frame::FailureKindOf(openError, true), argv[1]});
    return outcome;
  }

  const Workspace workspace{
      Image,
      DataBuffer,
      {ProgramName, argv[1], frame::GuardOf(ImageFile, argv[1]), stdout, stderr, &d88os::SystemOutputFiles(), voice}};
  RunOutcome outcome;
  outcome.status = CutDisks(workspace, outcome.tally) ? ExitSuccess : ExitFailure;
  // Silence on the command line as ever; the summary of a run from Explorer
  // names a file that is no D88 image.
  if (outcome.tally.disksFound == 0) {
    outcome.tally.otherFormat = d88::OtherFormatOf(Image, ImageFile.OpenedSize(), &outcome.tally.otherFormatDamaged);
    outcome.tally.imageLength = ImageFile.OpenedSize();
  }
  if (!frame::FinishStandardOutput(workspace.run)) outcome.status = ExitFailure;
  return outcome;
}

}  // namespace d88cut
