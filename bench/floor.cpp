// The floor of a d88cut run: read the whole image once, then create and
// write the files of a list, in its order, each of its size, from the bytes
// read. Whatever d88cut spends beyond this is its own overhead.
//
//   floor IMAGE LIST    (LIST: one "NAME SIZE" per line)
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::FILE* image = std::fopen(argv[1], "rb");
  if (image == nullptr) return 1;
  std::vector<unsigned char> bytes;
  unsigned char block[1 << 16];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, image)) > 0;)
    bytes.insert(bytes.end(), block, block + got);
  std::fclose(image);

  std::FILE* list = std::fopen(argv[2], "r");
  if (list == nullptr) return 1;
  char name[64];
  std::size_t size = 0;
  std::size_t from = 0;
  while (std::fscanf(list, "%63s %zu", name, &size) == 2) {
    if (from + size > bytes.size()) from = 0;
    std::FILE* out = std::fopen(name, "wb");
    if (out == nullptr) return 1;
    std::fwrite(bytes.data() + from, 1, size, out);
    std::fclose(out);
    from += size;
  }
  std::fclose(list);
  return 0;
}
