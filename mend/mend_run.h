// The d88mend command: several dumps of the same disks in, one D88 image out.
//
//   d88mend -o OUTPUT DUMP DUMP [DUMP...]
//
// The dumps are only read. The disks are paired (pairing.h), each mended
// from its reads (mend_disk.h) and written one after another, in the order of
// the first dump, as a clean D88 image through the safe writer
// (frame/output_file.h): a temporary file beside OUTPUT that takes its name
// only when whole, and never the name of a dump, nor of a file that holds a
// dump's bytes. Standard output says, per disk, how many sectors came from
// which read, and each sector whose choice was not unanimous.
//
// Exit status 0 when the image was written, also with sectors still marked
// (as d88cut's warnings are); 1 for a wrong command line, a dump that cannot
// be opened or read, dumps that cannot be paired, or an output that cannot be
// written.
//
// Started from Explorer (a console of its own), the dropped files are the
// dumps, taken in the order of their content: the dump with the fewest
// marked sectors first, ties by name. The image goes beside that first dump
// as "STEM (mended).d88" ("STEM (修復済み).d88" in Japanese); its answer in
// the user's language closes the window (mend_summary.h), and the wait
// follows. One file dropped is said to be one, beside what d88mend needs.
#ifndef D88CUT_MEND_MEND_RUN_H
#define D88CUT_MEND_MEND_RUN_H

#include <string>
#include <vector>

#include "frame/language.h"

namespace d88mend {

inline constexpr char ProgramName[] = "d88mend";

// The name of the mended image beside `dump`: "game.d88" gives
// "game (mended).d88", in Japanese "game (修復済み).d88".
std::string MendedNameFor(const std::string& dump, frame::Language language);

// The dumps as a drop on d88mend.exe takes them: the one with the fewest
// marked sectors first, ties by file name; a file that cannot be opened
// counts none.
std::vector<std::string> InContentOrder(const std::vector<std::string>& dumps);

// d88mend with the program's standard streams; the exit status.
int Run(int argc, char** argv);

// d88mend started from Explorer: the dumps in order of their content, the
// mend, the summary, the wait.
int RunFromExplorer(int argc, char** argv);

}  // namespace d88mend

#endif  // D88CUT_MEND_MEND_RUN_H
