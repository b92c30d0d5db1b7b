/*
 * Turns the states of the report's model into the fixed English keys its data forms write, and
 * sorts the facts of one record into the single state its cell is drawn with. StateOfRecord makes
 * that CellState, and CellStateKey then names it. The functions share no state and can be called
 * in any order, and the strings are literals, so a caller has nothing to free. The keys are read
 * by scripts and by the page, so changing one changes the format of the data.
 */
#include "info/report_model.h"

namespace d88info {

// The status is a plain byte, so a value that is no known status can arrive and gets "other".
// These keys name the status alone: "deleted_data" here is a different word from the "deleted" of
// CellStateKey.
const char* StatusKey(std::uint8_t status) {
  switch (status) {
    case d88::SectorStatus::Normal:
      return "normal";
    case d88::SectorStatus::DeletedData:
      return "deleted_data";
    case d88::SectorStatus::IdCrcError:
      return "id_crc";
    case d88::SectorStatus::DataCrcError:
      return "data_crc";
    case d88::SectorStatus::NoAddressMark:
      return "no_address_mark";
    case d88::SectorStatus::NoDataMark:
      return "no_data_mark";
    default:
      return "other";
  }
}

// A record can have several things said of it but shows one state, so the order of the tests is
// their rank: an error first, then deleted data, then odd. A record with DataCrcError and copies
// of 2 is DataCrc, and its second copy does not show in the state.
CellState StateOfRecord(std::uint8_t status, std::uint8_t deleted, std::int32_t sizeCode, std::int32_t dataSize,
                        std::uint8_t copies) {
  switch (status) {
    case d88::SectorStatus::DataCrcError:
      return CellState::DataCrc;
    case d88::SectorStatus::IdCrcError:
      return CellState::IdCrc;
    case d88::SectorStatus::NoAddressMark:
      return CellState::NoAddressMark;
    case d88::SectorStatus::NoDataMark:
      return CellState::NoDataMark;
    default:
      break;
  }
  // The statuses with a state of their own have returned above, so this catches whatever else
  // counts as damaged. It stands before the test for deleted data, so that a damaged record is not
  // shown as merely deleted.
  if (d88::IsDamaged(status)) return CellState::OtherError;
  if (d88::HoldsDeletedData(status, deleted)) return CellState::Deleted;
  // A size code past the largest names no size, so no size is odd for it.
  const bool oddSize = sizeCode <= d88::MaxSizeCode && !d88::HasNominalSize(sizeCode, dataSize);
  // With a size code of MaxSizeCode + 1 the size is not compared at all: copies of 1 then gives
  // Sound, copies of 2 gives Odd.
  if (oddSize || copies > 1) return CellState::Odd;
  return CellState::Sound;
}

// The page uses these strings too, as the data-state values its style sheet selects on and as the
// keys its script finds letters by, so a changed key must change there as well. StateOfRecord does
// not return Missing: that state is for a sector with no record.
const char* CellStateKey(CellState state) {
  switch (state) {
    case CellState::Sound:
      return "sound";
    case CellState::DataCrc:
      return "data_crc";
    case CellState::IdCrc:
      return "id_crc";
    case CellState::NoAddressMark:
      return "no_address_mark";
    case CellState::NoDataMark:
      return "no_data_mark";
    case CellState::OtherError:
      return "other";
    case CellState::Deleted:
      return "deleted";
    case CellState::Odd:
      return "odd";
    case CellState::Missing:
      return "missing";
  }
  // The switch has no default, so a compiler can warn when a new enumerator lacks a key; only a
  // value outside the enumeration gets here.
  return "";
}

// The whole byte is compared, with no bits masked off: 0x20 gives "2HD", 0x21 gives "".
const char* MediaKey(std::uint8_t media) {
  switch (media) {
    case 0x00:
      return "2D";
    case 0x10:
      return "2DD";
    case 0x20:
      return "2HD";
    case 0x30:
      return "1D";
    case 0x40:
      return "1DD";
    default:
      return "";
  }
}

// Some keys differ from their enumerators, such as EndOfData with "end_of_file", so they cannot be
// derived from the names.
const char* StopKey(d88::D88Image::RunStop stop) {
  using enum d88::D88Image::RunStop;
  switch (stop) {
    case Complete:
      return "complete";
    case SizeCodeOutOfRange:
      return "size_code_out_of_range";
    case IdOutOfRange:
      return "id_out_of_range";
    case TrackNotRead:
      return "track_not_read";
    case NoSuchRecord:
      return "no_such_record";
    case EndOfData:
      return "end_of_file";
    case CountZeroFirst:
      return "count_zero";
    case ShortData:
      return "short_data";
    case DataCutShort:
      return "file_ends_in_data";
    case ReadFailed:
      return "read_failed";
  }
  return "";
}

const char* TrackStateKey(d88::D88Image::TrackState state) {
  using enum d88::D88Image::TrackState;
  switch (state) {
    case Read:
      return "read";
    case NoImage:
      return "no_image";
    case OutOfRange:
      return "no_such_track";
    case Absent:
      return "no_entry";
    case TopBitSet:
      return "top_bit";
    case BeyondDisk:
      return "beyond_disk";
  }
  return "";
}

// The using enum stays inside the function because enumerations here share names: NoImage is also
// a TrackState and ReadFailed also a RunStop.
const char* DirectoryEndKey(d88::D88Image::DirectoryEnd::Why why) {
  using enum d88::D88Image::DirectoryEnd::Why;
  switch (why) {
    case ShortHeader:
      return "short_header";
    case ReadFailed:
      return "read_failed";
    case DiskLimit:
      return "disk_limit";
    case TopBitSize:
      return "size_top_bit";
    case PastSignedRange:
      return "past_signed_range";
    case NoImage:
      return "no_image";
  }
  return "";
}

// The page's script draws a track's records as cells only for "read"; for another key it shows the
// track's text.
const char* TrackShownKey(TrackShown shown) {
  switch (shown) {
    case TrackShown::Read:
      return "read";
    case TrackShown::NotRead:
      return "not_read";
    case TrackShown::Unused:
      return "unused";
    case TrackShown::SameRecords:
      return "same_records";
  }
  return "";
}

const char* CutStateKey(CutState state) {
  switch (state) {
    case CutState::Full:
      return "full";
    case CutState::Partial:
      return "partial";
    case CutState::None:
      return "none";
  }
  return "";
}

const char* HiddenPlaceKey(HiddenPlace place) {
  switch (place) {
    case HiddenPlace::InsideDisk:
      return "inside_disk";
    case HiddenPlace::BetweenDisks:
      return "between_disks";
    case HiddenPlace::PastTheLimit:
      return "past_the_limit";
  }
  return "";
}

const char* BootVerdictKey(BootVerdict verdict) {
  switch (verdict) {
    case BootVerdict::Recognised:
      return "recognised";
    case BootVerdict::NoBootSector:
      return "no_boot_sector";
    case BootVerdict::BootSectorShort:
      return "boot_sector_short";
    case BootVerdict::Track0NotRead:
      return "track_0_not_read";
    case BootVerdict::BootSectorUnread:
      return "boot_sector_unread";
    case BootVerdict::SignatureDiffers:
      return "signature_differs";
    case BootVerdict::UnknownDiskId:
      return "unknown_disk_id";
  }
  return "";
}

}  // namespace d88info
