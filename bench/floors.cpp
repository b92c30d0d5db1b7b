// The floors the programs are measured against: what their work cannot cost
// less than, in plain system calls, without the reader, the recognition or
// the checks.
//
//   floors cut-safe IMAGE LIST         d88cut's safe floor: read the whole
//                                      image, then write each file of LIST
//                                      as d88cut replaces a file (a temporary
//                                      beside it, O_EXCL, write, fdatasync,
//                                      fchmod, close, rename over the name)
//                                      and fsync the folder at the end
//   floors cut-lean READS IMAGE LIST   the same, reading only the stretches
//                                      of READS ("OFFSET SIZE" a line: what
//                                      d88cut reads, from strace)
//   floors cut-batched IMAGE LIST      the safe floor in d88cut's order on
//                                      Linux: a disk's files each written,
//                                      its write-back started
//                                      (sync_file_range), fchmod, close; at
//                                      the disk's end each opened again and
//                                      fdatasync'd, then each renamed; the
//                                      folder fsync'd at the end
//   floors read FILE...                d88info's: read each file once
//   floors mend OUTPUT DUMP...         d88mend's: read every dump once, then
//                                      write OUTPUT (the first dump's size)
//                                      the safe way, and fsync the folder
//   floors peak COMMAND...             runs COMMAND, its output to
//                                      /dev/null, and prints its peak
//                                      resident memory in KiB
//
// LIST: one "NAME SIZE" per line, the files d88cut writes, in its order;
// "- 0" where a disk's files begin.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The whole file, read once in large reads into memory of its size.
bool ReadWhole(const char* path, Bytes& bytes) {
  const int file = open(path, O_RDONLY);
  struct stat status {};
  if (file < 0 || fstat(file, &status) != 0) return false;
  bytes.resize(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  for (ssize_t got; done < bytes.size() && (got = read(file, bytes.data() + done, bytes.size() - done)) > 0;) {
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  close(file);
  return true;
}

// The whole file, read once through one buffer, nothing kept.
bool ReadThrough(const char* path) {
  const int file = open(path, O_RDONLY);
  if (file < 0) return false;
  static unsigned char block[1 << 20];
  while (read(file, block, sizeof block) > 0) {
  }
  close(file);
  return true;
}

// A new temporary beside `name`, holding `bytes`, still open; -1 when it
// could not be made.
int WriteTemporary(const char* name, const unsigned char* bytes, std::size_t size, std::string& temporary) {
  temporary = ".floor-" + std::string(name) + "-" + std::to_string(getpid());
  const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) return -1;
  for (std::size_t done = 0; done < size;) {
    const ssize_t wrote = write(out, bytes + done, size - done);
    if (wrote <= 0) {
      close(out);
      return -1;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return out;
}

// One file, replaced the safe way.
bool WriteSafe(const char* name, const unsigned char* bytes, std::size_t size) {
  std::string temporary;
  const int out = WriteTemporary(name, bytes, size, temporary);
  if (out < 0 || fdatasync(out) != 0 || fchmod(out, 0644) != 0 || close(out) != 0) return false;
  return std::rename(temporary.c_str(), name) == 0;
}

// A disk's files the batched way: each written and closed with its
// write-back started, then each flushed, then each renamed.
struct Staged {
  std::string temporary;
  std::string name;
};
bool StageBatched(const char* name, const unsigned char* bytes, std::size_t size, std::vector<Staged>& staged) {
  std::string temporary;
  const int out = WriteTemporary(name, bytes, size, temporary);
  if (out < 0 || sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE) != 0 || fchmod(out, 0644) != 0 || close(out) != 0) {
    return false;
  }
  staged.push_back({temporary, name});
  return true;
}
bool NameBatch(std::vector<Staged>& staged) {
  for (const Staged& file : staged) {
    const int again = open(file.temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (again < 0 || fdatasync(again) != 0 || close(again) != 0) return false;
  }
  for (const Staged& file : staged) {
    if (std::rename(file.temporary.c_str(), file.name.c_str()) != 0) return false;
  }
  staged.clear();
  return true;
}

bool FlushFolder() {
  const int folder = open(".", O_RDONLY | O_DIRECTORY);
  if (folder < 0) return false;
  const bool flushed = fsync(folder) == 0;
  close(folder);
  return flushed;
}

// The files of LIST, each of its size, from `bytes` in turn: each replaced
// the safe way, or a disk's together (`batched`).
bool WriteList(const char* listPath, const Bytes& bytes, bool batched = false) {
  std::FILE* list = std::fopen(listPath, "r");
  if (list == nullptr || bytes.empty()) return false;
  char name[64];
  std::size_t size = 0;
  std::size_t from = 0;
  bool written = true;
  std::vector<Staged> staged;
  while (written && std::fscanf(list, "%63s %zu", name, &size) == 2) {
    if (std::strcmp(name, "-") == 0) {
      written = NameBatch(staged);
      continue;
    }
    if (from + size > bytes.size()) from = 0;
    written = size <= bytes.size() && (batched ? StageBatched(name, bytes.data() + from, size, staged)
                                               : WriteSafe(name, bytes.data() + from, size));
    from += size;
  }
  std::fclose(list);
  return written && NameBatch(staged) && FlushFolder();
}

// Only the stretches of READS, one pread each, one after another in memory.
bool ReadStretches(const char* readsPath, const char* imagePath, Bytes& bytes) {
  std::FILE* reads = std::fopen(readsPath, "r");
  const int image = open(imagePath, O_RDONLY);
  if (reads == nullptr || image < 0) return false;
  std::vector<std::pair<long long, std::size_t>> stretches;
  long long offset = 0;
  std::size_t size = 0;
  std::size_t total = 0;
  while (std::fscanf(reads, "%lld %zu", &offset, &size) == 2) {
    stretches.emplace_back(offset, size);
    total += size;
  }
  bytes.resize(total);
  std::size_t at = 0;
  for (const auto& [from, count] : stretches) {
    const ssize_t got = pread(image, bytes.data() + at, count, static_cast<off_t>(from));
    at += static_cast<std::size_t>(got > 0 ? got : 0);
  }
  bytes.resize(at);
  std::fclose(reads);
  close(image);
  return true;
}

int Peak(char** command) {
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execvp(command[0], command);
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(child, &status, 0, &usage) != child) return 1;
  std::printf("%ld\n", usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  Bytes bytes;
  if (mode == "cut-safe" && argc == 4) return ReadWhole(argv[2], bytes) && WriteList(argv[3], bytes) ? 0 : 1;
  if (mode == "cut-batched" && argc == 4) return ReadWhole(argv[2], bytes) && WriteList(argv[3], bytes, true) ? 0 : 1;
  if (mode == "cut-lean" && argc == 5) {
    return ReadStretches(argv[2], argv[3], bytes) && WriteList(argv[4], bytes) ? 0 : 1;
  }
  if (mode == "read") {
    for (int k = 2; k < argc; ++k) {
      if (!ReadThrough(argv[k])) return 1;
    }
    return 0;
  }
  if (mode == "mend" && argc >= 4) {
    std::vector<Bytes> dumps(static_cast<std::size_t>(argc - 3));
    for (int k = 3; k < argc; ++k) {
      if (!ReadWhole(argv[k], dumps[static_cast<std::size_t>(k - 3)])) return 1;
    }
    const Bytes& first = dumps.front();
    return WriteSafe(argv[2], first.data(), first.size()) && FlushFolder() ? 0 : 1;
  }
  if (mode == "peak") return Peak(argv + 2);
  return 2;
}
