/*
 * Builds the expected lines by concatenation, the numbered ones from Names through Cutting.
 */
#include "tests/support/cut_words.h"

namespace d88test {

std::string Found(const std::string& disk) {
  return disk + " \x82\xF0\x94\x46\x8E\xAF\x82\xB5\x82\xDC\x82\xB5\x82\xBD.\n";
}

std::string Cutting(const std::string& file) { return "cutting ... " + file + "\n"; }

std::vector<std::string> Names(const std::string& prefix, int first, int last) {
  std::vector<std::string> names;
  // One zero goes before numbers below 10, so 9 gives 09 and 10 stays 10; a first above last gives
  // no names.
  for (int i = first; i <= last; ++i) names.push_back(prefix + (i < 10 ? "0" : "") + std::to_string(i));
  return names;
}

std::string Numbered(const std::string& prefix, int first, int last) {
  std::string lines;
  for (const std::string& name : Names(prefix, first, last)) lines += Cutting(name);
  return lines;
}

}  // namespace d88test
