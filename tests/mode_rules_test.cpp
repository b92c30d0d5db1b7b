// What a replacement keeps of the older file's mode, and which failures to
// set a mode are passed over: the pure rules, as a table.
#include "platform/mode_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(ModeRules, AReplacementKeepsOnlyThePermissionsOfTheUsersOwnFile) {
  struct Case {
    const char* what;
    d88os::ModeFacts facts;
    std::uint32_t mode;
  };
  // The baseline is a file the user owns whose group the new file shares, so a row changes only
  // the fact it is about. Passing 200 as newGroup breaks the group match with 100, and 0664 loses
  // its middle digit: 0604.
  const auto own = [](std::uint32_t mode, std::uint32_t newGroup = 100) {
    return d88os::ModeFacts{.olderIsFile = true,
                            .olderMode = mode,
                            .olderOwner = 1000,
                            .olderGroup = 100,
                            .user = 1000,
                            .newGroup = newGroup,
                            .umask = 022};
  };
  // 06777 has every permission bit set, so any bit taken from the stranger's file would show
  // against the expected 0666 & ~022 = 0644.
  d88os::ModeFacts stranger = own(06777);
  stranger.olderOwner = 1001;
  // Mode 0 with a matching owner: only olderIsFile tells this case from the user's own file. With
  // umask 002 the result is 0666 & ~002 = 0664, not the 0644 that 022 gives.
  d88os::ModeFacts none = own(0);
  none.olderIsFile = false;
  none.umask = 002;
  for (const Case& c : {
           Case{"the user's own 0640", own(0640), 0640},
           Case{"setuid, setgid and sticky bits dropped", own(07755), 0755},
           Case{"another group now (a setgid folder): no group bits", own(0664, 200), 0604},
           Case{"a stranger's file: what a new file gets", stranger, 0644},
           Case{"no older file: 0666 less the umask", none, 0664},
       }) {
    EXPECT_EQ(d88os::ReplacementMode(c.facts), c.mode) << c.what;
  }
}

TEST(ModeRules, AModeChangeIsPassedOverOnlyWhereTheFileSystemHasNone) {
  struct Case {
    std::errc error;
    // Decides the outcome for operation_not_permitted alone; the other rows use the value under
    // which the opposite answer would be likelier.
    bool folderKeepsModes;
    bool passedOver;
  };
  for (const Case& c : {
           Case{std::errc::function_not_supported, true, true},
           Case{std::errc::not_supported, true, true},
           Case{std::errc::operation_not_supported, true, true},
           Case{std::errc::operation_not_permitted, false, true},
           Case{std::errc::operation_not_permitted, true, false},
           Case{std::errc::permission_denied, false, false},
           Case{std::errc::io_error, false, false},
           Case{std::errc::read_only_file_system, false, false},
       }) {
    // make_error_code gives the generic category, which the system-category check below contrasts
    // with.
    EXPECT_EQ(d88os::ModeChangeMayBePassedOver(std::make_error_code(c.error), c.folderKeepsModes), c.passedOver)
        << std::make_error_code(c.error).message() << (c.folderKeepsModes ? ", modes kept" : ", no modes");
  }
  // A Windows error of the same number is not an errno.
  EXPECT_FALSE(d88os::ModeChangeMayBePassedOver(std::error_code(EPERM, std::system_category()), false));
}

}  // namespace
