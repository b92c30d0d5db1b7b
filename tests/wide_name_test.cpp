// Names as the Windows system calls take them: an absolute name past
// MAX_PATH in its extended-length form, so that long paths work where the
// system allows them; every other name as it is.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <string>

#include "platform/wide_name.h"

namespace {

TEST(WideName, LongAbsoluteNamesTakeTheExtendedLengthForm) {
  struct Case {
    std::wstring full;
    std::wstring form;
  };
  for (const Case& c :
       {Case{L"C:\\a\\b", L"\\\\?\\C:\\a\\b"}, Case{L"\\\\server\\share\\a", L"\\\\?\\UNC\\server\\share\\a"},
        Case{L"\\\\?\\C:\\a", L"\\\\?\\C:\\a"}, Case{L"\\\\.\\NUL", L"\\\\.\\NUL"}, Case{L"a\\b", L"a\\b"}}) {
    EXPECT_EQ(d88os::ExtendedLengthForm(c.full), c.form);
  }
  for (const wchar_t* absolute : {L"C:\\a", L"c:/a", L"\\\\server\\share", L"//server/share"}) {
    EXPECT_TRUE(d88os::IsAbsoluteName(absolute)) << absolute;
  }
  for (const wchar_t* relative : {L"a", L"C:a", L"\\a", L"", L"C"}) {
    EXPECT_FALSE(d88os::IsAbsoluteName(relative)) << relative;
  }

  // Through the conversion every file call makes: a short name as given, a
  // long one made full (slashes, "..") and extended.
  EXPECT_EQ(std::wstring(d88os::Wide("C:/short/name").c_str()), L"C:/short/name");
  const std::string segment(100, 'x');
  const std::string longName = "C:/" + segment + "/" + segment + "/../" + segment + "/" + segment + "/file";
  const std::wstring wideSegment(100, L'x');
  EXPECT_EQ(std::wstring(d88os::Wide(longName.c_str()).c_str()),
            L"\\\\?\\C:\\" + wideSegment + L"\\" + wideSegment + L"\\" + wideSegment + L"\\file");
}

}  // namespace
#endif
