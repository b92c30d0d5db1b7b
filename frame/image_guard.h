// What tells an output's name from the image being read, so that no program
// ever writes over its own input.
#ifndef D88CUT_FRAME_IMAGE_GUARD_H
#define D88CUT_FRAME_IMAGE_GUARD_H

#include <array>
#include <system_error>

#include "platform/file_source.h"
#include "platform/os_file.h"

namespace frame {

struct ImageGuard {
  enum class Kind {
    NotAFile,  // an image in memory: nothing to guard
    File,      // a file, whose identity, size and modification time are in `file`
    Unknown,   // a file whose identity could not be read (`why`): every output is refused
  };
  Kind kind = Kind::NotAFile;
  d88os::EntryStatus file;
  // The open image file: its bytes, for telling a file of its size from it
  // by content, and its status at the end of the run.
  d88::FileSource* source = nullptr;
  std::error_code why;
  const char* path = nullptr;  // as the run names the image
  // The image's file name when it lies in the current folder and is short
  // enough to be an output's: an output of that name, ignoring case, that
  // holds a file of the image's size and modification time is the image,
  // whatever its identity says (a case-insensitive file system may give the
  // two names different ones). Empty otherwise.
  std::array<char, 16> nameHere{};
};

// What the guard knows of the image file that `path` names and `file` has
// open: its identity, size and modification time, its bytes (`file`, which
// must stay open while the guard is used), and its name when it lies in the
// current folder, where the outputs go. An image whose identity cannot be
// read guards against every output.
ImageGuard GuardOf(d88::FileSource& file, const char* path);

// Whether what stands under `name` (its status as the output seam gave it)
// may be the image being read.
bool MayBeTheImage(const ImageGuard& guard, const char* name, const d88os::EntryStatus& status);

// Whether the image file is no longer what it was when the guard was made:
// another size or modification time now, or a status that cannot be read
// (then with its reason in `error`). False for an image that is not a file.
bool ImageChanged(const ImageGuard& guard, std::error_code& error);

}  // namespace frame

#endif  // D88CUT_FRAME_IMAGE_GUARD_H
