// The one place text reaches the standard streams: written line by line for
// a console window someone is watching, fully buffered otherwise, and
// converted for a terminal of another character set; a stream closed at the
// start is given the null device (POSIX), so that no file takes its number;
// on Windows no file of the programs takes one at all.
#include "platform/text_output.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/os_file.h"
#include "platform/text_encoding.h"
#include "tests/support/d88_writer.h"
#include "tests/support/temp_dir.h"
#else
#include <io.h>

#include "platform/file_source.h"
#include "tests/support/d88_writer.h"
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

// What `write` puts on standard output, a file here, run in a child (the
// module's settings stay the child's); null where it or the child failed.
template <typename Write>
std::optional<std::string> StandardOutputOf(Write write) {
  const d88test::TempDir dir;
  const std::string path = (dir / "out").string();
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    if (std::freopen(path.c_str(), "w", stdout) == nullptr) ::_exit(100);
    write();
    ::_exit(d88os::FlushText(stdout) ? 0 : 101);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  const d88test::Bytes written = d88test::ReadFile(path);
  return std::string(written.begin(), written.end());
}

// In a child whose standard streams `closed` are closed at its start: 0 when
// after PrepareStandardStreams a file opened takes none of their numbers and
// a write to each closed one still fails; else what went wrong.
int ClosedStreamsAtTheStart(std::initializer_list<int> closed) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    for (const int stream : closed) ::close(stream);
    if (d88os::PrepareStandardStreams()) ::_exit(1);
    const int file = ::open("/dev/zero", O_RDONLY);
    if (file < 3) ::_exit(2);
    for (const int stream : closed) {
      if (stream == 0) continue;
      errno = 0;
      if (::write(stream, "x", 1) != -1 || errno != EBADF) ::_exit(3);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StandardStreams, AStreamClosedAtTheStartKeepsItsNumberFromEveryFile) {
  for (const auto closed : {std::initializer_list<int>{0}, {1}, {2}, {1, 2}, {0, 1, 2}}) {
    std::string which;
    for (const int stream : closed) which += std::to_string(stream) + " ";
    EXPECT_EQ(ClosedStreamsAtTheStart(closed), 0) << "closed: " << which;
  }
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
  const std::optional<std::string> written = StandardOutputOf([] {
    d88os::ConvertLines(stdout, "CP932", "UTF-8");
    // "ゲーム" in Shift-JIS, a lead byte alone, then half a line.
    d88os::WriteText(stdout, "\x83Q\x81[\x83\x80\nbad \x83\nhalf ");
    d88os::WriteText(stdout, "\x83Q");
  });
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\nbad \x83\nhalf \xE3\x82\xB2");
}

// Lines broken for a terminal's width in the set they come in: Shift-JIS
// broken on its characters' boundaries and then converted; a fixed line,
// and a line that is not Shift-JIS, whole.
TEST(TextOutput, LongLinesAreBrokenInTheirCharacterSetAndFixedLinesAreNot) {
  const std::string japanese = "d88cut: MUS001: セクター 3/1/5/1 は読み取りエラーとして記録されています";
  const std::string sjis = d88os::FromUtf8(japanese, d88os::Cp932).value();
  const std::string bad = "d88cut: \x83 a line that is not Shift-JIS, as long as the others are";
  for (const bool converted : {false, true}) {
    const std::optional<std::string> written = StandardOutputOf([&] {
      d88os::BreakLongLines(stdout, d88os::Cp932, 40);
      if (converted) d88os::ConvertLines(stdout, d88os::Cp932, d88os::Utf8);
      d88os::WriteText(stdout, sjis + "\n");
      d88os::PrintWholeLines(stdout, "%s\n", sjis.c_str());
      d88os::WriteText(stdout, bad + "\n");
    });
    ASSERT_TRUE(written.has_value()) << converted;
    const std::string broken = "d88cut: MUS001: セクター 3/1/5/1 は読み\n  取りエラーとして記録されています\n";
    const std::string expected = converted ? broken + japanese + "\n" + bad + "\n"
                                           : d88os::FromUtf8(broken, d88os::Cp932).value() + sjis + "\n" + bad + "\n";
    EXPECT_EQ(*written, expected) << converted;
  }
}
#else
// Windows: the programs open their files as handles, never as the C
// runtime's descriptors, so a closed standard stream's number stays closed
// while an image is open.
TEST(StandardStreams, AnImageOpenedTakesNoStandardStreamsNumber) {
  const d88test::TempDir dir;
  d88test::WriteFile(dir / "image.d88", d88test::Bytes(1000, 0));
  std::fflush(stdout);
  const int saved = ::_dup(1);
  ASSERT_GE(saved, 0);
  ::_close(1);
  d88::FileSource image;
  std::error_code error;
  const bool opened = image.Open((dir / "image.d88").string().c_str(), error);
  const intptr_t handle = ::_get_osfhandle(1);
  ::_dup2(saved, 1);
  ::_close(saved);
  EXPECT_TRUE(opened) << error.message();
  EXPECT_EQ(handle, -1) << "the image took standard output's descriptor";
}
#endif

}  // namespace
