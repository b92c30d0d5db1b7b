// What d88cut prints, as the tests pin it: the Shift-JIS line for a disk it
// finds and the line for each file it cuts.
#ifndef D88CUT_TESTS_SUPPORT_CUT_WORDS_H
#define D88CUT_TESTS_SUPPORT_CUT_WORDS_H

#include <string>
#include <vector>

namespace d88test {

// "Program Disk を発見しました." as Shift-JIS, with its newline.
std::string Found(const std::string& disk);

// "cutting ... NAME" with its newline.
std::string Cutting(const std::string& file);

// PREFIX + two digits, for first..last: "MUS0", 0, 2 -> MUS000 MUS001 MUS002.
std::vector<std::string> Names(const std::string& prefix, int first, int last);

// The "cutting" lines of the files Names gives, in that order.
std::string Numbered(const std::string& prefix, int first, int last);

}  // namespace d88test

#endif  // D88CUT_TESTS_SUPPORT_CUT_WORDS_H
