// Windows: the system's code pages, through UTF-16.
#include <windows.h>

#include "platform/text_encoding.h"

namespace d88os {

namespace {

UINT CodePageOf(const char* charset) {
  const std::string_view name(charset);
  if (name == Cp932) return 932;
  if (name == Utf8) return CP_UTF8;
  if (name == EucJp) return 20932;
  if (name == WindowsAnsi) return CP_ACP;
  return 0;
}

// Works in two calls: the first, with no buffer, measures the result, the second fills it.
// MB_ERR_INVALID_CHARS makes malformed bytes fail the measuring call, where they would otherwise
// be replaced or dropped, so bad input comes back as none.
std::optional<std::wstring> ToWide(std::string_view bytes, UINT codePage) {
  // The system call reports a zero length as an error, so without this line empty text would look
  // like malformed text.
  if (bytes.empty()) return std::wstring();
  const int size =
      ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                        size);
  return wide;
}

std::string FromWide(const std::wstring& wide, UINT codePage) {
  if (wide.empty()) return {};
  // UTF-8 takes no default character nor the best-fit flag.
  const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  // Stands in for each character the code page lacks; with best fit off, such a character cannot
  // turn into a similar one instead.
  const char* lacking = codePage == CP_UTF8 ? nullptr : "?";
  const int size =
      ::WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0, lacking, nullptr);
  std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
  ::WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), text.data(), size, lacking,
                        nullptr);
  return text;
}

}  // namespace

std::optional<std::string> FromUtf8(std::string_view text, const char* charset) {
  const UINT codePage = CodePageOf(charset);
  if (codePage == 0 || !IsUtf8(text)) return std::nullopt;
  // UTF-16 is the middle step, since the system converts only between it and a code page.
  const std::optional<std::wstring> wide = ToWide(text, CP_UTF8);
  if (!wide) return std::nullopt;
  return FromWide(*wide, codePage);
}

std::optional<std::string> ToUtf8(std::string_view bytes, const char* charset) {
  const UINT codePage = CodePageOf(charset);
  if (codePage == 0) return std::nullopt;
  // This strict decoding is also the check that the bytes are text of the set.
  const std::optional<std::wstring> wide = ToWide(bytes, codePage);
  if (!wide) return std::nullopt;
  return FromWide(*wide, CP_UTF8);
}

}  // namespace d88os
