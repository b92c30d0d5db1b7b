// The tool's output files with faults on purpose: every call goes on to the
// system's own (SystemOutputFiles), in the current folder, except the one a
// test chose to fail with the error it chose; every call is recorded in
// order, and a test may run something of its own before a step (to look at
// the temporary file, or to interrupt the program there).
#ifndef D88CUT_TESTS_SUPPORT_FAULTY_OUTPUT_FILES_H
#define D88CUT_TESTS_SUPPORT_FAULTY_OUTPUT_FILES_H

#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/output_files.h"

namespace d88test {

enum class Step {
  Status,
  CreateNew,
  Write,
  Flush,
  SetMode,
  Close,
  RenameOver,
  Remove,
  FlushFolder,
  StartWriteBack,
  FlushClosed
};

const char* NameOf(Step step);

class FaultyOutputFiles final : public d88os::OutputFiles {
 public:
  // Fails call number `occurrence` (from 0) of `step` with `error`, without
  // passing it on.
  void Fail(Step step, std::errc error, int occurrence = 0) {
    faults.push_back({step, std::make_error_code(error), occurrence});
  }
  // The same with any error, one of the seam's own (FileError) too.
  void FailWith(Step step, std::error_code error, int occurrence = 0) { faults.push_back({step, error, occurrence}); }
  // Runs `action` before every call of `step`, with the name it is given
  // (empty for the steps on the open file).
  void Before(Step step, std::function<void(const std::string&)> action) { hooks.push_back({step, std::move(action)}); }
  // Changes what every Status call says, as a file system whose identities
  // lie (or that has none) would say it.
  void Altering(std::function<void(d88os::EntryStatus&)> change) { lie = std::move(change); }

  // The steps called so far, in order, and the temporary names created.
  const std::vector<Step>& Calls() const { return calls; }
  const std::vector<std::string>& Created() const { return created; }

  d88os::EntryStatus Status(const char* name, std::error_code& error) override;
  bool CreateNew(const char* name, std::error_code& error) override;
  bool Write(std::span<const std::uint8_t> bytes, std::error_code& error) override;
  bool Flush(std::error_code& error) override;
  bool StartsWriteBack() override { return startsWriteBack.value_or(system->StartsWriteBack()); }
  bool StartWriteBack(std::error_code& error) override;
  bool FlushClosed(const char* name, std::error_code& error) override;
  bool SetMode(const d88os::EntryStatus& older, std::error_code& error) override;
  bool Close(std::error_code& error) override;
  bool RenameOver(const char* from, const char* to, std::error_code& error) override;
  bool Remove(const char* name, std::error_code& error) override;
  bool FlushFolder(std::error_code& error) override;
  bool KeepsModes() override { return keepsModes.value_or(system->KeepsModes()); }
  std::size_t ReadFrom(const char* name, std::uint64_t position, std::span<std::uint8_t> destination,
                       std::error_code& error) override;

  // Says the folder keeps POSIX modes, or not, whatever it is.
  void SayKeepsModes(bool keeps) { keepsModes = keeps; }
  // Says the system can start a write-back, or not, whatever it can (a
  // system that cannot is never asked to).
  void SayStartsWriteBack(bool starts) { startsWriteBack = starts; }
  // Fails every ReadFrom with `error`.
  void FailReads(std::errc error) { readFailure = error; }

 private:
  struct Fault {
    Step step;
    std::error_code error;
    int occurrence;
  };
  struct Hook {
    Step step;
    std::function<void(const std::string&)> action;
  };
  // Records the call, runs its hooks; true when it is to fail, with `error` set.
  bool Breaks(Step step, const std::string& name, std::error_code& error);

  d88os::OutputFiles* system = &d88os::SystemOutputFiles();
  std::vector<Fault> faults;
  std::vector<Hook> hooks;
  std::function<void(d88os::EntryStatus&)> lie;
  std::optional<bool> keepsModes;
  std::optional<bool> startsWriteBack;
  std::optional<std::errc> readFailure;
  std::vector<Step> calls;
  std::vector<std::string> created;
};

}  // namespace d88test

#endif  // D88CUT_TESTS_SUPPORT_FAULTY_OUTPUT_FILES_H
