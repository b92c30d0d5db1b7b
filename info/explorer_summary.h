// The closing block of d88info's window from Explorer, for one dropped
// image: its answer, the last thing the window shows. What d88cut makes of
// the image (the verdict's sets, each on one line of the console: the files
// it cuts whole, those it cuts with badly read sectors and the first of
// them, those it cannot cut, those on hidden disks), what to do next (another
// dump and d88mend, where a file is hurt), then where the report and the
// page are, and to open the page:
//
//   C:\games\game.d88
//     d88cut cuts these whole: PROG, MUS000, MUS002
//     d88cut cuts these with badly read sectors: MUS001 (3/1/5/1 and 1 more)
//     Another dump may mend them: drop it on d88mend.exe with this image.
//     Report written: C:\games\game.d88.d88info.txt
//     Page written: C:\games\game.d88.d88info.html
//     Open it (double-click it) to see each disk sector by sector.
#ifndef D88CUT_INFO_EXPLORER_SUMMARY_H
#define D88CUT_INFO_EXPLORER_SUMMARY_H

#include <string>

#include "frame/language.h"
#include "info/image_verdict.h"

namespace d88info {

// The block for `image` (UTF-8, "\n" line ends), from the verdict of its
// report.
std::string InfoSummary(const std::string& image, const FilesVerdict& verdict, frame::Language language);

}  // namespace d88info

#endif  // D88CUT_INFO_EXPLORER_SUMMARY_H
