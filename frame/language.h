// Which language the programs speak, and in which character set their words
// reach the user: chosen once at the start from the environment
// (platform/locale_facts.h), by pure rules a table test holds.
#ifndef D88CUT_FRAME_LANGUAGE_H
#define D88CUT_FRAME_LANGUAGE_H

#include <string>

#include "platform/locale_facts.h"

namespace frame {

enum class Language { English, Japanese };

// Japanese where the user's language is Japanese, English otherwise:
//  1. D88_LANG=ja or D88_LANG=en, on every platform (what tests set, and a
//     user who wants the other);
//  2. on Windows, the user's UI language;
//  3. on POSIX in gettext's order: LANGUAGE's first entry when the locale is
//     not C or POSIX, else the first of LC_ALL, LC_MESSAGES and LANG that is
//     set and not empty. Japanese when it begins with "ja"; C, POSIX, unset
//     or anything else, English.
Language ChooseLanguage(const d88os::LocaleFacts& facts);

// The character set of the user's terminal on POSIX, from the first of
// LC_ALL, LC_CTYPE and LANG that is set: one of platform/text_encoding.h's
// names, or null for the C locale and any set the programs do not convert
// to (the bytes then go out as they are).
const char* TerminalCharset(const d88os::LocaleFacts& facts);

// How a program speaks: its language, and the character set its words reach
// the user in (platform/text_encoding.h's names; null: as they are, UTF-8
// text and paths' bytes). Paths are UTF-8 on Windows (from the wide names)
// and, on POSIX, where the locale says so; a path that is not is written as
// its bytes.
struct Voice {
  Language language = Language::English;
  const char* charset = nullptr;
  bool pathsAreUtf8 = true;
};

// The locale whose words the system's own error texts take
// (platform/system_words.h): empty for English; for Japanese, the user's
// messages locale (the first of LC_ALL, LC_MESSAGES and LANG that is set)
// where it is a Japanese one, else ja_JP.UTF-8 (D88_LANG=ja under another
// locale); on Windows "ja".
std::string SystemWordsLocale(const d88os::LocaleFacts& facts, Language language);

// d88cut's voice: the user's language, in CP932 whatever the terminal, as the
// disk set's fixed lines are, so that each stream holds one encoding.
Voice ShiftJisVoice(const d88os::LocaleFacts& facts);

// The character set a terminal of the user's takes where it is not the one
// the voice writes: a program that writes Shift-JIS whatever the terminal
// (d88cut, whose fixed lines are Shift-JIS bytes) is read on a UTF-8 or
// EUC-JP terminal in that set. Null where no conversion is due: on Windows
// (a console shows CP932), under the C locale, and where the terminal takes
// what the voice writes. A pipe or a file keeps the voice's bytes.
const char* TerminalConversion(const Voice& voice, const d88os::LocaleFacts& facts);

// d88info's: CP932 on Windows (console and report file alike); on POSIX the
// terminal's character set (UTF-8, EUC-JP, Shift-JIS), or, under the C
// locale or another set, the bytes as they are.
Voice TerminalVoice(const d88os::LocaleFacts& facts);

}  // namespace frame

#endif  // D88CUT_FRAME_LANGUAGE_H
