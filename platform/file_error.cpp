/*
 * Gives each FileError its words through one std::error_category, which make_error_code in
 * os_file.h pairs with the value.
 */
#include "platform/os_file.h"

namespace d88os {

namespace {

class FileErrorWords final : public std::error_category {
 public:
  const char* name() const noexcept override { return "d88os"; }
  std::string message(int code) const override {
    switch (static_cast<FileError>(code)) {
      case FileError::NotRegularFile:
        return "not a regular file";
      case FileError::Pipe:
        return "a pipe cannot be read by position";
      case FileError::OpenElsewhere:
        return "the file is open in another program";
    }
    return "unknown error";
  }
};

}  // namespace

const std::error_category& FileErrorCategory() {
  // Two error codes are equal only if they share the category object, so every caller gets this
  // one instance.
  static const FileErrorWords category;
  return category;
}

}  // namespace d88os
