// Output files in memory: a folder of regular files the writer replaces
// through the same steps as on a disk (create, write, flush, mode, close,
// rename), without a system call. For the fuzz target, which checks every
// file a walk leaves and should not spend its time on a disk.
#ifndef D88CUT_TESTS_SUPPORT_MEMORY_OUTPUT_FILES_H
#define D88CUT_TESTS_SUPPORT_MEMORY_OUTPUT_FILES_H

#include <map>
#include <string>

#include "platform/output_files.h"
#include "tests/support/d88_writer.h"

namespace d88test {

class MemoryOutputFiles final : public d88os::OutputFiles {
 public:
  // The folder: every name with its bytes, the temporary files included
  // until they are renamed or removed.
  const std::map<std::string, Bytes>& Files() const { return files; }
  void Clear() {
    files.clear();
    open.clear();
  }

  d88os::EntryStatus Status(const char* name, std::error_code& error) override;
  bool CreateNew(const char* name, std::error_code& error) override;
  bool Write(std::span<const std::uint8_t> bytes, std::error_code& error) override;
  bool Flush(std::error_code&) override { return true; }
  bool StartsWriteBack() override { return false; }
  bool StartWriteBack(std::error_code&) override { return true; }
  bool FlushClosed(const char*, std::error_code&) override { return true; }
  bool SetMode(const d88os::EntryStatus&, std::error_code&) override { return true; }
  bool Close(std::error_code&) override {
    open.clear();
    return true;
  }
  bool RenameOver(const char* from, const char* to, std::error_code& error) override;
  bool Remove(const char* name, std::error_code& error) override;
  bool FlushFolder(std::error_code&) override { return true; }
  bool KeepsModes() override { return true; }
  std::size_t ReadFrom(const char* name, std::uint64_t position, std::span<std::uint8_t> destination,
                       std::error_code& error) override;

 private:
  std::map<std::string, Bytes> files;
  std::string open;  // the open output file's name; empty when none is open
};

}  // namespace d88test

#endif  // D88CUT_TESTS_SUPPORT_MEMORY_OUTPUT_FILES_H
