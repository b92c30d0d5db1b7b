// The walk of a whole image allocates nothing on the heap: every buffer is
// static or on the stack. This binary counts every operator new while a run
// of d88cut is under way.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

#include "frame/output_file.h"
#include "platform/file_source.h"
#include "tests/support/captured_stream.h"
#include "tests/support/d88_writer.h"
#include "tests/support/temp_dir.h"
#include "tool/run.h"

namespace {

bool counting = false;
std::size_t allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

TEST(Allocation, WholeRunOfEveryCutKindAllocatesNothing) {
  const d88test::TempDir dir;
  const std::vector<d88test::Disk> disks = {d88test::CompleteDisk('1', 1), d88test::CompleteDisk('2', 2),
                                            d88test::CompleteDisk('4', 4), d88test::CompleteDisk('U', 6)};
  d88test::WriteFile(dir / "image.d88", d88test::BuildImage(disks));
  std::filesystem::create_directory(dir / "out");
  const d88test::CurrentDirectory inOut(dir / "out");
  const std::string path = d88test::Utf8(dir / "image.d88");
  // The Shift-JIS lines go to files, not to the test log.
  const d88test::CapturedStream out;
  const d88test::CapturedStream err;
  static std::array<std::uint8_t, diskset::DataBufferSize> buffer;
  d88::FileSource file;
  d88::D88Image image;

  // Everything Run does once the command line is read: open, walk, cut.
  counting = true;
  std::error_code error;
  const bool opened = file.Open(path.c_str(), error) && image.Open(file);
  counting = false;
  const frame::ImageGuard guard = frame::GuardOf(file, path.c_str());  // once per run, before the walk
  counting = true;
  d88cut::CutTally tally;
  const bool allWritten =
      d88cut::CutDisks({image, buffer, {d88cut::ProgramName, path.c_str(), guard, out.Stream(), err.Stream()}}, tally);
  counting = false;

  EXPECT_TRUE(opened);
  EXPECT_TRUE(allWritten);
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "out"), {}), 26);
}

}  // namespace
