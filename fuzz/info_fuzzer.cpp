// d88info's report on any image held in memory: whatever the image, the
// report keeps its rules (tests/support/report_rules.h): it stays within its
// limit and names no place outside the file. The same report in Japanese,
// for a UTF-8 terminal, stays within the limit too and is UTF-8 throughout,
// whatever bytes the image's names hold.
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_input.h"
#include "info/disk_report.h"
#include "platform/text_encoding.h"
#include "tests/support/report_rules.h"
#include "tests/support/temp_dir.h"

namespace {

// The report goes to a file of a private folder, read back after each input.
const std::filesystem::path& ReportPath() {
  static const d88test::TempDir dir;  // removed when the process ends
  static const std::filesystem::path path = dir.path() / "report.txt";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  d88::D88Image image;
  image.Open(std::span<const std::uint8_t>(data, size));
  std::FILE* out = std::fopen(ReportPath().string().c_str(), "w+b");
  if (out == nullptr) d88fuzz::Fail("cannot open the report file");
  d88info::ReportImage(image, size, out);
  std::string report;
  std::rewind(out);
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) report += static_cast<char>(c);
  std::fclose(out);
  const std::string broken = d88test::BrokenReportRule(report, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "%s\n", broken.c_str());
    d88fuzz::Fail("a report rule");
  }
  const std::string japanese =
      d88info::ReportText(image, size, frame::Voice{frame::Language::Japanese, d88os::Utf8, true});
  if (japanese.size() > d88info::MaxReportBytes) d88fuzz::Fail("a Japanese report past its limit");
  if (!d88os::IsUtf8(japanese)) d88fuzz::Fail("a Japanese report that is not UTF-8");
  return 0;
}
