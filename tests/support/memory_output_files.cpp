/*
 * Keeps a folder as a map from names to bytes. CreateNew adds an empty file and remembers its name
 * as the open one, Write appends to that file, and Close forgets the name; RenameOver then moves
 * the bytes to the final name.
 */
#include "tests/support/memory_output_files.h"

#include <algorithm>

namespace d88test {

d88os::EntryStatus MemoryOutputFiles::Status(const char* name, std::error_code&) {
  d88os::EntryStatus status;
  const auto file = files.find(name);
  // An unknown name is no error here: the caller gets a default status and the error is left
  // alone.
  if (file == files.end()) return status;
  status.kind = d88os::EntryKind::RegularFile;
  // Each name its own file: a identity no image file has.
  status.reaches = d88os::FileIdentity{0, static_cast<std::uint64_t>(std::distance(files.begin(), file)) + 1};
  status.mode = 0644;
  status.size = file->second.size();
  return status;
}

bool MemoryOutputFiles::CreateNew(const char* name, std::error_code& error) {
  // A name already there keeps its bytes, and the open file does not change.
  if (!files.try_emplace(name).second) {
    error = std::make_error_code(std::errc::file_exists);
    return false;
  }
  open = name;
  return true;
}

bool MemoryOutputFiles::Write(std::span<const std::uint8_t> bytes, std::error_code& error) {
  if (open.empty()) {
    error = std::make_error_code(std::errc::bad_file_descriptor);
    return false;
  }
  Bytes& file = files[open];
  file.insert(file.end(), bytes.begin(), bytes.end());
  return true;
}

bool MemoryOutputFiles::RenameOver(const char* from, const char* to, std::error_code& error) {
  const auto file = files.find(from);
  if (file == files.end()) {
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return false;
  }
  // The bytes are taken out and the old entry erased before the new name is written, so renaming a
  // file to its own name keeps its contents.
  Bytes bytes = std::move(file->second);
  files.erase(file);
  files[to] = std::move(bytes);
  return true;
}

bool MemoryOutputFiles::Remove(const char* name, std::error_code& error) {
  if (files.erase(name) == 1) return true;
  error = std::make_error_code(std::errc::no_such_file_or_directory);
  return false;
}

std::size_t MemoryOutputFiles::ReadFrom(const char* name, std::uint64_t position, std::span<std::uint8_t> destination,
                                        std::error_code& error) {
  const auto file = files.find(name);
  if (file == files.end()) {
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return 0;
  }
  // Reading at or past the end gives 0 and no error; returning here also keeps the subtraction
  // below from wrapping.
  if (position >= file->second.size()) return 0;
  const std::size_t count = std::min<std::size_t>(destination.size(), file->second.size() - position);
  std::copy_n(file->second.begin() + static_cast<std::ptrdiff_t>(position), count, destination.begin());
  return count;
}

}  // namespace d88test
