// POSIX: O_EXCL for new files, fdatasync and fchmod on the open file (on
// Linux sync_file_range to start a write-back, and fdatasync of a closed
// file opened again), rename(2) for the replacement, fsync of the folder at
// the end; signal handlers that unlink the temporary files not yet renamed.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/mode_rules.h"
#include "platform/output_files.h"

namespace d88os {

namespace {

std::error_code LastError() { return {errno != 0 ? errno : EIO, std::generic_category()}; }

// The temporary files not yet renamed or removed, for the signal handler:
// names it can unlink without anything a handler may not call. A slot is
// written while it is free and marked taken after; it is freed before it
// may be written again.
struct PendingName {
  std::array<char, 4096> name{};
  volatile sig_atomic_t taken = 0;
};
std::array<PendingName, MaxPendingTemporaries> pendingNames{};

// Frees the slot of `name`.
void Forget(const char* name) {
  for (PendingName& slot : pendingNames) {
    if (slot.taken != 0 && std::strcmp(slot.name.data(), name) == 0) slot.taken = 0;
  }
}

void RemovePending() {
  for (PendingName& slot : pendingNames) {
    if (slot.taken != 0) ::unlink(slot.name.data());
  }
}

void (*creationHook)() = nullptr;

// The signals that remove the temporary file, blocked while a step must not
// be cut in two by them.
class InterruptsHeld {
 public:
  InterruptsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
    ::sigprocmask(SIG_BLOCK, &held, &before);
  }
  ~InterruptsHeld() { ::sigprocmask(SIG_SETMASK, &before, nullptr); }
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t before{};
};

// File systems that keep no POSIX modes (statfs's f_type): FAT, exFAT, NTFS
// in the kernel, and anything through FUSE, where FAT, exFAT and NTFS
// drivers live.
constexpr long MsdosMagic = 0x4d44;
constexpr long ExfatMagic = 0x2011BAB0;
constexpr long NtfsMagic = 0x5346544e;
constexpr long Ntfs3Magic = 0x7366746e;
constexpr long FuseMagic = 0x65735546;

// False when there is no room to remember it: the file is then not made.
bool Remember(const char* name) {
  const std::size_t length = std::strlen(name);
  for (PendingName& slot : pendingNames) {
    if (slot.taken != 0 || length >= slot.name.size()) continue;
    std::memcpy(slot.name.data(), name, length + 1);
    std::atomic_signal_fence(std::memory_order_release);  // the name whole before a handler may read it
    slot.taken = 1;
    return true;
  }
  return false;
}

// Whether the current folder's file system is one of those, as far as it
// can be told.
enum class Foreign { Yes, No, Unknown };
Foreign ForeignFolder() {
  struct statfs folder {};
  if (::statfs(".", &folder) != 0) return Foreign::Unknown;
  const long type = static_cast<long>(folder.f_type);
  const bool foreign =
      type == MsdosMagic || type == ExfatMagic || type == NtfsMagic || type == Ntfs3Magic || type == FuseMagic;
  return foreign ? Foreign::Yes : Foreign::No;
}

// Opens `name` with `flags` and puts what it holds on the disk with `flush`
// (fdatasync, fsync).
bool FlushNamed(const char* name, int flags, int (*flush)(int), std::error_code& error) {
  FileHandle named;
  const int fd = ::open(name, flags | O_CLOEXEC);
  if (fd < 0) {
    error = LastError();
    return false;
  }
  named.Adopt(fd);
  if (flush(fd) == 0) return true;
  error = LastError();
  return false;
}

class SystemFiles final : public OutputFiles {
 public:
  EntryStatus Status(const char* name, std::error_code& error) override { return StatusOf(name, error); }

  bool CreateNew(const char* name, std::error_code& error) override {
    std::error_code ignored;
    Close(ignored);
    // The name is recorded before the create, so that an interruption at any
    // moment after it removes the file without a signal mask taken and given
    // back for every output. One before the create finds nothing to remove
    // (the name is new and random, temporary_names.h); the record goes when
    // the create fails.
    if (!Remember(name)) {
      error = std::make_error_code(std::errc::too_many_files_open);
      return false;
    }
    // Private until it has its mode: the bytes may be of a file only its owner may read.
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      error = LastError();
      Forget(name);
      return false;
    }
    if (creationHook != nullptr) creationHook();
    file.Adopt(fd);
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

  bool StartsWriteBack() override {
#ifdef __linux__
    // Not where the folder is FAT, exFAT or NTFS, nor through FUSE: drivers
    // there are less tried with many new files at once (one FUSE driver of
    // FAT was seen to write a growing folder's entries over another file's
    // clusters), and gain little.
    return ForeignFolder() == Foreign::No;
#else
    return false;
#endif
  }

  bool StartWriteBack(std::error_code& error) override {
#ifdef __linux__
    if (::sync_file_range(file.Native(), 0, 0, SYNC_FILE_RANGE_WRITE) == 0) return true;
    error = LastError();
    return false;
#else
    error = std::make_error_code(std::errc::operation_not_supported);
    return false;
#endif
  }

  bool FlushClosed(const char* name, std::error_code& error) override {
    return FlushNamed(name, O_RDONLY, ::fdatasync, error);
  }

  bool SetMode(const EntryStatus& older, std::error_code& error) override {
    ModeFacts facts{.olderIsFile = older.kind == EntryKind::RegularFile,
                    .olderMode = older.mode,
                    .olderOwner = older.owner,
                    .olderGroup = older.group,
                    .user = user,
                    .umask = static_cast<std::uint32_t>(umask)};
    // The new file's group matters only where the older file's mode is kept.
    const bool keeps = facts.olderIsFile && facts.olderOwner == facts.user;
    if (keeps) {
      struct stat made {};
      if (::fstat(file.Native(), &made) != 0) {
        error = LastError();
        return false;
      }
      facts.newGroup = static_cast<std::uint32_t>(made.st_gid);
    }
    if (keeps && facts.olderGroup != facts.newGroup) {
      // Only where the user may: a group the user is not in stays as it is,
      // and the group's bits are then dropped.
      if (::fchown(file.Native(), static_cast<uid_t>(-1), older.group) == 0) facts.newGroup = older.group;
    }
    if (::fchmod(file.Native(), static_cast<mode_t>(ReplacementMode(facts))) == 0) return true;
    error = LastError();
    return false;
  }

  bool KeepsModes() override { return ForeignFolder() != Foreign::Yes; }

  std::size_t ReadFrom(const char* name, std::uint64_t position, std::span<std::uint8_t> destination,
                       std::error_code& error) override {
    ReadOnlyFile older;
    if (!older.Open(name, error)) return 0;
    return older.ReadAt(position, destination, error);
  }

  bool Close(std::error_code& error) override { return file.Close(error); }

  bool RenameOver(const char* from, const char* to, std::error_code& error) override {
    if (std::rename(from, to) != 0) {
      error = LastError();
      return false;
    }
    Forget(from);
    return true;
  }

  bool Remove(const char* name, std::error_code& error) override {
    const bool removed = ::unlink(name) == 0;
    if (!removed) error = LastError();
    Forget(name);  // after the unlink: a signal between the two finds nothing left to do
    return removed;
  }

  bool FlushFolder(std::error_code& error) override { return FlushNamed(".", O_RDONLY | O_DIRECTORY, ::fsync, error); }

 private:
  // What a new file gets, read once: umask() can only be read by setting it.
  static mode_t ReadUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
  }

  FileHandle file;
  // Read once for the run: neither changes while it lasts.
  mode_t umask = ReadUmask();
  std::uint32_t user = static_cast<std::uint32_t>(::geteuid());
};

extern "C" void RemoveAndEnd(int signal) {
  RemovePending();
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
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal ignored when the program started (nohup, a background job of
    // a script) stays ignored, as the classic tools leave it.
    struct sigaction inherited {};
    if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

void RemoveTemporaryInProgress() {
  const InterruptsHeld held;
  RemovePending();
  for (PendingName& slot : pendingNames) slot.taken = 0;
}

void SetCreationHookForTesting(void (*hook)()) { creationHook = hook; }

}  // namespace d88os
