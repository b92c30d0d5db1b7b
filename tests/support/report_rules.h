// The rules every report of d88info keeps, whatever the image: it holds no
// more than its limit, and every place it says something is at ("offset N")
// lies within the file. A disk's name, which may say anything, is not read
// for them. Checked by the tests on their images and by the
// fuzz target on any.
#ifndef D88CUT_TESTS_SUPPORT_REPORT_RULES_H
#define D88CUT_TESTS_SUPPORT_REPORT_RULES_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace d88test {

// How often `part` stands in `text`, overlaps counted.
std::size_t Count(const std::string& text, const std::string& part);

// The lines of `text`, without their line ends.
std::vector<std::string> LinesOf(const std::string& text);

// The file names a report's list of them names, one by one, in its order:
// "PROG, MUS000-MUS002" as PROG, MUS000, MUS001, MUS002.
std::vector<std::string> NamesOfList(const std::string& list);

// `report` with every text in double quotes left empty: a disk's name is the
// image's own text, so it may hold any of the report's words or numbers.
std::string WithoutImageText(const std::string& report);

// The first words of `report` that the report of a clean image never holds
// (a structure out of the ordinary: a count that lies, a walk past its room,
// a hidden disk, a table cut short, ...), read past the disks' names; empty
// when it holds none. The words in `allowed` are passed over: what the image
// is known to hold (a sector stored twice on purpose).
std::string StructureRemark(const std::string& report, std::span<const std::string_view> allowed = {});

// The first rule that `report`, of a file of `fileLength` bytes, breaks, with
// the words that break it; empty when it keeps them all.
std::string BrokenReportRule(const std::string& report, std::uint64_t fileLength);

}  // namespace d88test

#endif  // D88CUT_TESTS_SUPPORT_REPORT_RULES_H
