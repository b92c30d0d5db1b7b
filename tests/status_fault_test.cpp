// Every program, with each status call on an open file failing in turn (the
// image, each dump, at the start and at the end of the run): the failure is
// said with its reason and the status is 1, never a run that read an empty
// file and called it success; an older output is never replaced by such a
// run. The calls fail through a preloaded library (Linux). And d88info's
// report and page beside an image, which are one result: neither replaces
// its older file alone.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/d88_writer.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  const char* name;
  std::vector<std::string> argv;
  const char* output;  // an older file a failing run must leave as it was; null: none
};

class StatusFault : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<d88test::Disk> disks = {d88test::CompleteDisk('1', 1), d88test::CompleteDisk('2', 2)};
    const d88test::Bytes image = d88test::BuildImage(disks);
    d88test::WriteFile(dir / "a.d88", image);
    d88test::WriteFile(dir / "b.d88", image);
    fs::create_directory(dir / "out");
  }

  // A run of `program` in the output folder, with fstat call `failing` (none
  // for -1) failing, or with `grown` saying the file grew; how many fstat
  // calls it made.
  d88test::ProcessResult RunFailing(const Program& program, long failing, long& calls, bool grown = false,
                                    const fs::path& only = {}) {
    d88test::ProcessOptions options;
    options.workingDirectory = dir / "out";
    options.environment.push_back({"LD_PRELOAD", D88TEST_FAILING_FSTAT});
    // A sanitized program lets the library come before its runtime.
    options.environment.push_back({"ASAN_OPTIONS", "verify_asan_link_order=0"});
    options.environment.push_back({"D88TEST_FSTAT_CALL", std::to_string(failing)});
    if (grown) options.environment.push_back({"D88TEST_FSTAT_FAULT", "grown"});
    if (!only.empty()) options.environment.push_back({"D88TEST_FSTAT_FILE", only.string()});
    options.environment.push_back({"D88TEST_FSTAT_COUNT", (dir / "calls").string()});
    const d88test::ProcessResult result = d88test::RunProcess(program.argv, options);
    std::ifstream count(dir / "calls");
    calls = -1;
    count >> calls;
    return result;
  }

  d88test::TempDir dir;
};

TEST_F(StatusFault, EveryFailedStatusCallIsSaidWithItsReasonAndStatus1) {
  const std::string a = (dir / "a.d88").string();
  const std::string b = (dir / "b.d88").string();
  const std::string older = "an older file";
  for (const Program& program : {
           Program{"d88cut", {D88CUT_PATH, a}, "PROG"},
           Program{"d88info", {D88INFO_PATH, a}, nullptr},
           Program{"d88mend", {D88MEND_PATH, "-o", "mended.d88", a, b}, "mended.d88"},
       }) {
    long calls = 0;
    const d88test::ProcessResult clean = RunFailing(program, -1, calls);
    ASSERT_EQ(clean.status, 0) << program.name << "\n" << clean.err;
    ASSERT_GE(calls, 2) << program.name << ": its input's status is read at the start and at the end";
    for (long failing = 0; failing < calls; ++failing) {
      if (program.output != nullptr)
        d88test::WriteFile(dir / "out" / program.output, d88test::Bytes(older.begin(), older.end()));
      long ignored = 0;
      const d88test::ProcessResult result = RunFailing(program, failing, ignored);
      const std::string where = std::string(program.name) + ", fstat call " + std::to_string(failing) + " failing";
      EXPECT_EQ(result.status, 1) << where << "\n" << result.out << result.err;
      EXPECT_NE(result.err.find("Input/output error"), std::string::npos) << where << "\n" << result.err;
      // d88cut replaces each file as it is cut, as ever; d88mend's one
      // output takes its name only when the whole run has held.
      if (std::string(program.name) == "d88mend") {
        const d88test::Bytes kept = d88test::ReadFile(dir / "out" / program.output);
        EXPECT_TRUE(std::string(kept.begin(), kept.end()) == older) << where << ": the older output was replaced";
      }
    }
  }
}

// A dump that another program writes while d88mend reads it: what was read
// may not be one dump, so the image does not take its name and an older one
// stays.
TEST_F(StatusFault, DumpThatChangesDuringTheMendLeavesTheOlderImage) {
  const Program mend{
      "d88mend", {D88MEND_PATH, "-o", "mended.d88", (dir / "a.d88").string(), (dir / "b.d88").string()}, "mended.d88"};
  const fs::path second = fs::canonical(dir / "b.d88");
  long calls = 0;
  ASSERT_EQ(RunFailing(mend, -1, calls, false, second).status, 0);
  ASSERT_GE(calls, 2);
  const std::string older = "an older image";
  d88test::WriteFile(dir / "out" / "mended.d88", d88test::Bytes(older.begin(), older.end()));
  long ignored = 0;
  // The last status call on the second dump is the one that looks for a change.
  const d88test::ProcessResult changed = RunFailing(mend, calls - 1, ignored, true, second);
  EXPECT_EQ(changed.status, 1);
  EXPECT_NE(changed.err.find("d88mend: " + (dir / "b.d88").string() + ": the image changed while it was read\n"),
            std::string::npos)
      << changed.err;
  EXPECT_EQ(changed.out.find("written"), std::string::npos) << changed.out;
  const d88test::Bytes kept = d88test::ReadFile(dir / "out" / "mended.d88");
  EXPECT_TRUE(std::string(kept.begin(), kept.end()) == older) << "the older image was replaced";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), {}), 1) << "a temporary is left";
}

// An image that changes while d88info reports it from Explorer: the report
// and the page beside it are not replaced by those of what may not be one
// image.
TEST_F(StatusFault, ImageThatChangesLeavesTheOlderReportBesideIt) {
  const fs::path image = fs::canonical(dir / "a.d88");
  const Program info{"d88info", {D88INFO_FROM_EXPLORER_PATH, image.string()}, nullptr};
  long calls = 0;
  ASSERT_EQ(RunFailing(info, -1, calls, false, image).status, 0);
  const std::vector<fs::path> beside = {dir / "a.d88.d88info.txt", dir / "a.d88.d88info.html"};
  for (const fs::path& file : beside) ASSERT_TRUE(fs::exists(file)) << file;
  ASSERT_GE(calls, 2);
  const std::string older = "an older report";
  for (const fs::path& file : beside) d88test::WriteFile(file, d88test::Bytes(older.begin(), older.end()));
  long ignored = 0;
  const d88test::ProcessResult changed = RunFailing(info, calls - 1, ignored, true, image);
  EXPECT_EQ(changed.status, 1);
  EXPECT_NE(changed.err.find("the image changed while it was read"), std::string::npos) << changed.err;
  for (const fs::path& file : beside) {
    const d88test::Bytes kept = d88test::ReadFile(file);
    EXPECT_TRUE(std::string(kept.begin(), kept.end()) == older) << file << ": the older one was replaced";
  }
}

// The page beside the image cannot be written (its name is a folder's): the
// run fails, and the report beside it is not replaced either, since the two
// are one result.
TEST_F(StatusFault, PageThatCannotBeWrittenLeavesTheOlderReportToo) {
  const fs::path image = fs::canonical(dir / "a.d88");
  const std::string older = "an older report";
  d88test::WriteFile(dir / "a.d88.d88info.txt", d88test::Bytes(older.begin(), older.end()));
  fs::create_directory(dir / "a.d88.d88info.html");
  d88test::ProcessOptions options;
  options.workingDirectory = dir.path();
  const d88test::ProcessResult result = d88test::RunProcess({D88INFO_FROM_EXPLORER_PATH, image.string()}, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("cannot write a.d88.d88info.html"), std::string::npos) << result.err;
  const d88test::Bytes kept = d88test::ReadFile(dir / "a.d88.d88info.txt");
  EXPECT_TRUE(std::string(kept.begin(), kept.end()) == older) << "the report was replaced without its page";
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    EXPECT_NE(entry.path().filename().string().rfind(".d88cut-", 0), 0u) << entry.path() << " is left";
  }
}

}  // namespace
