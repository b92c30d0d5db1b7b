#include <windows.h>

#include <string_view>

#include "platform/system_words.h"
#include "platform/wide_name.h"

namespace d88os {

namespace {

LANGID Language = 0;  // 0: the system's own choice, English where no other is installed

}  // namespace

void UseSystemWordsOf(const std::string& locale) {
  Language = std::string_view(locale).starts_with("ja") ? MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT) : 0;
}

std::string SystemWords(const std::error_code& error) {
  if (error.category() != std::system_category()) return error.message();
  wchar_t* words = nullptr;
  const auto format = [&](LANGID language) {
    return FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                          nullptr, static_cast<DWORD>(error.value()), language, reinterpret_cast<wchar_t*>(&words), 0,
                          nullptr);
  };
  // A language whose resources are not installed: the system's own choice.
  DWORD length = format(Language);
  if (length == 0 && Language != 0) length = format(0);
  if (length == 0) return error.message();
  // Its words end in a line break.
  while (length > 0 && (words[length - 1] == L'\n' || words[length - 1] == L'\r' || words[length - 1] == L' ')) {
    --length;
  }
  words[length] = L'\0';
  const std::string utf8 = Utf8(words);
  LocalFree(words);
  return utf8.empty() ? error.message() : utf8;
}

}  // namespace d88os
