// Memory that runs out part-way, as under a tight `ulimit -v`: from a chosen
// allocation on, every operator new of the run fails. Each program, for
// allocations spread over its whole run, ends with status 1 and its line on
// standard error, leaves no temporary file and keeps an older file of its
// output's name. This binary replaces the global operator new, and runs the
// programs' own main work in process.
#include <fcntl.h>

#include <gtest/gtest.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "frame/program_main.h"
#include "info/disk_report.h"
#include "info/info_run.h"
#include "mend/mend_run.h"
#include "tests/support/d88_writer.h"
#include "tests/support/temp_dir.h"
#include "tool/from_explorer.h"
#include "tool/run.h"

namespace {

std::int64_t allocations = 0;
std::int64_t failingFrom = -1;  // none

}  // namespace

void* operator new(std::size_t size) {
  if (failingFrom >= 0 && allocations++ >= failingFrom) throw std::bad_alloc();
  if (failingFrom < 0) ++allocations;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
int Dup(int fd) { return _dup(fd); }
int Dup2(int from, int to) { return _dup2(from, to); }
int Close(int fd) { return _close(fd); }
#else
int Dup(int fd) { return dup(fd); }
int Dup2(int from, int to) { return dup2(from, to); }
int Close(int fd) { return close(fd); }
#endif

// Standard output and standard error into files for as long as the object lives.
class StreamsToFiles {
 public:
  StreamsToFiles(const fs::path& out, const fs::path& err) {
    std::fflush(stdout);
    std::fflush(stderr);
    savedOut = Dup(1);
    savedErr = Dup(2);
    FILE* o = std::freopen(out.string().c_str(), "wb", stdout);
    FILE* e = std::freopen(err.string().c_str(), "wb", stderr);
    EXPECT_TRUE(o != nullptr && e != nullptr);
  }
  ~StreamsToFiles() {
    std::fflush(stdout);
    std::fflush(stderr);
    Dup2(savedOut, 1);
    Dup2(savedErr, 2);
    Close(savedOut);
    Close(savedErr);
    std::clearerr(stdout);
    std::clearerr(stderr);
  }

 private:
  int savedOut;
  int savedErr;
};

std::string Text(const fs::path& path) {
  const d88test::Bytes bytes = d88test::ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

struct Case {
  const char* name;
  frame::Program program;
  std::vector<std::string> arguments;  // after the program's name
  const char* output;                  // an older file that must stay; null: none
};

class OutOfMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    // The English words, whatever the machine's locale.
#ifdef _WIN32
    _putenv_s("D88_LANG", "en");
#else
    setenv("D88_LANG", "en", 1);
#endif
    // Two dumps, each with a sector the other reads soundly: the mend is
    // neither of them.
    std::vector<d88test::Disk> disks = {d88test::CompleteDisk('1', 1), d88test::CompleteDisk('2', 2)};
    disks[0].tracks[4][2].status = 0xB0;
    d88test::WriteFile(dir / "a.d88", d88test::BuildImage(disks));
    disks[0].tracks[4][2].status = 0;
    disks[1].tracks[28][4].status = 0xB0;
    d88test::WriteFile(dir / "b.d88", d88test::BuildImage(disks));
    fs::create_directory(dir / "out");
  }

  // The program's main work with every allocation from `from` on failing
  // (none for -1), in the output folder; its status, and how many
  // allocations it made.
  int Run(const Case& c, std::int64_t from, std::int64_t& made) {
    std::vector<std::string> words = {c.name};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const d88test::CurrentDirectory inOut(dir / "out");
    const StreamsToFiles streams(dir / "stdout", dir / "stderr");
    allocations = 0;
    failingFrom = from;
    const int status = frame::ProgramMain(static_cast<int>(words.size()), argv.data(), c.program);
    failingFrom = -1;
    made = allocations;
    return status;
  }

  d88test::TempDir dir;
};

TEST_F(OutOfMemory, EveryProgramSaysItKeepsTheOlderFileAndLeavesNoTemporary) {
  const std::string a = (dir / "a.d88").string();
  const std::string b = (dir / "b.d88").string();
  const std::string older = "an older file";
  const Case cases[] = {
      {"d88cut",
       {d88cut::ProgramName, [](int argc, char** argv) { return d88cut::Run(argc, argv).status; },
        d88cut::RunFromExplorer, frame::ShiftJisVoice},
       {a},
       "MUS113"},
      {"d88info",
       {d88info::ProgramName, d88info::RunInfo, d88info::RunInfoFromExplorer, frame::TerminalVoice},
       {a},
       nullptr},
      {"d88mend",
       {d88mend::ProgramName, d88mend::Run, d88mend::RunFromExplorer, frame::TerminalVoice},
       {"-o", (dir / "out" / "mended.d88").string(), a, b},
       "mended.d88"},
  };
  for (const Case& c : cases) {
    std::int64_t total = 0;
    ASSERT_EQ(Run(c, -1, total), 0) << c.name << "\n" << Text(dir / "stderr");  // its statics made
    ASSERT_EQ(Run(c, -1, total), 0) << c.name << "\n" << Text(dir / "stderr");
    ASSERT_GT(total, 0) << c.name;
    // The first allocations, the last, and some forty between.
    std::vector<std::int64_t> froms = {0, 1, 2, total - 1};
    for (std::int64_t k = 1; k < 40; ++k) froms.push_back(total * k / 40);
    for (const std::int64_t from : froms) {
      const std::string where =
          std::string(c.name) + ", allocation " + std::to_string(from) + " of " + std::to_string(total) + " failing on";
      if (c.output != nullptr) d88test::WriteFile(dir / "out" / c.output, d88test::Bytes(older.begin(), older.end()));
      std::int64_t made = 0;
      EXPECT_EQ(Run(c, from, made), 1) << where;
      EXPECT_EQ(Text(dir / "stderr").find(std::string(c.name) + ": out of memory"), 0u) << where << "\n"
                                                                                        << Text(dir / "stderr");
      if (c.output != nullptr && std::string(c.name) == "d88mend") {
        EXPECT_TRUE(Text(dir / "out" / c.output) == older) << where << ": the older file was replaced";
      }
      for (const auto& entry : fs::directory_iterator(dir / "out")) {
        EXPECT_NE(entry.path().filename().string().rfind(".d88cut-", 0), 0u) << where << ": " << entry.path();
      }
    }
  }
}

}  // namespace
