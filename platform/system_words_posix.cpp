/*
 * Turns an error into text through a locale object kept in Words: UseSystemWordsOf replaces it and
 * SystemWords reads it, without a lock, so the choice must be made before other threads ask.
 */
#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <optional>

#include "platform/system_words.h"
#include "platform/text_encoding.h"

namespace d88os {

namespace {

locale_t Words = static_cast<locale_t>(nullptr);  // null: the C locale's English

}  // namespace

void UseSystemWordsOf(const std::string& locale) {
  if (Words != static_cast<locale_t>(nullptr)) freelocale(Words);
  // newlocale gives null for a locale that is not installed, the same state as an empty name.
  // LC_CTYPE is there so that nl_langinfo_l reports the character set.
  Words = locale.empty() ? static_cast<locale_t>(nullptr)
                         : newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, locale.c_str(), static_cast<locale_t>(nullptr));
}

std::string SystemWords(const std::error_code& error) {
  const bool errnoValue = error.category() == std::generic_category() || error.category() == std::system_category();
  if (!errnoValue || Words == static_cast<locale_t>(nullptr)) return error.message();
  const char* words = strerror_l(error.value(), Words);
  if (words == nullptr) return error.message();
  const char* charset = nl_langinfo_l(CODESET, Words);
  if (std::optional<std::string> utf8 = ToUtf8(words, charset); utf8) return *utf8;
  return error.message();
}

}  // namespace d88os
