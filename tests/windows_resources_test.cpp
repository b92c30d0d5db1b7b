// The Windows programs as Explorer and the loader see them: a version
// resource made from the project's version, and a manifest that runs them as
// the invoker, names Windows 10 and 11, and lets them take long paths.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Widens char by char, which is right for ASCII text only.
std::wstring WideOf(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// One string of the program's version resource, in US English or in
// Japanese (`block`), Unicode, as UTF-8.
std::string VersionString(const std::wstring& program, const wchar_t* name, const wchar_t* block = L"040904B0") {
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(program.c_str(), &ignored);
  // Failures come back as text in parentheses, so a failed comparison shows which step went wrong.
  if (size == 0) return "(no version resource)";
  std::vector<char> data(size);
  if (!::GetFileVersionInfoW(program.c_str(), 0, size, data.data())) return "(unreadable)";
  wchar_t* value = nullptr;
  UINT length = 0;
  // For FileVersion in the default block this gives \StringFileInfo\040904B0\FileVersion.
  const std::wstring key = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
  // `value` is set to point into `data`, so the text must be converted while that buffer lives.
  if (!::VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &length)) return "(none)";
  // A length of -1 means up to and including the terminating null, so `bytes` counts that null
  // too.
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, value, -1, nullptr, 0, nullptr, nullptr);
  // At least one char, so that a conversion that gives 0 bytes ends as an empty string when the
  // last char is cut off below.
  std::string text(static_cast<std::size_t>(std::max(bytes, 1)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, value, -1, text.data(), bytes, nullptr, nullptr);
  // Drops the terminating null, which would otherwise make every comparison fail.
  text.resize(text.size() - 1);
  return text;
}

std::string Manifest(const std::wstring& program) {
  // Loaded as data only: the program's resources can be read without running any of its code.
  const HMODULE module = ::LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return "(cannot load)";
  std::string text = "(no manifest)";
  if (const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    const HGLOBAL loaded = ::LoadResource(module, found);
    const char* bytes = static_cast<const char*>(::LockResource(loaded));
    // Copied out before FreeLibrary, because the bytes lie in the loaded module. The size is
    // needed as the resource need not end in a null.
    if (bytes != nullptr) text.assign(bytes, ::SizeofResource(module, found));
  }
  ::FreeLibrary(module);
  return text;
}

// Reads the built programs from disk; their paths and the expected version come in as macros from
// the build.
TEST(WindowsResources, BothProgramsCarryTheirVersionAndManifest) {
  for (const auto& [path, name] : {std::pair<std::string, std::string>{D88CUT_PATH, "d88cut"},
                                   std::pair<std::string, std::string>{D88INFO_PATH, "d88info"}}) {
    const std::wstring program = WideOf(path);
    EXPECT_EQ(VersionString(program, L"FileVersion"), D88CUT_VERSION) << name;
    EXPECT_EQ(VersionString(program, L"ProductVersion"), D88CUT_VERSION) << name;
    EXPECT_EQ(VersionString(program, L"ProductName"), "d88cut") << name;
    EXPECT_EQ(VersionString(program, L"OriginalFilename"), name + ".exe");
    EXPECT_EQ(VersionString(program, L"LegalCopyright"), "Copyright (c) 2026 the d88cut authors") << name;
    EXPECT_NE(VersionString(program, L"FileDescription").find("D88"), std::string::npos) << name;
    // The same in Japanese, for a Japanese Windows.
    const std::string japanese = VersionString(program, L"FileDescription", L"041104B0");
    // The Japanese text must hold "D88 " and, below, the UTF-8 bytes of one hiragana, so an
    // English description in the Japanese block fails.
    EXPECT_NE(japanese.find("D88 "), std::string::npos) << name << ": " << japanese;
    EXPECT_NE(japanese.find("\xE3\x81\x99"), std::string::npos) << name << ": " << japanese;  // す
    EXPECT_EQ(VersionString(program, L"FileVersion", L"041104B0"), D88CUT_VERSION) << name;

    const std::string manifest = Manifest(program);
    // Searched for as exact text, so a change of quotes or spacing inside one of these parts of
    // the manifest fails the test too.
    for (const char* part : {"level=\"asInvoker\"", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
                             "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true"
                             "</longPathAware>"}) {
      EXPECT_NE(manifest.find(part), std::string::npos) << name << " lacks " << part << "\n" << manifest;
    }
  }
}

}  // namespace
#endif
