#include "platform/text_output.h"

#include <algorithm>
#include <array>
#include <memory>

#ifdef _WIN32
#include "platform/wide_name.h"
#endif

namespace d88os {

bool EndsLinesWithCrLf(std::FILE* stream) {
#ifdef _WIN32
  return stream == stdout || stream == stderr;
#else
  (void)stream;
  return false;
#endif
}

std::size_t TextSize(std::FILE* stream, std::string_view text) {
  if (!EndsLinesWithCrLf(stream)) return text.size();
  return text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

bool WriteText(std::FILE* stream, std::string_view text) {
  if (!EndsLinesWithCrLf(stream)) return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  bool whole = true;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    whole = std::fwrite(text.data() + from, 1, end - from, stream) == end - from && whole;
    if (end < text.size()) whole = std::fwrite("\r\n", 1, 2, stream) == 2 && whole;
    from = end + 1;
  }
  return whole;
}

bool PrintTextV(std::FILE* stream, const char* format, std::va_list arguments) {
  if (!EndsLinesWithCrLf(stream)) return std::vfprintf(stream, format, arguments) >= 0;
  // Most messages fit the stack; one with a long path takes the heap.
  std::array<char, 1024> shortText{};
  std::va_list again;
  va_copy(again, arguments);
  const int size = std::vsnprintf(shortText.data(), shortText.size(), format, arguments);
  bool whole = size >= 0;
  if (whole && static_cast<std::size_t>(size) < shortText.size()) {
    whole = WriteText(stream, std::string_view(shortText.data(), static_cast<std::size_t>(size)));
  } else if (whole) {
    const auto longText = std::make_unique<char[]>(static_cast<std::size_t>(size) + 1);
    std::vsnprintf(longText.get(), static_cast<std::size_t>(size) + 1, format, again);
    whole = WriteText(stream, std::string_view(longText.get(), static_cast<std::size_t>(size)));
  }
  va_end(again);
  return whole;
}

bool PrintText(std::FILE* stream, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const bool whole = PrintTextV(stream, format, arguments);
  va_end(arguments);
  return whole;
}

std::string MessagePath(const char* utf8) {
#ifdef _WIN32
  const Wide wide(utf8);
  const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return utf8;
  std::string text(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, text.data(), size, nullptr, nullptr);
  text.pop_back();
  return text;
#else
  return utf8;
#endif
}

}  // namespace d88os
