/*
 * Makes a randomly named folder under the system's temporary directory and deletes it again,
 * contents included, when its owner goes.
 */
#include "tests/support/temp_dir.h"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace d88test {

TempDir::TempDir() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = std::filesystem::temp_directory_path() / ("d88cut-test-" + std::to_string(random()));
    std::error_code error;
    // False for a folder that already exists as well as on an error, so another run's folder is
    // never taken over; either way a new name is tried.
    if (std::filesystem::create_directory(candidate, error)) {
      root = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Tests may leave read-only entries behind; make them removable first.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
  }
  // Errors are dropped, since a destructor must not throw.
  std::filesystem::remove_all(root, ignored);
}

}  // namespace d88test
