// The Windows error codes a user meets, in the words they have on POSIX too;
// the rest in the system's own.
#include <gtest/gtest.h>

#include "platform/os_file.h"

#ifdef _WIN32
#include <windows.h>

namespace {

// Equality of error codes covers category and value, so each code must come back as the generic
// POSIX one, not merely as a system code equivalent to it.
TEST(WindowsError, CommonCodesReadAsOnPosix) {
  struct Case {
    DWORD code;
    std::errc words;
  };
  // Several codes share one wording, such as both forms of a full disk. The last row pins that
  // code 0, with no error recorded, still reads as an I/O error and not as success.
  for (const Case c :
       {Case{ERROR_ACCESS_DENIED, std::errc::permission_denied},
        Case{ERROR_WRITE_PROTECT, std::errc::permission_denied},
        Case{ERROR_FILE_NOT_FOUND, std::errc::no_such_file_or_directory},
        Case{ERROR_PATH_NOT_FOUND, std::errc::no_such_file_or_directory},
        Case{ERROR_INVALID_NAME, std::errc::no_such_file_or_directory},
        Case{ERROR_DISK_FULL, std::errc::no_space_on_device},
        Case{ERROR_HANDLE_DISK_FULL, std::errc::no_space_on_device}, Case{ERROR_FILE_EXISTS, std::errc::file_exists},
        Case{ERROR_ALREADY_EXISTS, std::errc::file_exists}, Case{ERROR_NO_DATA, std::errc::broken_pipe},
        Case{ERROR_BROKEN_PIPE, std::errc::broken_pipe}, Case{ERROR_CRC, std::errc::io_error},
        Case{ERROR_READ_FAULT, std::errc::io_error}, Case{ERROR_GEN_FAILURE, std::errc::io_error},
        Case{0, std::errc::io_error}}) {
    EXPECT_EQ(d88os::WindowsError(c.code), std::make_error_code(c.words)) << c.code;
  }
  // These two have no POSIX wording here: they map to the project's own FileError, whose message
  // is pinned as well.
  for (const DWORD held : {ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION}) {
    EXPECT_EQ(d88os::WindowsError(held), d88os::FileError::OpenElsewhere) << held;
    EXPECT_EQ(d88os::WindowsError(held).message(), "the file is open in another program");
  }
  // A code outside the table keeps its number and the system category, so its message is the
  // system's.
  const std::error_code other = d88os::WindowsError(ERROR_NOT_READY);
  EXPECT_EQ(other.category(), std::system_category());
  EXPECT_EQ(other.value(), static_cast<int>(ERROR_NOT_READY));
}

}  // namespace
#endif
