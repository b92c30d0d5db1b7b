// d88mend's account as data (--json): one JSON document (UTF-8) of what the
// run found, each fact as it was decided, that scripts can read
// (doc/mend.schema.json):
//
//   {"schema":1,"program":{"name":"d88mend","version":"0.1.0"},
//    "output":{"path":"out.d88","written":true},
//    "dumps":[{"path":"a.d88","name":"a.d88","size":392368,"disks":1,"cut_short":null},...],
//    "refusal":null,
//    "disks":[{"disk":0,"kind":"Program Disk",
//              "reads":[{"dump":0,"disk":0,"paired":"first"},
//                       {"dump":1,"disk":0,"paired":"content","comparable":1439,"same":1439}],
//              "sector_count":1440,"taken":[1439,1],"mended":2,"still_marked":0,
//              "sectors":[{"track":2,"id":"1/0/1/1","files":["PROG"],"outcome":"agreed","dump":0,"disk":0,"status":0,
//                          "size":256,"others":[{"dump":1,"status":0,"size":256}]},...]},...],
//    "still_marked":0,"damaged_files":[],"left_out":{"disks":0,"limit":16777216}}
//
// A disk's sectors stand in the order the image holds them, each with the
// files d88cut cuts with it where it takes part in any; "dump" and
// "disk" name the read whose copy was written (null for bytes by majority,
// which come from no single dump), "others" the status and data size of
// every copy not taken (either marks a copy). A refused run writes its document too: "refusal" says why, and
// which dump it concerns. The document stays within `limit` bytes: every
// disk's summary is kept, and a disk's sectors are left out, from the first
// whose list would not leave room for the summaries after it.
#ifndef D88CUT_MEND_MEND_DATA_H
#define D88CUT_MEND_MEND_DATA_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "d88/other_formats.h"
#include "mend/disk_copy.h"
#include "mend/mend_disk.h"
#include "mend/mend_summary.h"
#include "mend/pairing.h"

namespace d88mend {

// Why a run wrote no image.
enum class Refusal {
  None,
  OutputNotAFile,  // the output names a folder, or nothing
  OutputFolder,    // its folder cannot be reached
  CannotOpen,      // a dump
  CannotRead,      // a dump
  NotAD88,         // a dump is another format
  OneDumpTwice,    // two paths to one file
  NoDisk,          // a dump holds no disk
  NoDiskInCommon,  // the dumps pair nowhere
  TooManyDisks,    // more than a directory lists
  PastTheRange,    // a mended disk past what the format reaches
  DumpChanged,     // while it was read
  NotWritten,      // the image could not be written
};

struct DumpFacts {
  std::string path;  // as given
  std::string name;  // as the text calls it
  std::uint64_t size = 0;
  std::size_t disks = 0;
  std::optional<CutShort> cutShort;
};

class MendData {
 public:
  static constexpr std::size_t DefaultLimit = std::size_t{16} << 20;
  explicit MendData(std::string output, std::size_t limit = DefaultLimit) : path(std::move(output)), bound(limit) {}

  void AddDump(DumpFacts dump) { dumps.push_back(std::move(dump)); }
  // The disks the image will hold: how many summaries to keep room for.
  void ExpectDisks(std::size_t count) { expected = count; }
  // Disk `index` of the image, mended from the reads `plan` names.
  void AddDisk(std::size_t index, const DiskToMend& plan, const MendedDisk& mended);
  void Refuse(Refusal why, int dump = -1, d88::OtherFormat format = d88::OtherFormat::None, bool damaged = false);
  // What the image holds, once it is made (before it takes its name: a page
  // written with it shows it); then, once it has its name, that it is
  // written.
  void Made(const MendAnswer& answer);
  void Written() { written = true; }

  // The whole document.
  std::string Document() const;

  const std::string& Output() const { return path; }
  std::size_t DiskCount() const { return disks.size(); }
  std::size_t Limit() const { return bound; }
  // What the image holds, once it is made.
  const std::optional<MendAnswer>& Answer() const { return answer; }

 private:
  std::string path;
  std::size_t bound;
  std::vector<DumpFacts> dumps;
  std::size_t expected = 0;
  std::vector<std::string> disks;  // each disk's object, written as it is mended
  std::size_t diskBytes = 0;
  std::size_t fixedBytes = 0;  // the document without its disks, once the dumps are known
  std::size_t leftOut = 0;
  Refusal refusal = Refusal::None;
  int refusedDump = -1;
  d88::OtherFormat refusedFormat = d88::OtherFormat::None;
  bool refusedDamaged = false;
  std::optional<MendAnswer> answer;
  bool written = false;
};

}  // namespace d88mend

#endif  // D88CUT_MEND_MEND_DATA_H
