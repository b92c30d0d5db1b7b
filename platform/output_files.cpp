/*
 * Passes the calls of OutputFiles straight on: Status, RenameOver and Remove work by name alone,
 * while CreateNew, Write and Close share one NewFile, so a file must be created before it is
 * written.
 */
#include "platform/output_files.h"

namespace d88os {

namespace {

class SystemFiles final : public OutputFiles {
 public:
  EntryStatus Status(const char* name, std::error_code& error) override { return StatusOf(name, error); }
  bool CreateNew(const char* name, std::error_code& error) override { return file.Create(name, error); }
  bool Write(std::span<const std::uint8_t> bytes, std::error_code& error) override { return file.Write(bytes, error); }
  bool Close(std::error_code& error) override { return file.Close(error); }
  bool RenameOver(const char* from, const char* to, std::error_code& error) override { return Rename(from, to, error); }
  bool Remove(const char* name, std::error_code& error) override { return RemoveFile(name, error); }

 private:
  NewFile file;
};

}  // namespace

OutputFiles& SystemOutputFiles() {
  // Built on the first call; every caller gets this same object.
  static SystemFiles files;
  return files;
}

}  // namespace d88os
