// Everything d88cut does to its output files, as one interface: what stands
// under a name, a new file created, written and closed, a rename over the
// name, a removal. The tool reaches it through its Workspace, so a test can
// put a fault-injecting one in its place (tests/support/faulty_output_files.h)
// and fail any step with any error, on every platform; SystemOutputFiles() is
// the operating system's own.
//
// At most one output file is open at a time: CreateNew opens it, Write and
// Close act on it. Every call reports through its result and an
// std::error_code, like the calls of os_file.h beneath it.
#ifndef D88CUT_PLATFORM_OUTPUT_FILES_H
#define D88CUT_PLATFORM_OUTPUT_FILES_H

#include <cstdint>
#include <span>
#include <system_error>

#include "platform/os_file.h"

namespace d88os {

class OutputFiles {
 public:
  // What stands under `name` now; an error only when it cannot be looked at.
  virtual EntryStatus Status(const char* name, std::error_code& error) = 0;
  // Creates `name`, which must not exist, as the open output file. An
  // existing name gives std::errc::file_exists.
  virtual bool CreateNew(const char* name, std::error_code& error) = 0;
  // Writes all of `bytes` to the open output file.
  virtual bool Write(std::span<const std::uint8_t> bytes, std::error_code& error) = 0;
  // Closes the open output file; true when none is open.
  virtual bool Close(std::error_code& error) = 0;
  // Gives the file `from` the name `to` in one step, replacing whatever file
  // or link had that name.
  virtual bool RenameOver(const char* from, const char* to, std::error_code& error) = 0;
  // Removes the file or link `name`.
  virtual bool Remove(const char* name, std::error_code& error) = 0;

 protected:
  OutputFiles() = default;
  ~OutputFiles() = default;
  OutputFiles(const OutputFiles&) = default;
  OutputFiles& operator=(const OutputFiles&) = default;
};

// The operating system's output files: the calls of os_file.h.
OutputFiles& SystemOutputFiles();

}  // namespace d88os

#endif  // D88CUT_PLATFORM_OUTPUT_FILES_H
