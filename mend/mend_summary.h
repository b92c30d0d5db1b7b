// The closing block of d88mend's window from Explorer, its answer and the
// last thing the window shows: the mended image, how many sectors are still
// marked (no dump read them soundly) and the files d88cut will cut with
// them, then the next step, to drop the image on d88cut.exe:
//
//   C:\games\a-dump (mended).d88
//     Mended image written: C:\games\a-dump (mended).d88
//     2 sectors are still marked as badly read: no dump read them soundly.
//     d88cut cuts these with badly read sectors: MUS001
//     Page written: C:\games\a-dump (mended).d88.d88mend.html
//     Open it (double-click it) to see each disk sector by sector.
//     Next: drop the mended image on d88cut.exe to cut its files.
#ifndef D88CUT_MEND_MEND_SUMMARY_H
#define D88CUT_MEND_MEND_SUMMARY_H

#include <cstdint>
#include <string>

#include "diskset/file_outcomes.h"
#include "frame/language.h"

namespace d88mend {

// What the mended image holds: the sectors written still marked, and what
// d88cut's cuts will leave of its files (diskset::AddOutcomesOfDisk).
struct MendAnswer {
  std::int64_t stillMarked = 0;
  diskset::FileOutcomes files;
};

// The block for the image written as `output` and its page as `page`
// (UTF-8, "\n" line ends).
std::string MendSummary(const std::string& output, const std::string& page, const MendAnswer& answer,
                        frame::Language language);

// Its answer alone, in `voice`: what is still marked and the files d88cut
// will cut with it; the last lines of a run on a terminal too.
std::string MendAnswerLines(const MendAnswer& answer, const frame::Voice& voice);

}  // namespace d88mend

#endif  // D88CUT_MEND_MEND_SUMMARY_H
