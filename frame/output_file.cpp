#include "frame/output_file.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "frame/diagnostic.h"
#include "platform/mode_rules.h"
#include "platform/text_output.h"

namespace frame {

namespace {

void Report(const RunFrame& run, const char* name, const char* reason) {
  Diagnose(run, "%s: cannot write %s: %s\n", run.program, d88os::MessagePath(name).c_str(), reason);
}

void Report(const RunFrame& run, const char* name, const std::error_code& error) {
  Report(run, name, error.message().c_str());
}

// Whether the regular file under `name`, of the image's size, holds the
// image's bytes. True also when its bytes cannot be compared: what cannot be
// told from the image is left alone, with the reason in `why`.
bool HoldsTheImage(const RunFrame& run, const char* name, std::error_code& why) {
  constexpr std::size_t Chunk = 64 * 1024;
  static std::array<std::uint8_t, Chunk> older;
  static std::array<std::uint8_t, Chunk> image;
  const std::uint64_t size = run.imageGuard.file.size;
  for (std::uint64_t at = 0; at < size; at += Chunk) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(Chunk, size - at));
    const std::size_t fromOlder = run.files->ReadFrom(name, at, std::span(older).first(want), why);
    if (why) return true;
    std::error_code imageError;
    const std::size_t fromImage = run.imageGuard.source->ReadAt(at, std::span(image).first(want), imageError);
    if (imageError) {
      why = imageError;
      return true;
    }
    if (fromOlder != fromImage ||
        !std::equal(older.begin(), older.begin() + static_cast<std::ptrdiff_t>(fromOlder), image.begin())) {
      return false;
    }
    if (fromOlder < want) break;
  }
  return true;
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
      // Whatever identities, case and links say: a file that holds the
      // image's bytes may be the image under another name.
      if (guard.kind == ImageGuard::Kind::File && guard.source != nullptr && status.size == guard.file.size) {
        std::error_code why;
        if (HoldsTheImage(run, name, why)) {
          return why ? "it cannot be told from the image (" + why.message() + ")" : "it holds the image's bytes";
        }
      }
      return status.readOnly ? std::make_error_code(std::errc::permission_denied).message() : std::string();
    case d88os::EntryKind::Directory:
      return std::make_error_code(std::errc::is_a_directory).message();
    case d88os::EntryKind::Other:
      return make_error_code(d88os::FileError::NotRegularFile).message();
  }
  return {};
}

// The longest part of an output's name a temporary name takes: with the
// prefix and the random part it stays within the 255 bytes (UTF-16 units on
// Windows) that a name may have, and within TemporaryName.
constexpr std::size_t MaxTemporaryBase = 200;
using TemporaryName = std::array<char, sizeof TemporaryPrefix + MaxTemporaryBase + 1 + 16 + 1>;

// The temporary name for `name`: the prefix, the name (cut short at a
// character's start where it is long), and a random part no one can guess,
// which is never cut.
void NameTemporary(const char* name, TemporaryName& temporary) {
  std::size_t base = std::strlen(name);
  if (base > MaxTemporaryBase) {
    base = MaxTemporaryBase;
    while (base > 0 && (static_cast<unsigned char>(name[base]) & 0xC0) == 0x80) --base;  // inside a UTF-8 character
  }
  std::snprintf(temporary.data(), temporary.size(), "%s%.*s-%016" PRIx64, TemporaryPrefix, static_cast<int>(base), name,
                d88os::RandomBits());
}

// Creates a new temporary file beside the output, with a new random name
// while the name is taken; false when none can be made.
bool CreateTemporary(d88os::OutputFiles& files, const char* name, TemporaryName& temporary, std::error_code& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    NameTemporary(name, temporary);
    error.clear();
    if (files.CreateNew(temporary.data(), error)) return true;
    if (error != std::errc::file_exists) return false;
  }
  return false;
}

// Gives the new file its mode; a mode the file system cannot keep is passed
// over (mode_rules.h), and the file keeps its private one.
bool SetModeOf(d88os::OutputFiles& files, const d88os::EntryStatus& older, std::error_code& error) {
  if (files.SetMode(older, error)) return true;
  if (!d88os::ModeChangeMayBePassedOver(error, files.KeepsModes())) return false;
  error.clear();
  return true;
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
  if (files.Write(bytes, error) && files.Flush(error) && SetModeOf(files, older, error) && files.Close(error) &&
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
