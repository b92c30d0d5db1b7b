// Windows only: UTF-8 names as the wide strings the system calls take, and
// back, for the seam's own files.
#ifndef D88CUT_PLATFORM_WIDE_NAME_H
#define D88CUT_PLATFORM_WIDE_NAME_H

#include <windows.h>

#include <array>
#include <cstddef>
#include <string>

namespace d88os {

// A UTF-8 name as the wide string the system calls take. Names of the usual
// length stay in the object, so that cutting a file allocates nothing.
class Wide {
 public:
  explicit Wide(const char* utf8) {
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (size <= 0) return;
    if (static_cast<std::size_t>(size) > inlineText.size()) {
      heapText.resize(static_cast<std::size_t>(size));
      text = heapText.data();
    }
    ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text, size);
  }
  Wide(const Wide&) = delete;
  Wide& operator=(const Wide&) = delete;
  const wchar_t* c_str() const { return text; }

 private:
  std::array<wchar_t, 1024> inlineText{};
  std::wstring heapText;
  wchar_t* text = inlineText.data();
};

inline std::string Utf8(const wchar_t* wide) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
  utf8.pop_back();
  return utf8;
}

}  // namespace d88os

#endif  // D88CUT_PLATFORM_WIDE_NAME_H
