// The operating system's file calls that the standard library does not
// offer: positional reads of an open file, the identity of a file (so that two
// names of one file are known to be one), and creating, renaming and removing
// files by a UTF-8 name. Everything else of the project uses the standard
// library; this is the one place that differs between POSIX and Windows.
// What the tool does to its output files goes through one interface on top of
// these calls (output_files.h), which a test can replace.
//
// Every call reports through its result and an std::error_code; nothing is
// printed or thrown. Names are UTF-8 on every platform (wide names on Windows).
#ifndef D88CUT_PLATFORM_OS_FILE_H
#define D88CUT_PLATFORM_OS_FILE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace d88os {

// Reasons of the project's own, where the system has no words for what is
// refused.
enum class FileError {
  NotRegularFile = 1,  // a device, a socket: no file on a disk
  Pipe,                // a pipe cannot be read by position
  OpenElsewhere,       // Windows: another program holds the file open and shares it not
};
const std::error_category& FileErrorCategory();
inline std::error_code make_error_code(FileError error) { return {static_cast<int>(error), FileErrorCategory()}; }

#ifdef _WIN32
// A Windows error code as the reason the user reads: a sharing or lock
// violation as the file being open in another program, which is what a user
// can act on; the other common ones in the words they have on POSIX too; the
// rest in the system's own.
std::error_code WindowsError(unsigned long code);
#endif

// The device (volume) and the file on it: equal for two names of one file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

#ifdef _WIN32
using NativeHandle = void*;
#else
using NativeHandle = int;
#endif

// One file the system holds open for this process, closed when the object
// goes.
class FileHandle {
 public:
  FileHandle() = default;
  ~FileHandle() { Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool IsOpen() const { return isOpen; }
  NativeHandle Native() const { return native; }
  // Takes over an open `handle`, closing the file held before.
  void Adopt(NativeHandle handle) {
    Close();
    native = handle;
    isOpen = true;
  }
  // Closes the file, if one is held. False, with the reason, when the close failed.
  [[nodiscard]] bool Close(std::error_code& error);
  // The same where a failed close changes nothing (a file only read, or given up).
  void Close() {
    std::error_code ignored;
    static_cast<void>(Close(ignored));
  }

 private:
  NativeHandle native{};
  bool isOpen = false;
};

// --- Names in a folder -----------------------------------------------------------

enum class EntryKind {
  Missing,      // nothing has the name
  RegularFile,  // a plain file
  Link,         // a symbolic link, whatever it points to
  Directory,
  Other,  // a FIFO, a device, a socket
};

struct EntryStatus {
  EntryKind kind = EntryKind::Missing;
  bool readOnly = false;                // a regular file this user may not write, by its mode bits
  std::optional<FileIdentity> reaches;  // the file the name leads to, links followed
  // Of a regular file: what a replacement keeps (POSIX permission bits and
  // group; 0 on Windows), and what tells it from another file of the same name.
  std::uint32_t mode = 0;
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // last modification, in the system's own units
};

// What stands under `name` now. An error only when the name cannot be looked at.
EntryStatus StatusOf(const char* name, std::error_code& error);

// An open file, read by absolute position; no file position is shared between
// reads.
class ReadOnlyFile {
 public:
  // Opens `path` for reading raw bytes. False, with the reason, when it
  // cannot, and at once, without waiting for a writer, when `path` is not
  // a file that can be read by position: a directory (is_a_directory), a pipe
  // (FileError::Pipe), a terminal, a socket or any other character device
  // (FileError::NotRegularFile). A block device is read like a file. The
  // file's status is read once on the way (OpenedStatus); a status that
  // cannot be read fails the open, with its reason.
  [[nodiscard]] bool Open(const char* path, std::error_code& error);
  // The status the file had when it was opened: identity, size, modification time.
  const EntryStatus& OpenedStatus() const { return opened; }
  void Close() {
    file.Close();
    opened = {};
  }
  bool IsOpen() const { return file.IsOpen(); }

  // Reads up to destination.size() bytes at `position`. Returns how many
  // arrived: fewer only at the end of the file, or when a read failed, which
  // sets `error`.
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code& error);

  // The open file as StatusOf sees a name: its identity (in `reaches`), size
  // and modification time. An error when the system cannot say them.
  EntryStatus Status(std::error_code& error) const;

 private:
  FileHandle file;
  EntryStatus opened;
};

// 64 bits from the system's source of random numbers (getrandom, or
// BCryptGenRandom on Windows), for names no one can guess.
std::uint64_t RandomBits();

// Makes `folder` the current directory, where the outputs go. False, with
// the reason, when it cannot.
bool SetCurrentFolder(const char* folder, std::error_code& error);

// --- The program's own streams and command line ---------------------------------

// Makes standard output and standard error carry raw bytes, buffered, on every
// platform (so a console receives whole lines of Shift-JIS, and "\n" stays one
// byte), and lets a failed write to a closed pipe, or beyond the file-size
// limit, come back as an error of that write instead of ending the process.
// A standard stream that is closed at the start (POSIX) is given the null
// device, read-only, so that no file of the run takes its number while a
// write to it still fails. What failed, when one could not be given it.
[[nodiscard]] std::error_code PrepareStandardStreams();

// Why the last write to standard output failed, as one reason on every
// platform: a pipe nobody reads is a broken pipe.
std::error_code StreamWriteError();

// The command line as UTF-8 strings, argv[0] included; on Windows taken from
// the wide command line, so that any path survives.
class Utf8CommandLine {
 public:
  Utf8CommandLine(int argc, char** argv);
  int Count() const { return static_cast<int>(arguments.size()); }
  char** Arguments() { return pointers.data(); }  // null-terminated, as main's argv

 private:
  std::vector<std::string> arguments;
  std::vector<char*> pointers;
};

}  // namespace d88os

template <>
struct std::is_error_code_enum<d88os::FileError> : std::true_type {};

#endif  // D88CUT_PLATFORM_OS_FILE_H
