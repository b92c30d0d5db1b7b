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

// Whether `folder` is the current folder, or the system cannot tell.
bool MayBeTheCurrentFolder(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path here = fs::current_path(error);
  if (error) return true;
  if (fs::equivalent(folder, here, error)) return true;
  if (error && error != std::errc::no_such_file_or_directory) return true;
  error.clear();
  const fs::path canonical = fs::weakly_canonical(folder, error);
  return error || canonical == here;
}

}  // namespace

ImageGuard GuardOf(d88::FileSource& file, const char* path) {
  ImageGuard guard;
  guard.source = &file;
  guard.path = path;
  // The status the file had when it was opened, which is what was read.
  guard.file = file.OpenedStatus();
  if (!file.IsOpen() || !guard.file.reaches) {
    guard.kind = ImageGuard::Kind::Unknown;
    guard.why = std::make_error_code(file.IsOpen() ? std::errc::io_error : std::errc::bad_file_descriptor);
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
  // Where the system cannot tell, the image may be here: the name is kept,
  // which only refuses more.
  const fs::path folder = image.parent_path();
  if (folder.empty() || MayBeTheCurrentFolder(folder))
    std::memcpy(guard.nameHere.data(), name.c_str(), name.size() + 1);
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

bool ImageChanged(const ImageGuard& guard, std::error_code& error) {
  if (guard.kind != ImageGuard::Kind::File || guard.source == nullptr) return false;
  const d88os::EntryStatus now = guard.source->Status(error);
  return error || now.size != guard.file.size || now.modified != guard.file.modified;
}

}  // namespace frame
