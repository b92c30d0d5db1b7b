#include "tool/output_file.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/text_output.h"
#include "tool/diagnostic.h"

namespace d88cut {

namespace {

void Report(const Workspace& workspace, const char* name, const char* reason) {
  Diagnose(workspace, "%s: cannot write %s: %s\n", workspace.program, d88os::MessagePath(name).c_str(), reason);
}

void Report(const Workspace& workspace, const char* name, const std::error_code& error) {
  Report(workspace, name, error.message().c_str());
}

bool SameIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(*a) != lower(*b)) return false;
  }
  return *a == *b;
}

// Whether what stands under `name` may be the image being read.
bool MayBeTheImage(const ImageGuard& guard, const char* name, const d88os::EntryStatus& status) {
  if (guard.kind != ImageGuard::Kind::File) return false;
  // An identity of 0 (some network shares) tells nothing.
  const bool trusted = guard.file.reaches && guard.file.reaches->file != 0;
  if (trusted && status.reaches == guard.file.reaches) return true;
  return guard.nameHere[0] != '\0' && SameIgnoringCase(name, guard.nameHere.data()) &&
         status.kind == d88os::EntryKind::RegularFile && status.size == guard.file.size &&
         status.modified == guard.file.modified;
}

// Why the name must be left alone, as the diagnostic gives it; empty when it
// may be replaced.
std::string RefusalOf(const Workspace& workspace, const char* name, const d88os::EntryStatus& status) {
  const ImageGuard& guard = workspace.imageGuard;
  if (guard.kind == ImageGuard::Kind::Unknown) {
    return "the image file cannot be told from it (" + guard.why.message() + ")";
  }
  if (MayBeTheImage(guard, name, status)) return "it is the image being read";
  switch (status.kind) {
    case d88os::EntryKind::Missing:
    case d88os::EntryKind::Link:
      return {};
    case d88os::EntryKind::RegularFile:
      return status.readOnly ? std::make_error_code(std::errc::permission_denied).message() : std::string();
    case d88os::EntryKind::Directory:
      return std::make_error_code(std::errc::is_a_directory).message();
    case d88os::EntryKind::Other:
      return make_error_code(d88os::FileError::NotRegularFile).message();
  }
  return {};
}

using TemporaryName = std::array<char, 64>;

// Creates a new temporary file beside the output, trying the next serial
// number while the name is taken; false when none can be made.
bool CreateTemporary(d88os::OutputFiles& files, const char* name, TemporaryName& temporary, std::error_code& error) {
  static const std::uint64_t process = d88os::ProcessNumber();
  static std::uint64_t serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::snprintf(temporary.data(), temporary.size(), "%s%s-%" PRIu64 "-%" PRIu64, TemporaryPrefix, name, process,
                  serial++);
    error.clear();
    if (files.CreateNew(temporary.data(), error)) return true;
    if (error != std::errc::file_exists) return false;
  }
  return false;
}

}  // namespace

ImageGuard GuardOf(const d88::FileSource& file, const char* path) {
  ImageGuard guard;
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

bool WriteOutput(const Workspace& workspace, const char* name, std::span<const std::uint8_t> bytes) {
  d88os::OutputFiles& files = *workspace.files;
  std::error_code error;
  const d88os::EntryStatus older = files.Status(name, error);
  if (error) {
    Report(workspace, name, error);
    return false;
  }
  if (const std::string refusal = RefusalOf(workspace, name, older); !refusal.empty()) {
    Report(workspace, name, refusal.c_str());
    return false;
  }

  TemporaryName temporary{};
  if (!CreateTemporary(files, name, temporary, error)) {
    Report(workspace, name, error);
    return false;
  }
  // On the disk and with its mode before it takes the name: after a crash at
  // any moment the name holds the older file or the whole new one.
  if (files.Write(bytes, error) && files.Flush(error) && files.SetMode(older, error) && files.Close(error) &&
      files.RenameOver(temporary.data(), name, error)) {
    workspace.renamed = true;
    return true;
  }

  Report(workspace, name, error);
  std::error_code ignored;  // the file is given up; a failed close changes nothing of that
  files.Close(ignored);
  std::error_code removal;
  if (!files.Remove(temporary.data(), removal)) {
    Diagnose(workspace, "%s: cannot remove %s: %s\n", workspace.program, d88os::MessagePath(temporary.data()).c_str(),
             removal.message().c_str());
  }
  return false;
}

bool FinishOutputs(const Workspace& workspace) {
  if (!workspace.renamed) return true;
  std::error_code error;
  if (workspace.files->FlushFolder(error)) return true;
  Diagnose(workspace, "%s: cannot flush the current folder: %s\n", workspace.program, error.message().c_str());
  return false;
}

}  // namespace d88cut
