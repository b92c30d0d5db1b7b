/*
 * Searches a finished report for signs that it breaks a rule, and takes report text apart into
 * lines, names and counts that can be compared. Text in double quotes is emptied before the words
 * and offsets are searched, since a disk's name could hold the same ones. Both checks answer with
 * an empty string when they find nothing, and otherwise with words that say what they found.
 */
#include "tests/support/report_rules.h"

#include <algorithm>
#include <cstdio>

#include "info/report_printer.h"

namespace d88test {

// A "\n" at the very end opens no further line, but an empty line inside counts: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}

std::vector<std::string> NamesOfList(const std::string& list) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while (at < list.size()) {
    const std::size_t comma = list.find(", ", at);
    const std::string item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    at = comma == std::string::npos ? list.size() : comma + 2;
    const std::size_t dash = item.find('-');
    if (dash == std::string::npos) {
      names.push_back(item);
      continue;
    }
    // A range needs a prefix of three characters on both sides. In "MUS000-MUS002" the dash is at
    // 6, so the first number is the three characters from 3 and the last one starts at 10.
    const std::string prefix = item.substr(0, 3);
    for (int k = std::stoi(item.substr(3, dash - 3)); k <= std::stoi(item.substr(dash + 4)); ++k) {
      char name[8];
      std::snprintf(name, sizeof name, "%s%03d", prefix.c_str(), k);
      names.emplace_back(name);
    }
  }
  return names;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string WithoutImageText(const std::string& report) {
  // A name's own double quotes are escaped, so its text ends at the next one.
  std::string text;
  text.reserve(report.size());
  // Each quote is kept and switches the copying off or on: disk "AB" ok becomes disk "" ok. After
  // a quote that is never closed, the rest is dropped.
  bool quoted = false;
  for (std::size_t at = 0;;) {
    const std::size_t quote = report.find('"', at);
    if (!quoted) text.append(report, at, (quote == std::string::npos ? report.size() : quote) - at);
    if (quote == std::string::npos) return text;
    text += '"';
    quoted = !quoted;
    at = quote + 1;
  }
}

std::string StructureRemark(const std::string& report, std::span<const std::string_view> allowed) {
  static constexpr const char* Remarks[] = {
      "count says", "runs on past", "unused",    "hidden",    "\n  table ", "stored",           "not read:",
      "inside",     "mixed counts", "no record", "cut short", "left out",   "the same records",
  };
  std::string text = report;
  std::erase(text, '\r');  // the platform's line ends, read as "\n"
  text = WithoutImageText(text);
  for (const char* words : Remarks) {
    // An allowed text must equal the whole entry. The table's order, not the place in the report,
    // decides which remark is returned.
    if (std::find(allowed.begin(), allowed.end(), words) != allowed.end()) continue;
    if (text.find(words) != std::string::npos) return words;
  }
  return "";
}

std::string BrokenReportRule(const std::string& whole, std::uint64_t fileLength) {
  if (whole.size() > d88info::MaxReportBytes) {
    return "the report holds " + std::to_string(whole.size()) + " bytes, more than its limit";
  }
  const std::string report = WithoutImageText(whole);
  const std::string word = "offset ";
  for (std::size_t at = report.find(word); at != std::string::npos; at = report.find(word, at + 1)) {
    const std::size_t from = at + word.size();
    const std::size_t end = report.find_first_not_of("0123456789", from);
    // An offset equal to the length passes: in a file of 100 bytes, 100 is kept and 101 is
    // reported.
    const std::string number = report.substr(from, end - from);
    // 20 digits or more is past any file.
    if (!number.empty() && (number.size() >= 20 || std::stoull(number) > fileLength)) {
      return "a place beyond the file's " + std::to_string(fileLength) + " bytes: " + report.substr(at, 100);
    }
  }
  return "";
}

}  // namespace d88test
