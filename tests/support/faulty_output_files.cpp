/*
 * Passes file operations on to a real implementation, `system`, while logging them and making
 * chosen ones fail. Each operation but ReadFrom first asks Breaks, which records the step, runs
 * its hooks and looks for a planned fault. On a hit the method returns its failure value with the
 * fault's error, and the real operation never runs.
 */
#include "tests/support/faulty_output_files.h"

#include <algorithm>

namespace d88test {

const char* NameOf(Step step) {
  switch (step) {
    case Step::Status:
      return "Status";
    case Step::CreateNew:
      return "CreateNew";
    case Step::Write:
      return "Write";
    case Step::Flush:
      return "Flush";
    case Step::SetMode:
      return "SetMode";
    case Step::Close:
      return "Close";
    case Step::RenameOver:
      return "RenameOver";
    case Step::Remove:
      return "Remove";
    case Step::FlushFolder:
      return "FlushFolder";
    case Step::StartWriteBack:
      return "StartWriteBack";
    case Step::FlushClosed:
      return "FlushClosed";
  }
  // The switch has no default, so a compiler that checks enum switches can point out a Step added
  // without a name.
  return "?";
}

// Occurrences count from 0 and apart for each step, taken before this call is logged: a fault on
// Write with occurrence 2 hits the third Write, however many other steps came between.
bool FaultyOutputFiles::Breaks(Step step, const std::string& name, std::error_code& error) {
  const auto occurrence = static_cast<int>(std::count(calls.begin(), calls.end(), step));
  calls.push_back(step);
  // Hooks run before the faults are looked at, so they run for a call that is about to fail too.
  for (const Hook& hook : hooks) {
    if (hook.step == step) hook.action(name);
  }
  for (const Fault& fault : faults) {
    if (fault.step == step && fault.occurrence == occurrence) {
      error = fault.error;
      return true;
    }
  }
  return false;
}

d88os::EntryStatus FaultyOutputFiles::Status(const char* name, std::error_code& error) {
  if (Breaks(Step::Status, name, error)) return {};
  d88os::EntryStatus status = system->Status(name, error);
  // Only a status that was really read is altered; a failure reaches the caller as it is.
  if (!error && lie) lie(status);
  return status;
}

bool FaultyOutputFiles::CreateNew(const char* name, std::error_code& error) {
  if (Breaks(Step::CreateNew, name, error)) return false;
  const bool made = system->CreateNew(name, error);
  // A broken or refused creation leaves no name here.
  if (made) created.emplace_back(name);
  return made;
}

bool FaultyOutputFiles::Write(std::span<const std::uint8_t> bytes, std::error_code& error) {
  return !Breaks(Step::Write, "", error) && system->Write(bytes, error);
}

bool FaultyOutputFiles::Flush(std::error_code& error) {
  return !Breaks(Step::Flush, "", error) && system->Flush(error);
}

bool FaultyOutputFiles::SetMode(const d88os::EntryStatus& older, std::error_code& error) {
  return !Breaks(Step::SetMode, "", error) && system->SetMode(older, error);
}

bool FaultyOutputFiles::StartWriteBack(std::error_code& error) {
  return !Breaks(Step::StartWriteBack, "", error) && system->StartWriteBack(error);
}

bool FaultyOutputFiles::FlushClosed(const char* name, std::error_code& error) {
  return !Breaks(Step::FlushClosed, name, error) && system->FlushClosed(name, error);
}

bool FaultyOutputFiles::Close(std::error_code& error) {
  return !Breaks(Step::Close, "", error) && system->Close(error);
}

bool FaultyOutputFiles::RenameOver(const char* from, const char* to, std::error_code& error) {
  // Hooks are given the target's name, not the source's.
  return !Breaks(Step::RenameOver, to, error) && system->RenameOver(from, to, error);
}

bool FaultyOutputFiles::Remove(const char* name, std::error_code& error) {
  return !Breaks(Step::Remove, name, error) && system->Remove(name, error);
}

bool FaultyOutputFiles::FlushFolder(std::error_code& error) {
  return !Breaks(Step::FlushFolder, "", error) && system->FlushFolder(error);
}

std::size_t FaultyOutputFiles::ReadFrom(const char* name, std::uint64_t position, std::span<std::uint8_t> destination,
                                        std::error_code& error) {
  // Fails every read while set; reads are not logged, so they shift no fault's occurrence.
  if (readFailure) {
    error = std::make_error_code(*readFailure);
    return 0;
  }
  return system->ReadFrom(name, position, destination, error);
}

}  // namespace d88test
