/*
 * Takes a snapshot of the language variables, adding the user's UI language on Windows.
 */
#include "platform/locale_facts.h"

#include <cstdlib>
#ifdef _WIN32
#include <windows.h>
#endif

namespace d88os {

namespace {

std::string Variable(const char* name) {
  // getenv gives null for an unset variable, and a std::string must not be made from null.
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

LocaleFacts ReadLocaleFacts() {
  // Filled by position: the order must stay that of LocaleFacts's fields.
  LocaleFacts facts{Variable("D88_LANG"),    Variable("LANGUAGE"), Variable("LC_ALL"),
                    Variable("LC_MESSAGES"), Variable("LC_CTYPE"), Variable("LANG")};
#ifdef _WIN32
  facts.windows = true;
  facts.uiLanguageJapanese = PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE;
#endif
  return facts;
}

}  // namespace d88os
