// A stdio stream that a test hands to the tool as its output or error stream,
// and reads back afterwards: a file in a temporary folder of its own.
#ifndef D88CUT_TESTS_SUPPORT_CAPTURED_STREAM_H
#define D88CUT_TESTS_SUPPORT_CAPTURED_STREAM_H

#include <cstdio>
#include <string>

#include "tests/support/temp_dir.h"

namespace d88test {

class CapturedStream {
 public:
  CapturedStream();
  ~CapturedStream();
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  std::FILE* Stream() const { return stream; }
  // Everything written so far.
  std::string Contents() const;

 private:
  TempDir dir;
  std::FILE* stream;
};

}  // namespace d88test

#endif  // D88CUT_TESTS_SUPPORT_CAPTURED_STREAM_H
