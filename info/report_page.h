// The report as a page: one self-contained HTML file (no network, no file
// beside it) that shows the image's verdict first, in the user's language,
// then each disk: its summary and a grid of its sectors, a row per track
// (cylinder/head) and a cell per record in stored order, drawn by the
// page's own small script from the report as data (report_json.h), which
// the page holds.
//
// A cell's colour says its state, and a letter says it too, for print in
// grey and for any eye:
//
//   .  sound            C  data CRC error     I  ID CRC error
//   A  no address mark  M  no data mark       E  another error status
//   d  deleted data     !  odd (a size not its code's, an ID stored again)
//   _  missing: a sector a cut reads is not in the track
//
// The sectors of each file d88cut cuts are outlined, the file's name on its
// first; pointing at a cell (or tapping it) shows its ID, status, offset in
// the image and the bytes of the file it holds. Each cell carries
// data-id="C/H/R/N" and data-state (the keys above: "sound", "data_crc",
// "id_crc", "no_address_mark", "no_data_mark", "other", "deleted", "odd",
// "missing"), and, where it gives a file bytes, data-file ("MUS001 0-255"),
// for a script or a test that reads the page. Light or dark as the system
// prefers; printable.
#ifndef D88CUT_INFO_REPORT_PAGE_H
#define D88CUT_INFO_REPORT_PAGE_H

#include <string>

#include "frame/language.h"
#include "info/report_model.h"

namespace d88info {

// The page of `model` for the image file `image`, in `language`.
std::string ReportPage(const ReportModel& model, const std::string& image, frame::Language language);

}  // namespace d88info

#endif  // D88CUT_INFO_REPORT_PAGE_H
