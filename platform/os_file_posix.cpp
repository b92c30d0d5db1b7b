// POSIX: pread for positional reads, lstat and stat for what stands under a
// name, O_EXCL for new files, rename(2) for the replacement.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/os_file.h"

namespace d88os {

namespace {

std::error_code LastError() { return {errno != 0 ? errno : EIO, std::generic_category()}; }

FileIdentity IdentityOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

bool FileHandle::Close(std::error_code& error) {
  if (!isOpen) return true;
  isOpen = false;
  if (::close(native) != 0) {
    error = LastError();
    return false;
  }
  return true;
}

namespace {

// Opens `name` with `flags` into `file`; false, with the reason, when it cannot.
bool OpenInto(FileHandle& file, const char* name, int flags, std::error_code& error) {
  file.Close();
  const int fd = ::open(name, flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = LastError();
    return false;
  }
  file.Adopt(fd);
  return true;
}

}  // namespace

bool ReadOnlyFile::Open(const char* path, std::error_code& error) {
  // Without O_NONBLOCK, a FIFO would wait in open() for a writer that may never come.
  if (!OpenInto(file, path, O_RDONLY | O_NONBLOCK, error)) return false;
  struct stat status {};
  if (::fstat(file.Native(), &status) != 0) {
    error = LastError();
  } else if (S_ISREG(status.st_mode) || S_ISBLK(status.st_mode)) {
    const int flags = ::fcntl(file.Native(), F_GETFL);
    if (flags != -1 && ::fcntl(file.Native(), F_SETFL, flags & ~O_NONBLOCK) == 0) return true;
    error = LastError();
  } else if (S_ISDIR(status.st_mode)) {
    error = std::make_error_code(std::errc::is_a_directory);
  } else if (S_ISFIFO(status.st_mode)) {
    error = FileError::Pipe;
  } else {
    error = FileError::NotRegularFile;
  }
  file.Close();
  return false;
}

std::size_t ReadOnlyFile::ReadAt(std::uint64_t position, std::span<std::uint8_t> destination, std::error_code& error) {
  std::size_t delivered = 0;
  while (delivered < destination.size()) {
    const std::uint64_t at = position + delivered;
    if (!file.IsOpen() || at > static_cast<std::uint64_t>(INT64_MAX)) break;
    const ssize_t got =
        ::pread(file.Native(), destination.data() + delivered, destination.size() - delivered, static_cast<off_t>(at));
    if (got < 0) {
      if (errno == EINTR) continue;
      error = LastError();
      break;
    }
    if (got == 0) break;  // the end of the file
    delivered += static_cast<std::size_t>(got);
  }
  return delivered;
}

std::optional<FileIdentity> ReadOnlyFile::Identity() const {
  struct stat status {};
  if (!file.IsOpen() || ::fstat(file.Native(), &status) != 0) return std::nullopt;
  return IdentityOf(status);
}

std::optional<std::uint64_t> ReadOnlyFile::Size() const {
  struct stat status {};
  if (!file.IsOpen() || ::fstat(file.Native(), &status) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

EntryStatus StatusOf(const char* name, std::error_code& error) {
  EntryStatus result;
  struct stat status {};
  if (::lstat(name, &status) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) error = LastError();
    return result;
  }
  if (S_ISREG(status.st_mode)) {
    result.kind = EntryKind::RegularFile;
    // access() says yes to root whatever the mode bits; a file with no write
    // bit at all is read-only for every user.
    result.readOnly = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(name, W_OK) != 0;
  } else if (S_ISLNK(status.st_mode)) {
    result.kind = EntryKind::Link;
  } else if (S_ISDIR(status.st_mode)) {
    result.kind = EntryKind::Directory;
  } else {
    result.kind = EntryKind::Other;
  }
  struct stat target {};
  if (::stat(name, &target) == 0) result.reaches = IdentityOf(target);
  return result;
}

bool NewFile::Create(const char* name, std::error_code& error) {
  return OpenInto(file, name, O_WRONLY | O_CREAT | O_EXCL, error);
}

bool NewFile::Write(std::span<const std::uint8_t> bytes, std::error_code& error) {
  while (!bytes.empty()) {
    if (!file.IsOpen()) {
      error = std::make_error_code(std::errc::bad_file_descriptor);
      return false;
    }
    const ssize_t wrote = ::write(file.Native(), bytes.data(), bytes.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      error = LastError();
      return false;
    }
    if (wrote == 0) {
      error = std::make_error_code(std::errc::io_error);
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(wrote));
  }
  return true;
}

bool Rename(const char* from, const char* to, std::error_code& error) {
  if (std::rename(from, to) != 0) {
    error = LastError();
    return false;
  }
  return true;
}

bool RemoveFile(const char* name, std::error_code& error) {
  if (::unlink(name) != 0) {
    error = LastError();
    return false;
  }
  return true;
}

std::uint64_t ProcessNumber() { return static_cast<std::uint64_t>(::getpid()); }

void PrepareStandardStreams() {
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

std::error_code StreamWriteError() { return LastError(); }

Utf8CommandLine::Utf8CommandLine(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
}

}  // namespace d88os
