#include "frame/output_file.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "frame/diagnostic.h"
#include "frame/temporary_names.h"
#include "platform/mode_rules.h"
#include "platform/text_output.h"

namespace frame {

namespace {

void Report(const RunFrame& run, RunTally& tally, const char* name, Argument reason, FailureKind kind) {
  Say(run, Message::CannotWrite, {Path("file", name), std::move(reason)});
  tally.failures.push_back({kind, name});
}

void Report(const RunFrame& run, RunTally& tally, const char* name, const std::error_code& error) {
  Report(run, tally, name, Reason("reason", error, run.voice.language), FailureKindOf(error, false));
}

// The reason `message`, whose own {reason} is `error`'s words.
Argument ReasonWith(const RunFrame& run, Message message, const std::error_code& error) {
  return Composed("reason", Compose(run.voice, message, {Reason("reason", error, run.voice.language)}));
}

// Whether the regular file under `name`, of the image's size, holds the
// image's bytes. True also when its bytes cannot be compared: what cannot be
// told from the image is left alone, with the reason in `why`.
bool HoldsTheImage(const RunFrame& run, const ImageGuard& guard, const char* name, std::error_code& why) {
  constexpr std::size_t Chunk = 64 * 1024;
  static std::array<std::uint8_t, Chunk> older;
  static std::array<std::uint8_t, Chunk> image;
  const std::uint64_t size = guard.file.size;
  for (std::uint64_t at = 0; at < size; at += Chunk) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(Chunk, size - at));
    const std::size_t fromOlder = run.files->ReadFrom(name, at, std::span(older).first(want), why);
    if (why) return true;
    std::error_code imageError;
    const std::size_t fromImage = guard.source->ReadAt(at, std::span(image).first(want), imageError);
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

// Why the name must be left alone because of one input of the run; none
// when that input does not stand in its way.
std::optional<Argument> RefusalFor(const RunFrame& run, const ImageGuard& guard, const char* name,
                                   const d88os::EntryStatus& status) {
  if (guard.kind == ImageGuard::Kind::Unknown) return ReasonWith(run, Message::ReasonImageFileUnknown, guard.why);
  if (MayBeTheImage(guard, name, status)) return Composed("reason", Compose(run.voice, Message::ReasonIsTheImage));
  // Whatever identities, case and links say: a file that holds the image's
  // bytes may be the image under another name.
  if (status.kind == d88os::EntryKind::RegularFile && guard.kind == ImageGuard::Kind::File && guard.source != nullptr &&
      status.size == guard.file.size) {
    std::error_code why;
    if (HoldsTheImage(run, guard, name, why)) {
      if (why) return ReasonWith(run, Message::ReasonCannotTellFromTheImage, why);
      // Of several inputs (d88mend's dumps), the one it holds, and what to do.
      if (!run.moreInputs.empty() && guard.path != nullptr) {
        return Composed("reason", Compose(run.voice, Message::ReasonHoldsADump, {Path("dump", guard.path)}));
      }
      return Composed("reason", Compose(run.voice, Message::ReasonHoldsTheImage));
    }
  }
  return std::nullopt;
}

// Why the name must be left alone, as the diagnostic gives it; none when it
// may be replaced.
std::optional<Argument> RefusalOf(const RunFrame& run, const char* name, const d88os::EntryStatus& status) {
  if (std::optional<Argument> refusal = RefusalFor(run, run.imageGuard, name, status)) return refusal;
  for (const ImageGuard& input : run.moreInputs) {
    if (std::optional<Argument> refusal = RefusalFor(run, input, name, status)) return refusal;
  }
  const Language language = run.voice.language;
  switch (status.kind) {
    case d88os::EntryKind::Missing:
    case d88os::EntryKind::Link:
      return std::nullopt;
    case d88os::EntryKind::RegularFile:
      if (!status.readOnly) return std::nullopt;
      return Reason("reason", std::make_error_code(std::errc::permission_denied), language);
    case d88os::EntryKind::Directory:
      return Reason("reason", std::make_error_code(std::errc::is_a_directory), language);
    case d88os::EntryKind::Other:
      return Reason("reason", make_error_code(d88os::FileError::NotRegularFile), language);
  }
  return std::nullopt;
}

// The temporary name for `name`: the prefix, the name (cut short at a
// character's start where it is long), and a random part no one can guess
// (temporary_names.h), which is never cut; `fresh` after a name was taken.
void NameTemporary(const char* name, TemporaryName& temporary, bool fresh) {
  std::size_t base = std::strlen(name);
  if (base > MaxTemporaryBase) {
    base = MaxTemporaryBase;
    while (base > 0 && (static_cast<unsigned char>(name[base]) & 0xC0) == 0x80) --base;  // inside a UTF-8 character
  }
  std::snprintf(temporary.data(), temporary.size(), "%s%.*s-%016" PRIx64, TemporaryPrefix, static_cast<int>(base), name,
                NextTemporaryPart(fresh));
}

// Creates a new temporary file beside the output, with a new random name
// while the name is taken; false when none can be made.
bool CreateTemporary(d88os::OutputFiles& files, const char* name, TemporaryName& temporary, std::error_code& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    NameTemporary(name, temporary, attempt > 0);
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

// An output's bytes held whole.
class WholeContent final : public OutputContent {
 public:
  explicit WholeContent(std::span<const std::uint8_t> all) : bytes(all) {}
  bool WriteTo(OutputSink& sink) override { return sink.Put(bytes); }

 private:
  std::span<const std::uint8_t> bytes;
};

}  // namespace

bool WriteOutput(const RunFrame& run, RunTally& tally, const char* name, std::span<const std::uint8_t> bytes) {
  WholeContent whole(bytes);
  return WriteOutput(run, tally, name, whole);
}

namespace {

// Removes a temporary file that is given up; a failed removal is said.
void Discard(const RunFrame& run, const TemporaryName& temporary) {
  std::error_code removal;
  if (!run.files->Remove(temporary.data(), removal)) {
    Say(run, Message::CannotRemove, {Path("file", temporary.data()), Reason("reason", removal, run.voice.language)});
  }
}

// When a staged file's bytes reach the disk: before it is closed, or later,
// its write-back started as it is closed (an output written together with
// others, flushed with them before they take their names).
enum class Flushing { Now, Later };

// Writes `content` whole into a new temporary file beside `name`, on the
// disk (or on its way there, Flushing::Later), with its mode, closed: ready
// to take the name. False, after a diagnostic and with no temporary left,
// when it is not.
bool Stage(const RunFrame& run, RunTally& tally, const char* name, const char* shown, OutputContent& content,
           TemporaryName& temporary, Flushing flushing = Flushing::Now) {
  d88os::OutputFiles& files = *run.files;
  std::error_code error;
  const d88os::EntryStatus older = files.Status(name, error);
  if (error) {
    Report(run, tally, shown, error);
    return false;
  }
  if (std::optional<Argument> refusal = RefusalOf(run, name, older)) {
    // A read-only file in the way is a folder the user may not write to.
    const FailureKind kind = older.kind == d88os::EntryKind::RegularFile && older.readOnly
                                 ? FailureKind::FolderNotWritable
                                 : FailureKind::Other;
    Report(run, tally, shown, std::move(*refusal), kind);
    return false;
  }

  if (!CreateTemporary(files, name, temporary, error)) {
    Report(run, tally, shown, error);
    return false;
  }
  // On the disk and with its mode before it takes the name: after a crash at
  // any moment the name holds the older file or the whole new one.
  class Sink final : public OutputSink {
   public:
    Sink(d88os::OutputFiles& to, std::error_code& why) : files(to), error(why) {}
    bool Put(std::span<const std::uint8_t> piece) override {
      failed = failed || !files.Write(piece, error);
      return !failed;
    }
    bool failed = false;

   private:
    d88os::OutputFiles& files;
    std::error_code& error;
  };
  Sink sink(files, error);
  const bool made = content.WriteTo(sink);
  const bool sinkFailed = sink.failed;
  const auto onItsWay = [&] { return flushing == Flushing::Now ? files.Flush(error) : files.StartWriteBack(error); };
  if (made && onItsWay() && SetModeOf(files, older, error) && files.Close(error)) return true;

  // Content that gave up has said why itself.
  if (made || sinkFailed) {
    Report(run, tally, shown, error);
  } else {
    tally.failures.push_back({FailureKind::Other, shown});
  }
  std::error_code ignored;  // the file is given up; a failed close changes nothing of that
  static_cast<void>(files.Close(ignored));
  Discard(run, temporary);
  return false;
}

// The staged temporary takes the output's name.
bool TakeName(const RunFrame& run, RunTally& tally, const char* name, const char* shown,
              const TemporaryName& temporary) {
  std::error_code error;
  if (run.files->RenameOver(temporary.data(), name, error)) {
    ++tally.filesWritten;
    return true;
  }
  Report(run, tally, shown, error);
  Discard(run, temporary);
  return false;
}

}  // namespace

bool WriteOutput(const RunFrame& run, RunTally& tally, const char* name, OutputContent& content, const char* shownAs) {
  const char* shown = shownAs != nullptr ? shownAs : name;
  TemporaryName temporary{};
  return Stage(run, tally, name, shown, content, temporary) && TakeName(run, tally, name, shown, temporary);
}

bool WriteOutputsTogether(const RunFrame& run, RunTally& tally, std::span<const WholeOutput> outputs) {
  std::vector<WholeContent> contents;
  contents.reserve(outputs.size());
  std::vector<MadeOutput> made;
  for (const WholeOutput& output : outputs) made.push_back({output.name, &contents.emplace_back(output.bytes)});
  return WriteOutputsTogether(run, tally, std::span<const MadeOutput>(made));
}

bool WriteOutputsTogether(const RunFrame& run, RunTally& tally, std::span<const MadeOutput> outputs) {
  std::vector<TemporaryName> staged;
  staged.reserve(outputs.size());
  for (const MadeOutput& output : outputs) {
    const char* shown = output.shownAs != nullptr ? output.shownAs : output.name;
    if (Stage(run, tally, output.name, shown, *output.content, staged.emplace_back())) continue;
    // One failed: none takes its name, and each staged one is not written.
    staged.pop_back();
    for (std::size_t k = 0; k < staged.size(); ++k) {
      Discard(run, staged[k]);
      tally.failures.push_back({FailureKind::Other, outputs[k].name});
    }
    for (std::size_t k = staged.size() + 1; k < outputs.size(); ++k) {
      tally.failures.push_back({FailureKind::Other, outputs[k].name});
    }
    return false;
  }
  bool named = true;
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    const char* shown = outputs[k].shownAs != nullptr ? outputs[k].shownAs : outputs[k].name;
    named = TakeName(run, tally, outputs[k].name, shown, staged[k]) && named;
  }
  return named;
}

OutputBatch::OutputBatch(const RunFrame& frame, RunTally& counts)
    : run(frame), tally(counts), together(frame.files->StartsWriteBack()) {}

bool OutputBatch::Add(const char* name, std::span<const std::uint8_t> bytes) {
  if (finished) {  // the next batch
    outputs = {};
    added = 0;
    finished = false;
  }
  if (added == MaxAdded) return WriteOutput(run, tally, name, bytes);  // beyond what it can tell
  Output& output = outputs[added++];
  const std::size_t length = std::strlen(name);
  if (!together || staged == MaxStaged || length > MaxName) {
    output.named = WriteOutput(run, tally, name, bytes);
    return output.named;
  }
  std::memcpy(output.name.data(), name, length + 1);
  WholeContent whole(bytes);
  output.staged = Stage(run, tally, name, name, whole, output.temporary, Flushing::Later);
  staged += output.staged ? 1 : 0;
  return output.staged;
}

bool OutputBatch::Finish() {
  bool all = true;
  // Every one on the disk, then every one named: at every moment a name
  // holds its older file or the whole new one.
  for (std::size_t k = 0; k < added; ++k) {
    Output& output = outputs[k];
    if (!output.staged) continue;
    std::error_code error;
    if (run.files->FlushClosed(output.temporary.data(), error)) continue;
    output.staged = false;
    Report(run, tally, output.name.data(), error);
    Discard(run, output.temporary);
    all = false;
  }
  for (std::size_t k = 0; k < added; ++k) {
    Output& output = outputs[k];
    if (!output.staged) continue;
    output.staged = false;
    output.named = TakeName(run, tally, output.name.data(), output.name.data(), output.temporary);
    all = output.named && all;
  }
  staged = 0;
  finished = true;
  return all;
}

OutputBatch::~OutputBatch() {
  // One given up without Finish (memory ran out on the way): none of it takes
  // a name. Quietly, as a destructor may run while an exception unwinds: a
  // removal that fails leaves a temporary no run takes for an output.
  for (std::size_t k = 0; k < added; ++k) {
    std::error_code ignored;
    if (outputs[k].staged) static_cast<void>(run.files->Remove(outputs[k].temporary.data(), ignored));
  }
}

bool FinishOutputs(const RunFrame& run, const RunTally& tally) {
  if (tally.filesWritten == 0) return true;
  std::error_code error;
  if (run.files->FlushFolder(error)) return true;
  Say(run, Message::CannotFlushFolder, {Reason("reason", error, run.voice.language)});
  return false;
}

}  // namespace frame
