// d88info's report on any image held in memory: whatever the image, the
// report keeps its rules (tests/support/report_rules.h): it stays within its
// limit and names no place outside the file. At a small limit (the same
// walk's model, printed again), every disk's summary comes before any track
// line: a report that is not cut short names every disk of the directory,
// and one that is holds no track line. On one input in 64, also: the report
// written to a file is the same bytes; the walk that keeps the data for the
// other forms tells the same text; the report as data parses (a strict
// reader) within its bound, and the page holds it whole; and the same report
// in Japanese, for a UTF-8 terminal, stays within the limit and is UTF-8
// throughout, whatever bytes the image's names hold. A file named only as
// another format is one no cut delivers a byte from.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "d88/other_formats.h"
#include "diskset/recognition.h"
#include "fuzz/fuzz_input.h"
#include "info/disk_report.h"
#include "info/report_json.h"
#include "info/report_model.h"
#include "info/report_page.h"
#include "platform/text_encoding.h"
#include "tests/support/json_reader.h"
#include "tests/support/report_rules.h"
#include "tests/support/temp_dir.h"

namespace {

// The report goes to a file of a private folder, read back after each input.
const std::filesystem::path& ReportPath() {
  static const d88test::TempDir dir;  // removed when the process ends
  static const std::filesystem::path path = dir.path() / "report.txt";
  return path;
}

// The number at `text` as the report writes it (digits only), and where it
// ends; null where there is none.
const char* NumberAt(const char* text, const char* end, long& value) {
  if (text == end || *text < '0' || *text > '9') return nullptr;
  const auto [after, error] = std::from_chars(text, end, value);
  return error == std::errc() ? after : nullptr;
}

// The disks the report names: each in its own block ("disk 3: ..."), or
// several in a line that stands for them ("disks 2-63: ..."). One pass over
// the report, however many disks the image has.
std::vector<bool> NamedDisks(std::string_view report, std::int32_t disks) {
  std::vector<bool> named(static_cast<std::size_t>(disks));
  const char* const end = report.data() + report.size();
  for (std::size_t at = report.find('\n'); at != std::string_view::npos; at = report.find('\n', at + 1)) {
    const std::string_view line = report.substr(at + 1);
    long first = -1;
    long last = -1;
    if (line.starts_with("disk ")) {
      const char* after = NumberAt(line.data() + 5, end, first);
      if (after == nullptr || !std::string_view(after, end).starts_with(": ")) continue;
      last = first;
    } else if (line.starts_with("disks ")) {
      const char* after = NumberAt(line.data() + 6, end, first);
      if (after == nullptr || after == end || *after != '-') continue;
      after = NumberAt(after + 1, end, last);
      if (after == nullptr || after == end || *after != ':') continue;
    } else {
      continue;
    }
    for (long k = first; k <= last && k < disks; ++k) named[static_cast<std::size_t>(k)] = true;
  }
  return named;
}

// One input in this many also takes the costly checks: their cost is some
// seven runs of the others', and at a thousand runs a second this is still
// fifteen inputs a second, each mutation drawing again.
constexpr std::uint32_t SampleEvery = 64;

// What a page holds beside its data, at most.
constexpr std::size_t PageShell = 64 << 10;

// A limit at which the track lines of a few disks pass it.
constexpr std::size_t SmallLimit = 16 << 10;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  d88::D88Image image;
  image.Open(input);
  // One walk of the image; its text printed at the report's limit, and
  // below at a small one.
  std::string report;  // with "\n" line ends, as a file gets it
  d88info::ReportPrinter full(report, false);
  const d88info::ReportModel model = d88info::MakeReport(image, size, full);
  d88info::PrintReport(model, full);
  // A file that d88cut cuts anything from is never only called another
  // format: where one is named and nothing follows, no cut delivers a byte.
  // Read from the walk's facts, never from the text, where a disk's name may
  // say anything.
  if (model.files.outcomes.Written().any() && d88::OtherFormatOf(image, size) != d88::OtherFormat::None &&
      !diskset::RecognisesADisk(image)) {
    d88fuzz::Fail("a file d88cut cuts from named only as another format");
  }
  const std::string broken = d88test::BrokenReportRule(report, size);
  if (!broken.empty()) {
    std::fprintf(stderr, "%s\n", broken.c_str());
    d88fuzz::Fail("a report rule");
  }

  if (d88fuzz::Sampled(input, SampleEvery)) {
    std::FILE* out = std::fopen(ReportPath().string().c_str(), "w+b");
    if (out == nullptr) d88fuzz::Fail("cannot open the report file");
    {
      d88info::ReportPrinter toFile(out);
      d88info::PrintReport(model, toFile);
    }
    std::string written(static_cast<std::size_t>(std::ftell(out)), '\0');
    std::rewind(out);
    if (std::fread(written.data(), 1, written.size(), out) != written.size())
      d88fuzz::Fail("cannot read the report file");
    std::fclose(out);
    if (written != report) d88fuzz::Fail("a report written to a file that differs");
    const std::string japanese =
        d88info::ReportText(image, size, frame::Voice{frame::Language::Japanese, d88os::Utf8, true});
    if (japanese.size() > d88info::MaxReportBytes) d88fuzz::Fail("a Japanese report past its limit");
    if (!d88os::IsUtf8(japanese)) d88fuzz::Fail("a Japanese report that is not UTF-8");

    // The walk that keeps the data prints the same text.
    std::string text;
    d88info::ReportPrinter sizes(text, false);
    const d88info::ReportModel withData = d88info::MakeReport(image, size, sizes, {.data = true});
    d88info::PrintReport(withData, sizes);
    if (text != report) d88fuzz::Fail("the walk for the data tells another text");
    const std::string document = d88info::ReportJson(withData, "image.d88");
    if (document.size() > d88info::MaxDataBytes) d88fuzz::Fail("the report as data past its bound");
    std::string why;
    if (!d88test::ReadJson(document, &why)) {
      std::fprintf(stderr, "%s\n", why.c_str());
      d88fuzz::Fail("the report as data is not JSON");
    }
    const std::string page = d88info::ReportPage(withData, "image.d88", frame::Language::Japanese);
    if (page.size() > d88info::MaxDataBytes + PageShell || !page.ends_with("</html>\n")) {
      d88fuzz::Fail("a page past its bound, or not whole");
    }
  }

  // A report that fits the small limit whole, with room to spare for the
  // line a cut-short report ends with and the one that says what was left
  // out, is the same at it.
  std::string small = report;
  d88info::ReportPrinter printer(small, false, SmallLimit);
  if (report.size() + 1024 > SmallLimit) {
    small.clear();
    d88info::PrintReport(model, printer);
  }
  if (small.size() > SmallLimit) d88fuzz::Fail("a report past its limit");
  if (printer.Full()) {
    if (small.find("\n  track ") != std::string::npos) d88fuzz::Fail("a track line before a summary it cut off");
  } else {
    for (const bool named : NamedDisks(small, image.DiskCount())) {
      if (!named) d88fuzz::Fail("a disk whose summary is missing");
    }
  }
  return 0;
}
