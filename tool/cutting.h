// Cutting: one run read into the workspace's buffer, its stretch written as
// one file in the current directory, raw, without any header. A disk's
// files are written together (frame::OutputBatch): each made in turn, and
// all named at the disk's end, once all are on the disk.
//
// A file of the same name is replaced only when its cut is complete, and
// never is it the image itself (frame/output_file.h). A run that breaks off
// part-way writes nothing and is warned about; a run that stops because a
// read of the image failed is an error of the run, said once
// (frame/diagnostic.h). A file is written as the image holds it even where the
// dump marks a sector as read with an error; each such sector that the file
// holds bytes of is named on standard error after its "cutting" line.
#ifndef D88CUT_TOOL_CUTTING_H
#define D88CUT_TOOL_CUTTING_H

#include <array>
#include <cstdint>
#include <span>

#include "diskset/cut_catalogue.h"
#include "frame/output_file.h"
#include "tool/tool_state.h"

namespace d88cut {

// A disk's cuts written together, and what each tells the tally once it
// has taken its name.
struct CutBatch {
  CutBatch(const frame::RunFrame& run, CutTally& tally) : outputs(run, tally) {}
  frame::OutputBatch outputs;
  struct Added {
    int index;  // diskset::IndexOfCut of its name
    bool damaged;
  };
  std::array<Added, frame::OutputBatch::MaxAdded> added{};
  std::size_t count = 0;
};

enum class CutResult {
  Written,      // announced on standard output, written in full and counted (in a batch: staged)
  NothingRead,  // the run's first sector could not be read: silent, no file
  ShortRun,     // the run broke off before offset + count: warned, no file
  ReadFailed,   // a read of the image failed: said once, no file
  WriteFailed,  // announced, but the file could not be written: reported, nothing changed
};

// Reads `offset + count` bytes of the run that starts with sector (c, h, r, n)
// on `track` of the workspace's selected disk into its buffer and, when the
// whole run arrived, prints "cutting ... NAME" and writes bytes
// offset..offset + count - 1 of it to the file `name` in the current
// directory. A stretch that does not fit the buffer reads nothing.
CutResult CutFile(const Workspace& workspace, CutTally& tally, const char* name, std::int32_t track, std::int32_t c,
                  std::int32_t h, std::int32_t r, std::int32_t n, std::int32_t offset, std::int32_t count);

// CutFile for one row, with the sector ID the row implies.
CutResult CutRow(const Workspace& workspace, CutTally& tally, const char* name, const diskset::CutEntry& row);

// Cuts every row of `catalogue` before its end row, in order, naming each file
// from `pattern` and the row's index; a failed row still uses up its index.
// False when any file could not be written or a read failed.
[[nodiscard]] bool CutCatalogue(const Workspace& workspace, CutTally& tally,
                                std::span<const diskset::CutEntry> catalogue, const char* pattern);

// Runs a whole plan, its files written together. False when any file could
// not be written or a read failed.
[[nodiscard]] bool CutAll(const Workspace& workspace, CutTally& tally, const diskset::CutPlan& plan);

}  // namespace d88cut

#endif  // D88CUT_TOOL_CUTTING_H
