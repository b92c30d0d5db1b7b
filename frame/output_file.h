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

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "frame/run_frame.h"
#include "platform/output_files.h"

namespace frame {

// Temporary names start with this, which no output name does.
inline constexpr char TemporaryPrefix[] = ".d88cut-";
// The longest part of an output's name a temporary name takes: with the
// prefix and the random part it stays within the 255 bytes (UTF-16 units on
// Windows) that a name may have, and within TemporaryName.
inline constexpr std::size_t MaxTemporaryBase = 200;
using TemporaryName = std::array<char, sizeof TemporaryPrefix + MaxTemporaryBase + 1 + 16 + 1>;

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

// Outputs written together, each as WriteOutput writes it but for when its
// bytes reach the disk: d88cut's files of one disk, a batch after another
// (one OutputBatch for the run, which asks once whether the system starts
// write-backs there). Each is written whole to its temporary and closed,
// one open at a time, its write-back started as it is closed, so that the
// disk writes one while the next is made; Finish then flushes each, and then
// each that is on the disk takes its name (the folder is flushed once at the
// run's end, as ever). So at every moment a name holds its older file or the
// whole new one, and a crash leaves at most the batch's temporaries, which
// no later run takes for an output. A flush or a rename that fails is said,
// and that output is not written; the rest are. Where the system cannot
// start a write-back (OutputFiles::StartsWriteBack), and past MaxStaged at
// once, each output is written and named at once, as WriteOutput does.
// Allocates nothing.
class OutputBatch {
 public:
  // Outputs staged at once: what the interrupt's cleanup can hold, less the
  // one being written beside them by anything else.
  static constexpr std::size_t MaxStaged = d88os::MaxPendingTemporaries - 1;
  // Outputs a batch tells of (Named); more are written at once, not told of.
  static constexpr std::size_t MaxAdded = 64;
  // The longest name it stages; a longer one is written at once.
  static constexpr std::size_t MaxName = 63;

  OutputBatch(const RunFrame& run, RunTally& tally);
  OutputBatch(const OutputBatch&) = delete;
  OutputBatch& operator=(const OutputBatch&) = delete;
  // A batch left without Finish (a run given up) names none of its staged
  // outputs and removes their temporaries.
  ~OutputBatch();

  // Writes `bytes` as the file `name`: staged, or, where it is written at
  // once, named. False, after a diagnostic, when it was not written.
  [[nodiscard]] bool Add(const char* name, std::span<const std::uint8_t> bytes);
  // Flushes every staged output, then names each. False when one of them
  // was not written (said). The next Add begins another batch.
  [[nodiscard]] bool Finish();
  // Whether the output added `k`th (from 0) to the batch has taken its name,
  // after its Finish.
  bool Named(std::size_t k) const { return k < added && outputs[k].named; }

 private:
  struct Output {
    std::array<char, MaxName + 1> name{};
    TemporaryName temporary{};
    bool staged = false;  // written to its temporary, waiting for its flush and name
    bool named = false;
  };
  const RunFrame& run;
  RunTally& tally;
  bool together;  // the system starts write-backs
  std::array<Output, MaxAdded> outputs{};
  std::size_t added = 0;
  std::size_t staged = 0;
  bool finished = false;
};

// Flushes the current folder once, after the outputs of a run (when there
// were any), so that their renames survive a crash. False, after a
// diagnostic, when it could not be.
[[nodiscard]] bool FinishOutputs(const RunFrame& run, const RunTally& tally);

}  // namespace frame

#endif  // D88CUT_FRAME_OUTPUT_FILE_H
