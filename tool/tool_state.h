// What the steps of d88cut work on: the Workspace a run reads (the image, the
// data buffer, the run's frame) and the CutTally it keeps. Run holds the
// program-wide objects and hands them down; no step reaches one by itself,
// so the same steps serve the tests and the fuzzers, and Run can run again.
#ifndef D88CUT_TOOL_TOOL_STATE_H
#define D88CUT_TOOL_TOOL_STATE_H

#include <cstdint>

#include "d88/d88_image.h"
#include "diskset/cut_catalogue.h"
#include "diskset/file_outcomes.h"
#include "frame/run_frame.h"

namespace d88cut {

// The name d88cut gives itself in its diagnostics and its usage.
inline constexpr char ProgramName[] = "d88cut";

// The disk a cut is made from, as its warnings name it: its index in the
// directory and the set's name for its kind; no kind for a cut made outside
// the walk of the disks.
struct DiskAtWork {
  std::int32_t index = -1;
  const char* kind = nullptr;
};

struct CutBatch;

struct Workspace {
  d88::D88Image& image;  // the selected disk is the one worked on
  // Never cleared: what one read leaves there stays until the next overwrites it.
  diskset::DataBufferSpan buffer;
  // The program name, the image's name and guard, the streams, the output files.
  frame::RunFrame run;
  DiskAtWork disk{};
  // Where the disk's cuts are written together (cutting.h); none: each at once.
  CutBatch* batch = nullptr;
};

// What a run of d88cut did, for its exit status and the summary of a run
// from Explorer: the frame's tally (files written, a read error said) and the
// disks of the set it found.
struct CutTally : frame::RunTally {
  int disksFound = 0;
  // What the run left of the set's files.
  diskset::FileOutcomes files;
};

}  // namespace d88cut

#endif  // D88CUT_TOOL_TOOL_STATE_H
