// The one place text reaches the standard streams: written line by line for
// a console window someone is watching, fully buffered otherwise, and
// converted for a terminal of another character set.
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

// Lines converted for a terminal of another character set, one by one: a
// line that is not Shift-JIS goes out as its bytes and takes no other line
// with it; the rest of a line waits for its end, or for a flush.
TEST(TextOutput, ConvertedLinesAreConvertedOneByOne) {
  const d88test::TempDir dir;
  const std::string path = (dir / "out").string();
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    if (std::freopen(path.c_str(), "w", stdout) == nullptr) ::_exit(100);
    d88os::ConvertLines(stdout, "CP932", "UTF-8");
    // "ゲーム" in Shift-JIS, a lead byte alone, then half a line.
    d88os::WriteText(stdout, "\x83Q\x81[\x83\x80\nbad \x83\nhalf ");
    d88os::WriteText(stdout, "\x83Q");
    ::_exit(d88os::FlushText(stdout) ? 0 : 101);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::FILE* in = std::fopen(path.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  std::string written(256, '\0');
  written.resize(std::fread(written.data(), 1, written.size(), in));
  std::fclose(in);
  EXPECT_EQ(written, "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\nbad \x83\nhalf \xE3\x82\xB2");
}
#endif

}  // namespace
