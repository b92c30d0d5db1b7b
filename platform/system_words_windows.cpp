#include <windows.h>

#include <string_view>

#include "platform/system_words.h"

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
  std::wstring_view text(words, length);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.remove_suffix(1);
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
  }
  LocalFree(words);
  return size > 0 ? utf8 : error.message();
}

}  // namespace d88os
