// The reader's Open(path): a FileSource made in the room the reader keeps for
// it, so that opening an image by path allocates nothing.
#include "platform/file_source.h"

#include <new>

namespace d88 {

bool D88Image::Open(const char* path) {
  Close();
  if (path == nullptr) return true;
  static_assert(sizeof(FileSource) <= sizeof(ownSourceSpace) && alignof(FileSource) <= 16,
                "the reader's own file source fits the room it has for it");
  auto* file = new (ownSourceSpace.data()) FileSource();
  ownSource = file;
  endOwnSource = [](ByteSource& own) { static_cast<FileSource&>(own).~FileSource(); };
  std::error_code error;
  if (!file->Open(path, error)) {
    Close();
    openError = error;
    return false;
  }
  return BuildDirectory(*file);
}

}  // namespace d88
