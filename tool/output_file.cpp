#include "tool/output_file.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <system_error>

#include "tool/diagnostic.h"

namespace d88cut {

namespace {

void Report(const Workspace& workspace, const char* name, const char* reason) {
  Diagnose(workspace, "d88cut: cannot write %s: %s\n", name, reason);
}

void Report(const Workspace& workspace, const char* name, const std::error_code& error) {
  Report(workspace, name, error.message().c_str());
}

// Why the name must be left alone, as the diagnostic gives it; empty when it
// may be replaced.
std::string RefusalOf(const Workspace& workspace, const d88os::EntryStatus& status) {
  if (status.reaches && workspace.imageFile && *status.reaches == *workspace.imageFile) {
    return "it is the image being read";
  }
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
  static std::uint64_t serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::snprintf(temporary.data(), temporary.size(), "%s%s-%" PRIu64 "-%" PRIu64, TemporaryPrefix, name,
                  d88os::ProcessNumber(), serial++);
    error.clear();
    if (files.CreateNew(temporary.data(), error)) return true;
    if (error != std::errc::file_exists) return false;
  }
  return false;
}

}  // namespace

bool WriteOutput(const Workspace& workspace, const char* name, std::span<const std::uint8_t> bytes) {
  d88os::OutputFiles& files = *workspace.files;
  std::error_code error;
  const d88os::EntryStatus status = files.Status(name, error);
  if (error) {
    Report(workspace, name, error);
    return false;
  }
  if (const std::string refusal = RefusalOf(workspace, status); !refusal.empty()) {
    Report(workspace, name, refusal.c_str());
    return false;
  }

  TemporaryName temporary{};
  if (!CreateTemporary(files, name, temporary, error)) {
    Report(workspace, name, error);
    return false;
  }
  if (files.Write(bytes, error) && files.Close(error) && files.RenameOver(temporary.data(), name, error)) return true;

  Report(workspace, name, error);
  std::error_code ignored;  // the file is given up; a failed close changes nothing of that
  files.Close(ignored);
  std::error_code removal;
  if (!files.Remove(temporary.data(), removal)) {
    Diagnose(workspace, "d88cut: cannot remove %s: %s\n", temporary.data(), removal.message().c_str());
  }
  return false;
}

}  // namespace d88cut
