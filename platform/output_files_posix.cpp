// POSIX: O_EXCL for new files, fdatasync and fchmod on the open file,
// rename(2) for the replacement, fsync of the folder at the end; signal
// handlers that unlink the temporary file in progress.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/output_files.h"

namespace d88os {

namespace {

std::error_code LastError() { return {errno != 0 ? errno : EIO, std::generic_category()}; }

// The temporary file in progress, for the signal handler: a name it can
// unlink without anything a handler may not call. Empty while there is none.
std::array<char, 4096> pendingName{};
volatile sig_atomic_t pending = 0;

void Forget() { pending = 0; }

void Remember(const char* name) {
  const std::size_t length = std::strlen(name);
  if (length >= pendingName.size()) return;
  std::memcpy(pendingName.data(), name, length + 1);
  pending = 1;
}

class SystemFiles final : public OutputFiles {
 public:
  EntryStatus Status(const char* name, std::error_code& error) override { return StatusOf(name, error); }

  bool CreateNew(const char* name, std::error_code& error) override {
    std::error_code ignored;
    Close(ignored);
    // Private until it has its mode: the bytes may be of a file only its owner may read.
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      error = LastError();
      return false;
    }
    file.Adopt(fd);
    Remember(name);
    return true;
  }

  bool Write(std::span<const std::uint8_t> bytes, std::error_code& error) override {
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

  bool Flush(std::error_code& error) override {
    if (::fdatasync(file.Native()) == 0) return true;
    error = LastError();
    return false;
  }

  bool SetMode(const EntryStatus& older, std::error_code& error) override {
    const bool keeps = older.kind == EntryKind::RegularFile;
    if (keeps && older.group != static_cast<std::uint32_t>(group)) {
      // Only where the user may: a group the user is not in stays as it is.
      [[maybe_unused]] const int ignored = ::fchown(file.Native(), static_cast<uid_t>(-1), older.group);
    }
    const mode_t mode = keeps ? static_cast<mode_t>(older.mode) : (0666 & ~umask);
    if (::fchmod(file.Native(), mode) == 0) return true;
    error = LastError();
    return false;
  }

  bool Close(std::error_code& error) override { return file.Close(error); }

  bool RenameOver(const char* from, const char* to, std::error_code& error) override {
    if (std::rename(from, to) != 0) {
      error = LastError();
      return false;
    }
    Forget();
    return true;
  }

  bool Remove(const char* name, std::error_code& error) override {
    const bool removed = ::unlink(name) == 0;
    if (!removed) error = LastError();
    Forget();  // after the unlink: a signal between the two finds nothing left to do
    return removed;
  }

  bool FlushFolder(std::error_code& error) override {
    FileHandle folder;
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      error = LastError();
      return false;
    }
    folder.Adopt(fd);
    if (::fsync(fd) == 0) return true;
    error = LastError();
    return false;
  }

 private:
  // What a new file gets, read once: umask() can only be read by setting it.
  static mode_t ReadUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
  }

  FileHandle file;
  mode_t umask = ReadUmask();
  gid_t group = ::getegid();  // a new file's group
};

extern "C" void RemoveAndEnd(int signal) {
  if (pending != 0) ::unlink(pendingName.data());
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

OutputFiles& SystemOutputFiles() {
  static SystemFiles files;
  return files;
}

void RemoveTemporaryOnInterrupt() {
  struct sigaction action {};
  action.sa_handler = RemoveAndEnd;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace d88os
