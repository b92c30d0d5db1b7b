// What every run of the project's programs works with, apart from what it
// tallies as it goes: the frame is set up once by the program and changed by
// no step (a step gets it as const), the tally is handed to each step that
// changes it and comes back to the program at the end.
#ifndef D88CUT_FRAME_RUN_FRAME_H
#define D88CUT_FRAME_RUN_FRAME_H

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "d88/other_formats.h"
#include "frame/image_guard.h"
#include "frame/messages.h"
#include "platform/output_files.h"

namespace frame {

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;

struct RunFrame {
  const char* program;    // names the program in its diagnostics: "d88cut", "d88info"
  const char* imageName;  // the image's path as it was given (UTF-8 on Windows)
  ImageGuard imageGuard;  // the image's own file, which no output may replace
  std::FILE* out;         // the program's output
  std::FILE* err;         // diagnostics
  // Where the output files are made: the system's, or a test's.
  d88os::OutputFiles* files = &d88os::SystemOutputFiles();
  // The language and character set of its messages.
  Voice voice;
  // Other files the run reads (d88mend's further dumps), which no output may
  // replace either; the caller keeps them alive.
  std::span<const ImageGuard> moreInputs{};
};

// What kind of failure a run met, for what the summary of a run from
// Explorer tells the user to do about it.
enum class FailureKind {
  FolderNotWritable,  // a folder (or medium) the user may not write to
  DriveFull,          // no room left on the drive (or the user's quota)
  OpenElsewhere,      // a file another program holds open
  FolderDropped,      // the "image" is a folder
  ImageUnreadable,    // the image cannot be opened or read
  Other,
};

// The kind of `error`, met opening or reading the image (`ofTheImage`) or
// writing an output.
FailureKind FailureKindOf(const std::error_code& error, bool ofTheImage);

struct Failure {
  FailureKind kind;
  std::string name;  // the output file, or the image, it concerns
};

struct RunTally {
  // Whether the run has said that the image could not be read: it says so
  // once, at the first step that met the failure.
  bool readErrorSaid = false;
  // Output files written whole and renamed into the folder (which is then
  // flushed once, at the end).
  int filesWritten = 0;
  // What failed, in order; nothing while all goes well.
  std::vector<Failure> failures;
  // What the file is when it is no D88 image (d88/other_formats.h).
  d88::OtherFormat otherFormat = d88::OtherFormat::None;
  bool otherFormatDamaged = false;  // named by its mark alone: damaged or cut short
  std::uint64_t imageLength = 0;    // of the image, for a file too short to be one
};

}  // namespace frame

#endif  // D88CUT_FRAME_RUN_FRAME_H
