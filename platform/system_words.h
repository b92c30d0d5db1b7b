// The system's own words for an error, in the user's language where the
// system has them: for the reasons the catalogue does not name itself.
//
// On POSIX from strerror_l in a locale object of its own, made for the
// user's messages locale (never the process's locale, which stays C: the
// programs' numbers and bytes do not depend on it), converted from that
// locale's character set to UTF-8; on Windows from FormatMessage in the UI
// language. Where the system has no words in that language (the locale or
// its translations are not installed), its English ones.
#ifndef D88CUT_PLATFORM_SYSTEM_WORDS_H
#define D88CUT_PLATFORM_SYSTEM_WORDS_H

#include <string>
#include <system_error>

namespace d88os {

// From now on the system's words are those of `locale` (a POSIX locale name
// such as "ja_JP.UTF-8"; on Windows, Japanese when the name begins with
// "ja"); empty: English. Chosen once, at the start.
void UseSystemWordsOf(const std::string& locale);

// `error`'s words, UTF-8.
std::string SystemWords(const std::error_code& error);

}  // namespace d88os

#endif  // D88CUT_PLATFORM_SYSTEM_WORDS_H
