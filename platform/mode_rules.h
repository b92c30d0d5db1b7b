// What a replacement keeps of the file it replaces, and when a mode that
// cannot be set is no failure: pure rules, the same on every platform, which
// the POSIX output files and the safe writer apply.
#ifndef D88CUT_PLATFORM_MODE_RULES_H
#define D88CUT_PLATFORM_MODE_RULES_H

#include <cstdint>
#include <system_error>

namespace d88os {

// What is known of the older file and of the new one when its mode is set.
struct ModeFacts {
  bool olderIsFile = false;      // a regular file had the name
  std::uint32_t olderMode = 0;   // its mode bits
  std::uint32_t olderOwner = 0;  // and owner
  std::uint32_t olderGroup = 0;  // and group
  std::uint32_t user = 0;        // who runs the program
  std::uint32_t newGroup = 0;    // the new file's group, after the try to give it the older one's
  std::uint32_t umask = 022;     // the process's umask
};

// The mode bits the new file gets: the permission bits (0777) of an older
// file of the user's own, less the group's where the new file's group is
// not the older file's (so no one may read it who could not before); what a
// new file gets (0666 less the umask) where there was none, or it was
// someone else's. Never the setuid, setgid or sticky bit.
std::uint32_t ReplacementMode(const ModeFacts& facts);

// Whether a mode or group change that failed with `error` on the file just
// created may be passed over: the file system has no such thing (ENOSYS,
// ENOTSUP, EOPNOTSUPP), or it refuses the change (EPERM) where it keeps no
// POSIX modes at all (FAT, exFAT, NTFS: `folderKeepsModes` false). The file
// then keeps the private mode it was made with.
bool ModeChangeMayBePassedOver(const std::error_code& error, bool folderKeepsModes);

}  // namespace d88os

#endif  // D88CUT_PLATFORM_MODE_RULES_H
