// The floor of a d88cut run in plain system calls, without stdio: read the
// whole image with read(2), then open(2), write(2) and close(2) each file of
// a list, in its order, each of its size, from the bytes read.
//
//   floor_syscalls IMAGE LIST    (LIST: one "NAME SIZE" per line)
#include <fcntl.h>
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
  std::size_t size = 0;
  std::size_t from = 0;
  while (std::fscanf(list, "%63s %zu", name, &size) == 2) {
    if (from + size > bytes.size()) from = 0;
    const int out = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0) return 1;
    if (write(out, bytes.data() + from, size) != static_cast<ssize_t>(size)) return 1;
    close(out);
    from += size;
  }
  std::fclose(list);
  return 0;
}
