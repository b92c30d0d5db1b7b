/*
 * Decides from the facts and errors it is given alone, with no system call.
 */
#include "platform/mode_rules.h"

#include <cerrno>

namespace d88os {

std::uint32_t ReplacementMode(const ModeFacts& facts) {
  constexpr std::uint32_t Permissions = 0777;
  constexpr std::uint32_t GroupBits = 0070;
  if (!facts.olderIsFile || facts.olderOwner != facts.user) return 0666 & ~facts.umask;
  std::uint32_t mode = facts.olderMode & Permissions;
  // An older 0664 becomes 0604 when the groups differ.
  if (facts.newGroup != facts.olderGroup) mode &= ~GroupBits;
  return mode;
}

bool ModeChangeMayBePassedOver(const std::error_code& error, bool folderKeepsModes) {
  if (error.category() != std::generic_category()) return false;
  switch (error.value()) {
    case ENOSYS:
    case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
    // Where both names have one value, as on Linux, a second case label would not compile.
    case EOPNOTSUPP:
#endif
      return true;
    case EPERM:
      return !folderKeepsModes;
    default:
      return false;
  }
}

}  // namespace d88os
