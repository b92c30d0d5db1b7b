// POSIX: pread for positional reads, lstat and stat for what stands under a
// name, O_EXCL for new files, rename(2) for the replacement.
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "platform/os_file.h"

namespace d88os {

namespace {

std::error_code LastError() { return {errno != 0 ? errno : EIO, std::generic_category()}; }

FileIdentity IdentityOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// Who this process is, for judging mode bits: read once, so that looking at
// a name costs one status call.
struct User {
  uid_t uid = ::geteuid();
  gid_t gid = ::getegid();
  std::array<gid_t, 256> groups{};
  int groupCount = ::getgroups(static_cast<int>(groups.size()), groups.data());

  bool InGroup(gid_t group) const {
    if (group == gid) return true;
    for (int i = 0; i < groupCount; ++i) {
      if (groups[static_cast<std::size_t>(i)] == group) return true;
    }
    return false;
  }
  // Whether the mode bits let this user write the file. Root may write any
  // file, but a file with no write bit at all is read-only for everyone.
  bool MayWrite(const struct stat& status) const {
    const mode_t mode = status.st_mode;
    if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    if (uid == 0) return true;
    if (status.st_uid == uid) return (mode & S_IWUSR) != 0;
    if (InGroup(status.st_gid)) return (mode & S_IWGRP) != 0;
    return (mode & S_IWOTH) != 0;
  }
};

const User& ThisUser() {
  static const User user;
  return user;
}

EntryStatus StatusFrom(const struct stat& status) {
  EntryStatus result;
  if (S_ISREG(status.st_mode)) {
    result.kind = EntryKind::RegularFile;
    result.readOnly = !ThisUser().MayWrite(status);
  } else if (S_ISLNK(status.st_mode)) {
    result.kind = EntryKind::Link;
  } else if (S_ISDIR(status.st_mode)) {
    result.kind = EntryKind::Directory;
  } else {
    result.kind = EntryKind::Other;
  }
  result.reaches = IdentityOf(status);
  result.mode = static_cast<std::uint32_t>(status.st_mode & 07777);
  result.owner = static_cast<std::uint32_t>(status.st_uid);
  result.group = static_cast<std::uint32_t>(status.st_gid);
  result.size = static_cast<std::uint64_t>(status.st_size);
  result.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  return result;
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
  opened = {};
  // Without O_NONBLOCK, a FIFO would wait in open() for a writer that may never come.
  if (!OpenInto(file, path, O_RDONLY | O_NONBLOCK, error)) {
    // A socket cannot be opened at all (ENXIO), which says nothing of what it is.
    struct stat status {};
    if (error == std::errc::no_such_device_or_address && ::stat(path, &status) == 0 && S_ISSOCK(status.st_mode)) {
      error = FileError::NotRegularFile;
    }
    return false;
  }
  struct stat status {};
  if (::fstat(file.Native(), &status) != 0) {
    error = LastError();
  } else if (S_ISREG(status.st_mode) || S_ISBLK(status.st_mode)) {
    const int flags = ::fcntl(file.Native(), F_GETFL);
    if (flags != -1 && ::fcntl(file.Native(), F_SETFL, flags & ~O_NONBLOCK) == 0) {
      opened = StatusFrom(status);
      return true;
    }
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

EntryStatus ReadOnlyFile::Status(std::error_code& error) const {
  struct stat status {};
  if (!file.IsOpen() || ::fstat(file.Native(), &status) != 0) {
    error = file.IsOpen() ? LastError() : std::make_error_code(std::errc::bad_file_descriptor);
    return {};
  }
  return StatusFrom(status);
}

EntryStatus StatusOf(const char* name, std::error_code& error) {
  struct stat status {};
  if (::lstat(name, &status) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) error = LastError();
    return {};
  }
  EntryStatus result = StatusFrom(status);
  if (result.kind == EntryKind::Link) {
    // What the link leads to: a second call, for links only.
    struct stat target {};
    result.reaches = ::stat(name, &target) == 0 ? std::optional(IdentityOf(target)) : std::nullopt;
  }
  return result;
}

std::uint64_t RandomBits() {
  std::uint64_t bits = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(&bits);
  std::size_t got = 0;
  while (got < sizeof bits) {
    const ssize_t now = ::getrandom(bytes + got, sizeof bits - got, 0);
    if (now < 0 && errno == EINTR) continue;
    if (now <= 0) break;
    got += static_cast<std::size_t>(now);
  }
  // Without the system's source (a kernel before 3.17): the clock and the
  // process, still made unique by the exclusive create that follows.
  if (got < sizeof bits) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    bits ^= static_cast<std::uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15u ^ static_cast<std::uint64_t>(now.tv_sec) ^
            (static_cast<std::uint64_t>(::getpid()) << 32);
  }
  return bits;
}

bool SetCurrentFolder(const char* folder, std::error_code& error) {
  if (::chdir(folder) == 0) return true;
  error = LastError();
  return false;
}

std::error_code PrepareStandardStreams() {
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  // A standard stream closed at the start gets the null device, read-only:
  // the next file opened would take its number, and a message meant for the
  // stream would go into that file. A write to it still fails, as to the
  // closed stream. The streams are seen lowest first, so those below are open
  // by now and open() hands out the stream's own number, the lowest free one.
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    if (::open("/dev/null", O_RDONLY) == -1) return LastError();
  }
  return {};
}

std::error_code StreamWriteError() { return LastError(); }

Utf8CommandLine::Utf8CommandLine(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
}

}  // namespace d88os
