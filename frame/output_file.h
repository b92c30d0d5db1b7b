// Writing one output file so that nothing is lost on the way, not even when
// the machine crashes or the run is interrupted.
//
// The bytes go to a new temporary file in the same folder, created private,
// flushed to the disk and given the older file's permission bits (a new name
// gets what a new file gets), which takes the output's name only once it is
// written and closed whole; on any failure it is removed, and whatever had the
// name before is untouched. The folder itself is flushed once at the end of
// the run (FinishOutputs). A link with the output's name is replaced, never
// written through. The name is left alone, and the write reported as failed,
// when it is held by a directory, a FIFO, a device or a read-only file, or
// when it may be the image being read (image_guard.h), or another input of
// the run: also a file of an input's size whose bytes are the input's,
// whatever identities, case or links say. Temporary names carry a random
// part no one can guess.
//
// Every step goes through the run's OutputFiles (platform/output_files.h).
// d88cut writes its cuts so, d88info the reports it leaves beside an image.
#ifndef D88CUT_FRAME_OUTPUT_FILE_H
#define D88CUT_FRAME_OUTPUT_FILE_H

#include <cstdint>
#include <span>

#include "frame/run_frame.h"

namespace frame {

// Temporary names start with this, which no output name does.
inline constexpr char TemporaryPrefix[] = ".d88cut-";

// Writes `bytes` as the file `name` in the current directory and counts it in
// the tally. False, after a diagnostic on the run's error stream, when it was
// not written.
[[nodiscard]] bool WriteOutput(const RunFrame& run, RunTally& tally, const char* name,
                               std::span<const std::uint8_t> bytes);

// The same for an output made piece by piece, so that no more of it than a
// piece is held at once. `content` writes every piece, in order, through the
// sink it is given, which says false when a piece could not be written; it
// says false itself to give the output up, after saying why, or when the
// sink did. Either way nothing takes the name.
// (Interfaces, not std::function: a whole cut allocates nothing.)
class OutputSink {
 public:
  [[nodiscard]] virtual bool Put(std::span<const std::uint8_t> piece) = 0;

 protected:
  ~OutputSink() = default;
};
class OutputContent {
 public:
  [[nodiscard]] virtual bool WriteTo(OutputSink& sink) = 0;

 protected:
  ~OutputContent() = default;
};
// `shownAs`, where given, is how the diagnostics name the output (the path
// the user gave, where `name` is its file name in the current folder).
[[nodiscard]] bool WriteOutput(const RunFrame& run, RunTally& tally, const char* name, OutputContent& content,
                               const char* shownAs = nullptr);

// Outputs that are one result (d88info's report and page beside an image):
// each written whole to its temporary file first, as WriteOutput writes it,
// and only when every one is, each takes its name, in order. When one cannot
// be written, none takes its name, every older file is untouched, and the
// others are tallied as not written too. (Only a rename that fails after an
// earlier one took its name leaves the earlier one new.)
struct WholeOutput {
  const char* name;
  std::span<const std::uint8_t> bytes;
};
[[nodiscard]] bool WriteOutputsTogether(const RunFrame& run, RunTally& tally, std::span<const WholeOutput> outputs);
// The same for outputs made piece by piece, each written in order (a later
// one may be made of what an earlier one found: d88mend's page of the image
// it writes).
struct MadeOutput {
  const char* name;
  OutputContent* content;
  const char* shownAs = nullptr;  // as WriteOutput's
};
[[nodiscard]] bool WriteOutputsTogether(const RunFrame& run, RunTally& tally, std::span<const MadeOutput> outputs);

// Flushes the current folder once, after the outputs of a run (when there
// were any), so that their renames survive a crash. False, after a
// diagnostic, when it could not be.
[[nodiscard]] bool FinishOutputs(const RunFrame& run, const RunTally& tally);

}  // namespace frame

#endif  // D88CUT_FRAME_OUTPUT_FILE_H
