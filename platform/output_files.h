// Everything d88cut does to its output files, as one interface: what stands
// under a name, a new file created, written, flushed to the disk, given its
// mode and closed, a rename over the name, a removal, and the folder flushed
// once at the end. The tool reaches it through its Workspace, so a test can
// put a fault-injecting one in its place (tests/support/faulty_output_files.h)
// and fail any step with any error, on every platform; SystemOutputFiles() is
// the operating system's own.
//
// At most one output file is open at a time: CreateNew opens it; Write,
// Flush, StartWriteBack, SetMode and Close act on it. Every call reports through its result
// and an std::error_code, like the calls of os_file.h beneath it.
#ifndef D88CUT_PLATFORM_OUTPUT_FILES_H
#define D88CUT_PLATFORM_OUTPUT_FILES_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <system_error>

#include "platform/os_file.h"

namespace d88os {

class OutputFiles {
 public:
  // What stands under `name` now; an error only when it cannot be looked at.
  virtual EntryStatus Status(const char* name, std::error_code& error) = 0;
  // Creates `name`, which must not exist, as the open output file, readable
  // and writable by this user alone. An existing name gives
  // std::errc::file_exists. Until it is renamed or removed, an interruption
  // of the program removes it (RemoveTemporaryOnInterrupt).
  [[nodiscard]] virtual bool CreateNew(const char* name, std::error_code& error) = 0;
  // Writes all of `bytes` to the open output file.
  [[nodiscard]] virtual bool Write(std::span<const std::uint8_t> bytes, std::error_code& error) = 0;
  // Puts the open output file's bytes on the disk (fdatasync,
  // FlushFileBuffers), so that a crash after the rename finds them there.
  [[nodiscard]] virtual bool Flush(std::error_code& error) = 0;
  // Whether the system can start putting a file's bytes on the disk without
  // waiting for them (Linux's sync_file_range): outputs written together
  // then have their write-back started as each is closed, and are flushed
  // together later (FlushClosed), so the disk writes one while the next is
  // made. Where it cannot, each output is flushed before it is closed. On
  // Linux only, and only where the current folder's file system keeps POSIX
  // modes (KeepsModes: not FAT, exFAT, NTFS nor FUSE).
  virtual bool StartsWriteBack() = 0;
  // Starts the write-back of the open output file's bytes, and returns
  // without waiting for it.
  [[nodiscard]] virtual bool StartWriteBack(std::error_code& error) = 0;
  // Puts the bytes of the closed file `name` on the disk, as Flush does for
  // the open one (it is opened again, read-only, for it).
  [[nodiscard]] virtual bool FlushClosed(const char* name, std::error_code& error) = 0;
  // Gives the open output file the mode a replacement of `older` gets
  // (mode_rules.h: the permission bits of a file of the user's own, and its
  // group where the user may set it; else what a new file gets, 0666 less
  // the umask). No change on Windows, where the folder's ACL applies.
  [[nodiscard]] virtual bool SetMode(const EntryStatus& older, std::error_code& error) = 0;
  // Whether the current folder's file system keeps POSIX modes (not FAT,
  // exFAT or NTFS, nor a FUSE file system); true where it cannot be told.
  virtual bool KeepsModes() = 0;
  // Closes the open output file; true when none is open.
  [[nodiscard]] virtual bool Close(std::error_code& error) = 0;
  // Gives the file `from` the name `to` in one step, replacing whatever file
  // or link had that name.
  [[nodiscard]] virtual bool RenameOver(const char* from, const char* to, std::error_code& error) = 0;
  // Removes the file or link `name`.
  [[nodiscard]] virtual bool Remove(const char* name, std::error_code& error) = 0;
  // Puts the current folder's names on the disk, so that the renames survive
  // a crash; true where the platform has no such call (Windows).
  [[nodiscard]] virtual bool FlushFolder(std::error_code& error) = 0;
  // Reads what the file `name` holds from `position` on into `destination`;
  // how many bytes arrived, fewer at its end or when the read failed (said in
  // `error`). For telling an older file from the image by its bytes.
  virtual std::size_t ReadFrom(const char* name, std::uint64_t position, std::span<std::uint8_t> destination,
                               std::error_code& error) = 0;

 protected:
  OutputFiles() = default;
  ~OutputFiles() = default;
  OutputFiles(const OutputFiles&) = default;
  OutputFiles& operator=(const OutputFiles&) = default;
};

// The operating system's output files.
OutputFiles& SystemOutputFiles();

// From now on, SIGINT, SIGTERM and SIGHUP (on Windows Ctrl-C, Ctrl-Break and
// the console's closing) remove every temporary file SystemOutputFiles has
// created and not yet renamed or removed (the one being written, and those
// of outputs written together that wait for their names: at most
// MaxPendingTemporaries), and then end the program as that signal does by
// default (on Windows with the status of Ctrl-C). No older file is touched.
// A signal that was ignored when the program started stays ignored.
void RemoveTemporaryOnInterrupt();
inline constexpr std::size_t MaxPendingTemporaries = 32;

// Removes those temporary files as an interrupt does, for a run given up on
// the way (memory ran out): no older file is touched. Allocates nothing.
void RemoveTemporaryInProgress();

// For tests: SystemOutputFiles calls `hook` in CreateNew between the file's
// creation and the recording of its name for the interrupt cleanup, so that
// a test can interrupt the program exactly there. Null: no hook.
void SetCreationHookForTesting(void (*hook)());

}  // namespace d88os

#endif  // D88CUT_PLATFORM_OUTPUT_FILES_H
