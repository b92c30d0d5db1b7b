// Why a track of the selected disk is not read, and why a run of sectors
// stopped where it did, in the report's words: the reader's own account of
// its walks (D88Image::TrackStateOf, RunReport), so that the report says
// what d88cut meets on the same image.
#ifndef D88CUT_INFO_RUN_WORDS_H
#define D88CUT_INFO_RUN_WORDS_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "d88/d88_image.h"
#include "frame/language.h"

namespace d88info {

// Why a track with an entry is not read; empty for one that is.
std::string TrackReason(const frame::Voice& voice, const d88::D88Image& image, std::int32_t track);

// Why `run`, of sectors of `chunk` bytes, stopped; with what lies past the
// room of its track where its walk ran on.
std::string StopReason(const frame::Voice& voice, const d88::D88Image& image, const d88::D88Image::RunReport& run,
                       std::size_t chunk, std::uint64_t fileLength);

// "at 3/1/5/1 of track 7": where the run stopped.
std::string Where(const frame::Voice& voice, const d88::D88Image::RunReport& run);

}  // namespace d88info

#endif  // D88CUT_INFO_RUN_WORDS_H
