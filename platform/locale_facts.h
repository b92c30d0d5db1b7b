// What the environment says of the user's language and character set: the
// variables a POSIX program reads, and on Windows the user's UI language.
// The programs choose their words from these (frame/language.h).
#ifndef D88CUT_PLATFORM_LOCALE_FACTS_H
#define D88CUT_PLATFORM_LOCALE_FACTS_H

#include <string>

namespace d88os {

struct LocaleFacts {
  std::string d88Lang;              // D88_LANG, the programs' own override
  std::string language;             // LANGUAGE, gettext's list
  std::string lcAll;                // LC_ALL
  std::string lcMessages;           // LC_MESSAGES
  std::string lcCtype;              // LC_CTYPE
  std::string lang;                 // LANG
  bool windows = false;             // the facts are of Windows
  bool uiLanguageJapanese = false;  // Windows: GetUserDefaultUILanguage is Japanese
};

// The facts now; an unset variable is empty.
LocaleFacts ReadLocaleFacts();

}  // namespace d88os

#endif  // D88CUT_PLATFORM_LOCALE_FACTS_H
