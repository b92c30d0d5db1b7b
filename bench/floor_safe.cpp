// The floor of a d88cut run that replaces its files safely: read the whole
// image with read(2), then for each file of a list, in its order, each of its
// size, from the bytes read: create a temporary file beside it (O_EXCL),
// write, fdatasync, fchmod, close, rename over the name; the folder fsync'd
// once at the end. What d88cut does for each file, without the reader, the
// recognition or the checks.
//
//   floor_safe IMAGE LIST    (LIST: one "NAME SIZE" per line)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int image = open(argv[1], O_RDONLY);
  if (image < 0) return 1;
  std::vector<unsigned char> bytes;
  unsigned char block[1 << 16];
  for (ssize_t got; (got = read(image, block, sizeof block)) > 0;) bytes.insert(bytes.end(), block, block + got);
  close(image);

  std::FILE* list = std::fopen(argv[2], "r");
  if (list == nullptr) return 1;
  char name[64];
  char temporary[96];
  std::size_t size = 0;
  std::size_t from = 0;
  const long process = static_cast<long>(getpid());
  while (std::fscanf(list, "%63s %zu", name, &size) == 2) {
    if (from + size > bytes.size()) from = 0;
    std::snprintf(temporary, sizeof temporary, ".floor-%s-%ld", name, process);
    const int out = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) return 1;
    if (write(out, bytes.data() + from, size) != static_cast<ssize_t>(size)) return 1;
    if (fdatasync(out) != 0 || fchmod(out, 0644) != 0 || close(out) != 0) return 1;
    if (std::rename(temporary, name) != 0) return 1;
    from += size;
  }
  std::fclose(list);
  const int folder = open(".", O_RDONLY | O_DIRECTORY);
  if (folder < 0 || fsync(folder) != 0) return 1;
  close(folder);
  return 0;
}
