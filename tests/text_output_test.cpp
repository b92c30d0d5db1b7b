// The one place text reaches the standard streams: written line by line for
// a console window someone is watching, fully buffered otherwise.
#include "platform/text_output.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "tests/support/temp_dir.h"
#endif

namespace {

#ifndef _WIN32
// Bytes that reached standard output's file, without a flush of its own,
// after one line was written; in a child, so the test's own output stays.
long ReachedAfterOneLine(const char* path, bool lineByLine) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    // A file, so fully buffered, as standard output is when it is no terminal.
    if (std::freopen(path, "w", stdout) == nullptr) ::_exit(100);
    d88os::WriteLineByLine(lineByLine);
    d88os::PrintText(stdout, "cutting ... %s\n", "PROG");
    struct stat status {};
    ::stat(path, &status);
    ::_exit(static_cast<int>(status.st_size));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TextOutput, LineByLineEachLineIsOutAtOnceOtherwiseItWaitsInTheBuffer) {
  const d88test::TempDir dir;
  const std::string path = (dir / "out").string();
  EXPECT_EQ(ReachedAfterOneLine(path.c_str(), true), 17);
  EXPECT_EQ(ReachedAfterOneLine(path.c_str(), false), 0);
}
#endif

}  // namespace
