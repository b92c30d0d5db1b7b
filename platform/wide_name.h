// Windows only: UTF-8 names as the wide strings the system calls take, and
// back, for the seam's own files. An absolute name of MAX_PATH characters or
// more is passed in its extended-length form (\\?\C:\..., \\?\UNC\server\...),
// so that long paths work where the system allows them (the programs'
// manifest says they may).
#ifndef D88CUT_PLATFORM_WIDE_NAME_H
#define D88CUT_PLATFORM_WIDE_NAME_H

#include <windows.h>

#include <array>
#include <cstddef>
#include <string>

namespace d88os {

// Whether a wide name is absolute: a drive and a separator, or a UNC name.
inline bool IsAbsoluteName(const wchar_t* name) {
  const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  if (name[0] == 0 || name[1] == 0) return false;
  const bool drive = ((name[0] >= L'A' && name[0] <= L'Z') || (name[0] >= L'a' && name[0] <= L'z')) &&
                     name[1] == L':' && separator(name[2]);
  return drive || (separator(name[0]) && separator(name[1]));
}

// A full name (no "." or "..", backslashes only) in its extended-length form;
// one already in that form, a device name or a relative one as it is.
inline std::wstring ExtendedLengthForm(const std::wstring& full) {
  if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0) return full;  // long already, a device
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  if (full.size() >= 3 && full[1] == L':') return L"\\\\?\\" + full;
  return full;
}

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
    if (static_cast<std::size_t>(size) > MAX_PATH && IsAbsoluteName(text)) Lengthen();
  }
  Wide(const Wide&) = delete;
  Wide& operator=(const Wide&) = delete;
  const wchar_t* c_str() const { return text; }

 private:
  // The extended-length form takes names as they are: make it full first.
  void Lengthen() {
    const DWORD size = ::GetFullPathNameW(text, 0, nullptr, nullptr);
    if (size == 0) return;
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(text, size, full.data(), nullptr);
    if (length == 0 || length >= size) return;
    full.resize(length);
    heapText = ExtendedLengthForm(full);
    text = heapText.data();
  }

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
