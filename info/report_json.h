// The report as data: one JSON document (UTF-8) of the report's model
// (report_model.h), for scripts and for the page. Its keys, and the schema
// it follows, are doc/report.schema.json's; `schema` says which version.
//
//   {"schema":1,"program":{...},"image":{"file":"game.d88","size":1569984,...},
//    "verdict":{"whole":["PROG",...],"damaged":[...],"missed":[],"hidden":[],"lines":[...]},
//    "disks":[{"disk":0,"listing":"full","offset":0,...,"cuts":[...],"tracks":[...]}],
//    "directory_end":{...},"hidden":[],"left_out":{"disks":0,"limit":16777216}}
//
// Disk names are converted from Shift-JIS, their bytes kept beside them as
// hex. Each disk's summary is always written; its tracks (the records of
// each, as arrays: "ids", "status", ...) only as the bound leaves room,
// disk by disk in file order, a disk's whole or none, until the first that
// does not fit: its "tracks" and every later disk's are null, and
// "left_out" counts them.
#ifndef D88CUT_INFO_REPORT_JSON_H
#define D88CUT_INFO_REPORT_JSON_H

#include <string>

#include "info/report_model.h"

namespace d88info {

// The version of the document's keys: raised whenever one changes meaning
// or goes.
inline constexpr int ReportSchema = 1;

// A line of the model's text in UTF-8, whatever character set its voice has.
std::string InUtf8(const ReportModel& model, const std::string& text);

// The document of `model`, for the image file `image`, within `limit` bytes.
std::string ReportJson(const ReportModel& model, const std::string& image, std::size_t limit = MaxDataBytes);

}  // namespace d88info

#endif  // D88CUT_INFO_REPORT_JSON_H
