// The walk of a whole image allocates nothing on the heap: every buffer is
// static or on the stack. This binary counts every operator new while a run
// of d88cut is under way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "tests/support/d88_writer.h"
#include "tool/run.h"
#include "tests/support/temp_dir.h"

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
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir / "out");

  std::string program = "d88cut";
  std::string image = (dir / "image.d88").string();
  char* argv[] = {program.data(), image.data(), nullptr};
  // Keep the Shift-JIS lines out of the test log.
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);

  counting = true;
  const int status = d88cut::Run(2, argv);
  counting = false;

  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(null);
  std::filesystem::current_path(previous);

  EXPECT_EQ(status, 0);
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "out"), {}), 26);
}

}  // namespace
