#include "frame/image_guard.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace frame {

namespace {

bool SameIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(*a) != lower(*b)) return false;
  }
  return *a == *b;
}

}  // namespace

ImageGuard GuardOf(d88::FileSource& file, const char* path) {
  ImageGuard guard;
  guard.source = &file;
  std::error_code error;
  guard.file = file.Status(error);
  if (error || !guard.file.reaches) {
    guard.kind = ImageGuard::Kind::Unknown;
    guard.why = error ? error : std::make_error_code(std::errc::io_error);
    return guard;
  }
  guard.kind = ImageGuard::Kind::File;
  namespace fs = std::filesystem;
  // Paths are UTF-8 on every platform.
  const std::string_view utf8(path);
  const fs::path image(std::u8string(utf8.begin(), utf8.end()));
  const std::u8string filename = image.filename().u8string();
  const std::string name(filename.begin(), filename.end());
  if (name.size() >= guard.nameHere.size()) return guard;
  // In the current folder: no folder named, or one that is the current folder.
  const fs::path folder = image.parent_path();
  std::error_code ignored;
  if (folder.empty() || fs::equivalent(folder, fs::current_path(ignored), ignored) ||
      fs::weakly_canonical(folder, ignored) == fs::current_path(ignored)) {
    std::memcpy(guard.nameHere.data(), name.c_str(), name.size() + 1);
  }
  return guard;
}

bool MayBeTheImage(const ImageGuard& guard, const char* name, const d88os::EntryStatus& status) {
  if (guard.kind != ImageGuard::Kind::File) return false;
  // An identity of 0 (some network shares) tells nothing.
  const bool trusted = guard.file.reaches && guard.file.reaches->file != 0;
  if (trusted && status.reaches == guard.file.reaches) return true;
  return guard.nameHere[0] != '\0' && SameIgnoringCase(name, guard.nameHere.data()) &&
         status.kind == d88os::EntryKind::RegularFile && status.size == guard.file.size &&
         status.modified == guard.file.modified;
}

bool ImageChanged(const ImageGuard& guard) {
  if (guard.kind != ImageGuard::Kind::File || guard.source == nullptr) return false;
  std::error_code error;
  const d88os::EntryStatus now = guard.source->Status(error);
  return error || now.size != guard.file.size || now.modified != guard.file.modified;
}

}  // namespace frame
