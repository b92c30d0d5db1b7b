// Windows: wide-character file calls on names converted from UTF-8, ReadFile
// at an offset for positional reads, the volume serial number and file index
// for identity, MoveFileExW for the replacement.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/os_file.h"
#include "platform/wide_name.h"

namespace d88os {

std::error_code WindowsError(unsigned long code) {
  switch (code) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return make_error_code(FileError::OpenElsewhere);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return std::make_error_code(std::errc::file_exists);
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
      return std::make_error_code(std::errc::broken_pipe);
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    // A failure that left no code must still be an error: an error_code of value 0 tests as
    // success.
    case 0:
      return std::make_error_code(std::errc::io_error);
    default:
      return {static_cast<int>(code), std::system_category()};
  }
}

namespace {

// To be called right after the call that failed, before another one replaces the thread's last
// error.
std::error_code LastError() { return WindowsError(::GetLastError()); }

// The identity, size and modification time of an open file or folder.
bool StatusFrom(HANDLE handle, EntryStatus& status) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(handle, &information)) return false;
  // The file index comes in two halves: high 1 and low 2 give 0x100000002.
  status.reaches =
      FileIdentity{information.dwVolumeSerialNumber,
                   (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
  status.size = (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
  // A FILETIME counts in steps of 100 ns, not the nanoseconds of the POSIX side, so times compare
  // only within one platform.
  status.modified =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(information.ftLastWriteTime.dwHighDateTime) << 32) |
                                information.ftLastWriteTime.dwLowDateTime);
  // A kind the caller has set stays, as StatusOf needs for a link or a folder. ReadOnlyFile passes
  // a fresh status, whose Missing becomes RegularFile here.
  if (status.kind == EntryKind::Missing) status.kind = EntryKind::RegularFile;
  return true;
}

}  // namespace

bool FileHandle::Close(std::error_code& error) {
  if (!isOpen) return true;
  // Cleared before the close, so that a failed one is not tried again by the destructor, when the
  // handle's value may already stand for something else.
  isOpen = false;
  if (!::CloseHandle(native)) {
    error = LastError();
    return false;
  }
  return true;
}

namespace {

// Opens `name` into `file` as CreateFileW does; false, with the reason, when
// it cannot.
bool OpenInto(FileHandle& file, const char* name, DWORD access, DWORD share, DWORD disposition,
              std::error_code& error) {
  // The older file goes first, so a failed open leaves `file` closed, not holding the former one.
  file.Close();
  const HANDLE handle =
      ::CreateFileW(Wide(name).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = LastError();
    return false;
  }
  file.Adopt(handle);
  return true;
}

}  // namespace

bool ReadOnlyFile::Open(const char* path, std::error_code& error) {
  opened = {};
  // Sharing everything lets other programs go on writing, renaming or deleting the file while it
  // is read. The open still fails where one of them does not share reading.
  if (!OpenInto(file, path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                error)) {
    // A folder does not open as a file; say what it is.
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    // CreateFileW refuses a folder as access denied when FILE_FLAG_BACKUP_SEMANTICS is not given.
    // For any other name the reason already in `error` stands.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      error = std::make_error_code(std::errc::is_a_directory);
    }
    return false;
  }
  switch (::GetFileType(file.Native())) {
    case FILE_TYPE_DISK:
      if (StatusFrom(file.Native(), opened)) return true;
      // Taken before the Close below, whose own system call could replace it.
      error = LastError();
      break;
    case FILE_TYPE_PIPE:
      error = FileError::Pipe;
      break;
    default:  // CON, NUL, a serial port
      error = FileError::NotRegularFile;
      break;
  }
  file.Close();
  return false;
}

std::size_t ReadOnlyFile::ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code& error) {
  std::size_t delivered = 0;
  while (delivered < destination.size() && file.IsOpen()) {
    const std::uint64_t at = position + delivered;
    // Each call carries its own offset, so none depends on where the last one ended. Position
    // 0x140000000 (5 GiB) splits into Offset 0x40000000 and OffsetHigh 1.
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    // ReadFile takes a 32-bit count, so a large read goes in pieces of at most 1 GiB. Without the
    // limit, 4 GiB would be cast to 0 and the empty read taken for the end of the file.
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(destination.size() - delivered, 1u << 30));
    DWORD got = 0;
    if (!::ReadFile(file.Native(), destination.data() + delivered, wanted, &got, &where)) {
      // A read that starts at or past the end fails with ERROR_HANDLE_EOF when it has an offset:
      // that is an end, not an error. Bytes that came before a failure are still counted.
      if (::GetLastError() != ERROR_HANDLE_EOF) error = LastError();
      break;
    }
    if (got == 0) break;  // the end of the file
    delivered += got;
  }
  return delivered;
}

EntryStatus ReadOnlyFile::Status(std::error_code& error) const {
  if (!file.IsOpen()) {
    error = std::make_error_code(std::errc::bad_file_descriptor);
    return {};
  }
  EntryStatus result;
  // On failure `result` is still as it was made, with the kind Missing, so `error` has to be
  // looked at first.
  if (!StatusFrom(file.Native(), result)) error = LastError();
  return result;
}

EntryStatus StatusOf(const char* name, std::error_code& error) {
  EntryStatus result;
  const Wide wide(name);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = ::GetLastError();
    // A name or folder that is not there is an answer, Missing, without an error. Other failures
    // return Missing too, and only `error` tells them apart.
    if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) error = LastError();
    return result;
  }
  // Tested before the folder bit, because a link to a folder has both.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    result.kind = EntryKind::Link;
  } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    result.kind = EntryKind::Directory;
  } else {
    result.kind = EntryKind::RegularFile;
    result.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  }
  // What the name leads to, links followed; a device is no file on a disk.
  const HANDLE handle = ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // A link whose target is gone fails to open: `reaches` then stays empty and no error is set.
  if (handle != INVALID_HANDLE_VALUE) {
    if (result.kind == EntryKind::RegularFile && ::GetFileType(handle) != FILE_TYPE_DISK)
      result.kind = EntryKind::Other;
    // For a link these are the target's identity, size and time, while the kind remains Link.
    StatusFrom(handle, result);
    ::CloseHandle(handle);
  }
  return result;
}

std::uint64_t RandomBits() {
  std::uint64_t bits = 0;
  // The null algorithm handle goes with BCRYPT_USE_SYSTEM_PREFERRED_RNG and is refused without it.
  // A status of 0 is success.
  if (::BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&bits), sizeof bits, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
    // Still made unique by the exclusive create that follows.
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    // The product is formed before the XOR, so the process id changes the low 32 bits: two
    // processes that read the same counter still get different values.
    bits = static_cast<std::uint64_t>(now.QuadPart) * 0x9E3779B97F4A7C15u ^ ::GetCurrentProcessId();
  }
  return bits;
}

bool SetCurrentFolder(const char* folder, std::error_code& error) {
  if (::SetCurrentDirectoryW(Wide(folder).c_str())) return true;
  error = LastError();
  return false;
}

std::error_code PrepareStandardStreams() {
  // Text mode would turn "\n" into "\r\n", and an unbuffered stream hands a
  // console single bytes of a double-byte character.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  std::setvbuf(stderr, nullptr, _IOFBF, 1 << 12);
  // Files are opened as handles, never as the C runtime's descriptors: a
  // closed standard stream's number is never taken by one.
  return {};
}

std::error_code StreamWriteError() {
  // Saved first, since the calls below may change it. For the same reason this function must
  // directly follow the failed write.
  const int error = errno;
  const auto broken = [](DWORD code) { return code == ERROR_NO_DATA || code == ERROR_BROKEN_PIPE; };
  if (broken(::GetLastError())) return std::make_error_code(std::errc::broken_pipe);
  // The C runtime says EINVAL for a pipe nobody reads; the pipe says why.
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD wrote = 0;
  // The write carries no bytes, so it adds nothing to the output and only makes the pipe report
  // its state. GetLastError is read only once that write has failed.
  if (error == EINVAL && ::GetFileType(out) == FILE_TYPE_PIPE && !::WriteFile(out, "", 0, &wrote, nullptr) &&
      broken(::GetLastError())) {
    return std::make_error_code(std::errc::broken_pipe);
  }
  return {error != 0 ? error : EIO, std::generic_category()};
}

Utf8CommandLine::Utf8CommandLine(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // Where the wide line cannot be split, or splits into another number of arguments than main got,
  // argv is kept. Count() equals argc either way.
  if (wide == nullptr || count != argc) {
    for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
  } else {
    for (int i = 0; i < count; ++i) arguments.push_back(Utf8(wide[i]));
  }
  // The array and its strings are one block, freed only after they have been copied.
  if (wide != nullptr) ::LocalFree(wide);
  // Only once `arguments` is complete: growing it moves the strings, and a short string may keep
  // its characters inside itself, so pointers taken earlier would dangle.
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
}

}  // namespace d88os
