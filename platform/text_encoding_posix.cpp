// POSIX: iconv.
#include <iconv.h>

#include <cerrno>

#include "platform/text_encoding.h"

namespace d88os {

namespace {

// One conversion descriptor, closed when it goes.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle(::iconv_open(to, from)) {}
  ~Converter() {
    if (Ready()) ::iconv_close(handle);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Ready() const { return handle != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `in`; a character the target lacks, `lacking` (a run of
  // `width(in)` input bytes) becomes '?'. False on input that is not text.
  template <typename Width>
  bool Convert(std::string_view in, std::string& out, Width width) {
    char* from = const_cast<char*>(in.data());
    std::size_t left = in.size();
    std::string buffer(4 * in.size() + 16, '\0');
    while (left > 0) {
      char* to = buffer.data();
      std::size_t room = buffer.size();
      const std::size_t done = ::iconv(handle, &from, &left, &to, &room);
      out.append(buffer.data(), static_cast<std::size_t>(to - buffer.data()));
      if (done != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) continue;
      if (errno != EILSEQ) return false;
      const std::size_t skip = width(std::string_view(from, left));
      if (skip == 0 || skip > left) return false;
      out += '?';
      from += skip;
      left -= skip;
    }
    return true;
  }

 private:
  iconv_t handle;
};

std::size_t Utf8Width(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  return 4;
}

}  // namespace

std::optional<std::string> FromUtf8(std::string_view text, const char* charset) {
  if (!IsUtf8(text)) return std::nullopt;
  Converter converter(charset, Utf8);
  if (!converter.Ready()) return std::nullopt;
  std::string out;
  // The input is UTF-8, so a failed character is one the target lacks.
  if (!converter.Convert(text, out, Utf8Width)) return std::nullopt;
  return out;
}

std::optional<std::string> ToUtf8(std::string_view bytes, const char* charset) {
  Converter converter(Utf8, charset);
  if (!converter.Ready()) return std::nullopt;
  std::string out;
  // UTF-8 lacks no character: a failure is input that is not text of the set.
  if (!converter.Convert(bytes, out, [](std::string_view) { return std::size_t{0}; })) return std::nullopt;
  return out;
}

}  // namespace d88os
