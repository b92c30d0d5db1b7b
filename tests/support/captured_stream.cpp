/*
 * Keeps a read-write stdio stream on a file in the object's own temporary folder and reads it back
 * by path.
 */
#include "tests/support/captured_stream.h"

#include <stdexcept>

#include "tests/support/d88_writer.h"

namespace d88test {

CapturedStream::CapturedStream() : stream(std::fopen(Utf8(dir / "stream").c_str(), "w+b")) {
  if (stream == nullptr) throw std::runtime_error("cannot open a stream to capture");
}

CapturedStream::~CapturedStream() { std::fclose(stream); }

std::string CapturedStream::Contents() const {
  // Bytes still in the stdio buffer would otherwise be absent from what ReadFile finds.
  std::fflush(stream);
  const Bytes bytes = ReadFile(dir / "stream");
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace d88test
