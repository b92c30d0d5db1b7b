// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
#ifndef D88CUT_TESTS_SUPPORT_TEMP_DIR_H
#define D88CUT_TESTS_SUPPORT_TEMP_DIR_H

#include <filesystem>

namespace d88test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return root; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return root / name; }

 private:
  std::filesystem::path root;
};

}  // namespace d88test

#endif  // D88CUT_TESTS_SUPPORT_TEMP_DIR_H
