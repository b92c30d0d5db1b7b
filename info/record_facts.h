// A record of a track's room as the report's walk finds it, and the state
// its cell shows, decided once (report_keys.cpp): the facts a track's survey
// (track_survey.h) keeps for the data and the page, apart from the rest of
// the report's model (report_model.h), which holds them.
#ifndef D88CUT_INFO_RECORD_FACTS_H
#define D88CUT_INFO_RECORD_FACTS_H

#include <array>
#include <cstdint>

#include "d88/d88_format.h"

namespace d88info {

using SectorId = std::array<std::uint8_t, d88::SectorIdSize>;

// What a sector shows in the page's cell, and its data's state: a record's
// error status by its own state (any other error: OtherError), else deleted
// data, else odd (data not of its size code's size, or its ID stored more
// than once), else sound; Missing for a sector a cut reads that its track
// does not hold.
enum class CellState : std::uint8_t {
  Sound,
  DataCrc,
  IdCrc,
  NoAddressMark,
  NoDataMark,
  OtherError,
  Deleted,
  Odd,
  Missing,
};

// The state of a record, decided here once.
CellState StateOfRecord(std::uint8_t status, std::uint8_t deleted, std::int32_t sizeCode, std::int32_t dataSize,
                        std::uint8_t copies);

// A record of a track's room, as the walk found it.
struct RecordFacts {
  std::int64_t offset;  // of its header in the file
  std::int32_t size;    // of its data
  SectorId id;
  std::uint8_t status;
  std::uint8_t deleted;
  std::uint8_t density;
  std::uint8_t copies;  // of its ID in the room, this one counted (at most 255)
  CellState state;
};

}  // namespace d88info

#endif  // D88CUT_INFO_RECORD_FACTS_H
