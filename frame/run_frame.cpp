/*
 * Sorts a system error, met on the image or on an output, into the kind of failure the user is
 * advised on; the first test that fits decides.
 */
#include "frame/run_frame.h"

#include "platform/os_file.h"

namespace frame {

FailureKind FailureKindOf(const std::error_code& error, bool ofTheImage) {
  if (error == d88os::FileError::OpenElsewhere) return FailureKind::OpenElsewhere;
  // So an image the user may not read is ImageUnreadable, not FolderNotWritable.
  if (ofTheImage) return error == std::errc::is_a_directory ? FailureKind::FolderDropped : FailureKind::ImageUnreadable;
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
      error == std::errc::read_only_file_system) {
    return FailureKind::FolderNotWritable;
  }
  if (error == std::errc::no_space_on_device || error == std::errc::file_too_large) return FailureKind::DriveFull;
  return FailureKind::Other;
}

}  // namespace frame
