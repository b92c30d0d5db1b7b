// Windows: CREATE_NEW for new files, FlushFileBuffers, MoveFileExW for the
// replacement; a console control handler that deletes the temporary file in
// progress through its handle (or by name once it is closed) from the
// handler's own thread.
#include <windows.h>

#include <algorithm>
#include <cwchar>

#include "platform/output_files.h"
#include "platform/wide_name.h"

namespace d88os {

namespace {

std::error_code LastError() { return WindowsError(::GetLastError()); }

// Whether another program holds `name` open: replacing a file that one holds
// fails as access denied, the same as a file this user may not replace; an
// open for delete that shares everything is refused as a sharing violation
// only in the first case.
bool HeldElsewhere(const char* name) {
  const HANDLE probe = ::CreateFileW(Wide(name).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    ::CloseHandle(probe);
    return false;
  }
  return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// The temporary file in progress, shared with the control handler's thread.
struct Pending {
  SRWLOCK lock = SRWLOCK_INIT;
  HANDLE handle = INVALID_HANDLE_VALUE;  // while it is open
  std::array<wchar_t, 4096> name{};      // until it is renamed or removed
  bool named = false;
};
Pending pending;

void (*creationHook)() = nullptr;

class Locked {
 public:
  Locked() { ::AcquireSRWLockExclusive(&pending.lock); }
  ~Locked() { ::ReleaseSRWLockExclusive(&pending.lock); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

class SystemFiles final : public OutputFiles {
 public:
  EntryStatus Status(const char* name, std::error_code& error) override { return StatusOf(name, error); }

  bool CreateNew(const char* name, std::error_code& error) override {
    std::error_code ignored;
    Close(ignored);
    const Wide wide(name);
    // The control handler waits for the lock: a Ctrl-C between the create
    // and the recording of the handle finds it recorded.
    const Locked locked;
    // DELETE access lets the control handler delete it while it is open.
    const HANDLE handle =
        ::CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      error = LastError();
      return false;
    }
    if (creationHook != nullptr) creationHook();
    pending.handle = handle;
    const std::size_t length = std::wcslen(wide.c_str());
    pending.named = length < pending.name.size();
    if (pending.named) std::wmemcpy(pending.name.data(), wide.c_str(), length + 1);
    return true;
  }

  bool Write(std::span<const std::uint8_t> bytes, std::error_code& error) override {
    while (!bytes.empty()) {
      const auto wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      DWORD wrote = 0;
      if (!::WriteFile(pending.handle, bytes.data(), wanted, &wrote, nullptr)) {
        error = LastError();
        return false;
      }
      if (wrote == 0) {
        error = std::make_error_code(std::errc::io_error);
        return false;
      }
      bytes = bytes.subspan(wrote);
    }
    return true;
  }

  bool Flush(std::error_code& error) override {
    if (::FlushFileBuffers(pending.handle)) return true;
    error = LastError();
    return false;
  }

  // The folder's ACL gives a new file its rights; nothing to carry over.
  // Windows has no call that starts a write-back without waiting for it:
  // each output is flushed before it is closed, one by one.
  bool StartsWriteBack() override { return false; }
  bool StartWriteBack(std::error_code& error) override {
    error = std::make_error_code(std::errc::operation_not_supported);
    return false;
  }
  bool FlushClosed(const char*, std::error_code& error) override {
    error = std::make_error_code(std::errc::operation_not_supported);
    return false;
  }

  bool SetMode(const EntryStatus&, std::error_code&) override { return true; }

  bool Close(std::error_code& error) override {
    const Locked locked;
    if (pending.handle == INVALID_HANDLE_VALUE) return true;
    const BOOL closed = ::CloseHandle(pending.handle);
    pending.handle = INVALID_HANDLE_VALUE;
    if (closed) return true;
    error = LastError();
    return false;
  }

  bool RenameOver(const char* from, const char* to, std::error_code& error) override {
    if (!::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      const DWORD code = ::GetLastError();
      error = code == ERROR_ACCESS_DENIED && HeldElsewhere(to) ? make_error_code(FileError::OpenElsewhere)
                                                               : WindowsError(code);
      return false;
    }
    const Locked locked;
    pending.named = false;
    return true;
  }

  bool Remove(const char* name, std::error_code& error) override {
    const bool removed = ::DeleteFileW(Wide(name).c_str());
    if (!removed) error = LastError();
    const Locked locked;
    pending.named = false;
    return removed;
  }

  // A rename with MOVEFILE_WRITE_THROUGH is on the disk when it returns.
  bool FlushFolder(std::error_code&) override { return true; }

  bool KeepsModes() override { return true; }

  std::size_t ReadFrom(const char* name, std::uint64_t position, std::span<std::uint8_t> destination,
                       std::error_code& error) override {
    ReadOnlyFile older;
    if (!older.Open(name, error)) return 0;
    return older.ReadAt(position, destination, error);
  }
};

// Removes the temporary file in progress, open or closed; nothing else.
void RemovePending() {
  const Locked locked;
  if (pending.handle != INVALID_HANDLE_VALUE) {
    FILE_DISPOSITION_INFO dispose{TRUE};
    ::SetFileInformationByHandle(pending.handle, FileDispositionInfo, &dispose, sizeof dispose);
    ::CloseHandle(pending.handle);
    pending.handle = INVALID_HANDLE_VALUE;
  } else if (pending.named) {
    ::DeleteFileW(pending.name.data());
  }
  pending.named = false;
}

BOOL WINAPI RemoveAndEnd(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  RemovePending();
  ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

OutputFiles& SystemOutputFiles() {
  static SystemFiles files;
  return files;
}

void RemoveTemporaryOnInterrupt() { ::SetConsoleCtrlHandler(RemoveAndEnd, TRUE); }

void RemoveTemporaryInProgress() { RemovePending(); }

void SetCreationHookForTesting(void (*hook)()) { creationHook = hook; }

}  // namespace d88os
