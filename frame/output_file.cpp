#include "frame/output_file.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <system_error>

#include "frame/diagnostic.h"
#include "platform/text_output.h"

namespace frame {

namespace {

void Report(const RunFrame& run, const char* name, const char* reason) {
  Diagnose(run, "%s: cannot write %s: %s\n", run.program, d88os::MessagePath(name).c_str(), reason);
}

void Report(const RunFrame& run, const char* name, const std::error_code& error) {
  Report(run, name, error.message().c_str());
}

// Why the name must be left alone, as the diagnostic gives it; empty when it
// may be replaced.
std::string RefusalOf(const RunFrame& run, const char* name, const d88os::EntryStatus& status) {
  const ImageGuard& guard = run.imageGuard;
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

bool WriteOutput(const RunFrame& run, RunTally& tally, const char* name, std::span<const std::uint8_t> bytes) {
  d88os::OutputFiles& files = *run.files;
  std::error_code error;
  const d88os::EntryStatus older = files.Status(name, error);
  if (error) {
    Report(run, name, error);
    return false;
  }
  if (const std::string refusal = RefusalOf(run, name, older); !refusal.empty()) {
    Report(run, name, refusal.c_str());
    return false;
  }

  TemporaryName temporary{};
  if (!CreateTemporary(files, name, temporary, error)) {
    Report(run, name, error);
    return false;
  }
  // On the disk and with its mode before it takes the name: after a crash at
  // any moment the name holds the older file or the whole new one.
  if (files.Write(bytes, error) && files.Flush(error) && files.SetMode(older, error) && files.Close(error) &&
      files.RenameOver(temporary.data(), name, error)) {
    ++tally.filesWritten;
    return true;
  }

  Report(run, name, error);
  std::error_code ignored;  // the file is given up; a failed close changes nothing of that
  static_cast<void>(files.Close(ignored));
  std::error_code removal;
  if (!files.Remove(temporary.data(), removal)) {
    Diagnose(run, "%s: cannot remove %s: %s\n", run.program, d88os::MessagePath(temporary.data()).c_str(),
             removal.message().c_str());
  }
  return false;
}

bool FinishOutputs(const RunFrame& run, const RunTally& tally) {
  if (tally.filesWritten == 0) return true;
  std::error_code error;
  if (run.files->FlushFolder(error)) return true;
  Diagnose(run, "%s: cannot flush the current folder: %s\n", run.program, error.message().c_str());
  return false;
}

}  // namespace frame
