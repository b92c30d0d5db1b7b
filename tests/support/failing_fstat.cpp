// Preloaded into a program (LD_PRELOAD), breaks one of its status calls on
// an open file on purpose: call number D88TEST_FSTAT_CALL (from 0) of fstat
// fails with EIO, as a failing disk or a network share would, or, with
// D88TEST_FSTAT_FAULT=grown, says the file is a byte longer than it is, as
// for a file that another program writes meanwhile. With
// D88TEST_FSTAT_COUNT naming a file, the number of calls the program made is
// written there when it ends, so that a test knows which calls there are.
// With D88TEST_FSTAT_FILE naming a file, only the calls on that file count.
// Linux only; the program's own calls go through fstat, the C library's own
// do not.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long calls = 0;

long Chosen() {
  static const long chosen = [] {
    const char* text = std::getenv("D88TEST_FSTAT_CALL");
    return text != nullptr ? std::strtol(text, nullptr, 10) : -1L;
  }();
  return chosen;
}

// Whether the call on `fd` counts: on the file chosen, or on any.
bool Counts(int fd) {
  const char* only = std::getenv("D88TEST_FSTAT_FILE");
  if (only == nullptr) return true;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[4096];
  const ssize_t length = readlink(link, path, sizeof path - 1);
  if (length < 0) return false;
  path[length] = '\0';
  return std::strcmp(path, only) == 0;
}

struct CountAtExit {
  ~CountAtExit() {
    const char* path = std::getenv("D88TEST_FSTAT_COUNT");
    if (path == nullptr) return;
    if (std::FILE* file = std::fopen(path, "w")) {
      std::fprintf(file, "%ld\n", calls);
      std::fclose(file);
    }
  }
} countAtExit;

}  // namespace

extern "C" int fstat(int fd, struct stat* status) {
  using Fstat = int (*)(int, struct stat*);
  static const auto next = reinterpret_cast<Fstat>(dlsym(RTLD_NEXT, "fstat"));
  if (!Counts(fd) || calls++ != Chosen()) return next(fd, status);
  const char* fault = std::getenv("D88TEST_FSTAT_FAULT");
  if (fault != nullptr && std::strcmp(fault, "grown") == 0) {
    const int result = next(fd, status);
    if (result == 0) ++status->st_size;
    return result;
  }
  errno = EIO;
  return -1;
}
