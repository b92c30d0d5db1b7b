// The floor of a d88cut run in plain system calls, without stdio: read the
// whole image with read(2), then write each file of a list, in its order,
// each of its size, from the bytes read.
//
//   floor_syscalls IMAGE LIST           open(2), write(2), close(2) per file
//   floor_syscalls --safe IMAGE LIST    as d88cut replaces a file: a temporary
//                                       file beside it (O_EXCL), write,
//                                       fdatasync, fchmod, close, rename over
//                                       the name; the folder fsync'd at the end
//
// LIST: one "NAME SIZE" per line. What d88cut does for each file, without
// the reader, the recognition or the checks.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// One file, written straight under its name.
bool WritePlain(const char* name, const unsigned char* bytes, std::size_t size) {
  const int out = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (out < 0) return false;
  const bool wrote = write(out, bytes, size) == static_cast<ssize_t>(size);
  close(out);
  return wrote;
}

// One file, replaced the safe way.
bool WriteSafe(const char* name, const unsigned char* bytes, std::size_t size) {
  char temporary[96];
  std::snprintf(temporary, sizeof temporary, ".floor-%s-%ld", name, static_cast<long>(getpid()));
  const int out = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) return false;
  if (write(out, bytes, size) != static_cast<ssize_t>(size)) return false;
  if (fdatasync(out) != 0 || fchmod(out, 0644) != 0 || close(out) != 0) return false;
  return std::rename(temporary, name) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool safe = argc == 4 && std::strcmp(argv[1], "--safe") == 0;
  if (argc != (safe ? 4 : 3)) return 2;
  const char* imagePath = argv[safe ? 2 : 1];
  const char* listPath = argv[safe ? 3 : 2];

  const int image = open(imagePath, O_RDONLY);
  if (image < 0) return 1;
  std::vector<unsigned char> bytes;
  unsigned char block[1 << 16];
  for (ssize_t got; (got = read(image, block, sizeof block)) > 0;) bytes.insert(bytes.end(), block, block + got);
  close(image);

  std::FILE* list = std::fopen(listPath, "r");
  if (list == nullptr) return 1;
  char name[64];
  std::size_t size = 0;
  std::size_t from = 0;
  while (std::fscanf(list, "%63s %zu", name, &size) == 2) {
    if (from + size > bytes.size()) from = 0;
    if (!(safe ? WriteSafe : WritePlain)(name, bytes.data() + from, size)) return 1;
    from += size;
  }
  std::fclose(list);
  if (!safe) return 0;
  const int folder = open(".", O_RDONLY | O_DIRECTORY);
  if (folder < 0 || fsync(folder) != 0) return 1;
  close(folder);
  return 0;
}
