// d88mend's account as a page (--html): one self-contained HTML file, no
// request but the page itself, whose script draws the data document
// (mend_data.h) as it stands, deciding nothing of its own:
//
//   - at the top, the answer: the image written (made, for a page written
//     with it), how many sectors are still
//     marked and the files d88cut cuts with them, the next step (to drop the
//     image on d88cut.exe), or that nothing was written;
//   - the dumps by their names, each with its colour;
//   - for each disk of the image, a row per track and a cell per sector in
//     the image's order, coloured by the dump its copy came from; a sector
//     mended, of differing sound copies (a majority, or none), of bytes by
//     majority, or still marked, drawn so.
//
// Each cell carries data-id ("C/H/R/N"), data-dump (the dump's place on the
// command line; empty where no dump gave the sector soundly: bytes by
// majority, or still marked as a dump stored it, which is drawn in the
// marked colour as d88info draws a marked record) and data-state (the
// sector's outcome, as the data names it). Pointing at a cell says the
// sector, the dump it came from and the status of every copy. In the user's
// language.
#ifndef D88CUT_MEND_MEND_PAGE_H
#define D88CUT_MEND_MEND_PAGE_H

#include <string>

#include "frame/language.h"
#include "mend/mend_data.h"

namespace d88mend {

std::string MendPage(const MendData& data, frame::Language language);

}  // namespace d88mend

#endif  // D88CUT_MEND_MEND_PAGE_H
