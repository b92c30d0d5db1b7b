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

// Makes `folder` the current directory for as long as the object lives (the
// tool writes its files there), and the one before again afterwards.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::filesystem::path& folder) : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CurrentDirectory() { std::filesystem::current_path(previous); }
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  std::filesystem::path previous;
};

}  // namespace d88test

#endif  // D88CUT_TESTS_SUPPORT_TEMP_DIR_H
