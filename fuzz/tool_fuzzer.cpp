// Runs the whole d88cut walk — recognition and cutting — on any image inside
// a private folder, and checks that only the tool's own file names can appear
// there, each with the size of its catalogue row.
#include <map>
#include <string>
#include <system_error>

#include "cut_catalogue.h"
#include "d88_writer.h"
#include "fuzz_input.h"
#include "recognition.h"
#include "run.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Every file d88cut may write, with its size, from the tool's own tables.
std::map<std::string, std::uintmax_t> ExpectedFiles() {
  std::map<std::string, std::uintmax_t> files;
  for (const d88cut::DiskKind& kind : d88cut::DiskKinds) {
    if (kind.cuts == nullptr) continue;
    d88cut::ForEachCut(*kind.cuts, [&](const char* name, const d88cut::CutEntry& row) {
      files[name] = static_cast<std::uintmax_t>(row.count);
    });
  }
  return files;
}

// Both removed when the process ends.
const d88test::TempDir& ImageDirectory() {
  static const d88test::TempDir dir;
  return dir;
}
const d88test::TempDir& WorkDirectory() {
  static const d88test::TempDir dir;
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fs::current_path(WorkDirectory().path());  // d88cut writes into the current directory
  if (std::freopen("/dev/null", "w", stdout) == nullptr) d88fuzz::Fail("cannot silence stdout");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::map<std::string, std::uintmax_t> expected = ExpectedFiles();
  const fs::path imagePath = ImageDirectory() / "image.d88";
  d88test::WriteFile(imagePath, std::span(data, size));
  for (const auto& entry : fs::directory_iterator(WorkDirectory().path())) fs::remove_all(entry.path());

  std::string program = "d88cut";
  std::string path = imagePath.string();
  char* argv[] = {program.data(), path.data(), nullptr};
  const int status = d88cut::Run(2, argv);
  d88cut::Image.Close();  // the program-wide image outlives one run
  std::clearerr(stdout);
  if (status != 0 && status != 1) d88fuzz::Fail("exit status other than 0 or 1");

  for (const auto& entry : fs::directory_iterator(WorkDirectory().path())) {
    const auto found = expected.find(entry.path().filename().string());
    if (found == expected.end()) d88fuzz::Fail("a file of a name d88cut never writes");
    std::error_code error;
    if (!entry.is_regular_file() || fs::file_size(entry.path(), error) != found->second) {
      d88fuzz::Fail("a file of the wrong size");
    }
  }
  return 0;
}
