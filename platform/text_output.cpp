#include "platform/text_output.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/os_file.h"
#include "platform/text_encoding.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace d88os {

namespace {

bool LineByLine = false;

// The conversion of a standard stream's lines (ConvertLines), and the part
// of a line that waits for its end.
struct LineConversion {
  const char* from = nullptr;
  const char* to = nullptr;
  std::string pending;
};
LineConversion OutConversion;
LineConversion ErrConversion;

// A standard stream's place for a conversion; null for any other stream.
LineConversion* SlotOf(std::FILE* stream) {
  return stream == stdout ? &OutConversion : stream == stderr ? &ErrConversion : nullptr;
}

// The stream's conversion where one is set.
LineConversion* ConversionOf(std::FILE* stream) {
  LineConversion* conversion = SlotOf(stream);
  return conversion != nullptr && conversion->to != nullptr ? conversion : nullptr;
}

// `lines` in the conversion's character set, line by line: a line that is
// not text of the set it comes in goes out as it is.
std::string Converted(const LineConversion& conversion, std::string_view lines) {
  std::string out;
  for (std::size_t from = 0; from < lines.size();) {
    const std::size_t end = std::min(lines.find('\n', from), lines.size() - 1) + 1;
    const std::string_view line = lines.substr(from, end - from);
    std::optional<std::string> text = ToUtf8(line, conversion.from);
    if (text && std::string_view(conversion.to) != Utf8) text = FromUtf8(*text, conversion.to);
    out += text ? *text : std::string(line);
    from = end;
  }
  return out;
}

// After a whole text: out at once where someone watches the window.
bool Written(std::FILE* stream, bool whole) {
  if (LineByLine && (stream == stdout || stream == stderr)) std::fflush(stream);
  return whole;
}

// The first failure of a write to standard output and to standard error.
std::error_code FirstOutFailure;
std::error_code FirstErrFailure;

std::error_code* FirstFailureOf(std::FILE* stream) {
  if (stream == stdout) return &FirstOutFailure;
  if (stream == stderr) return &FirstErrFailure;
  return nullptr;
}

// Keeps the reason of a failure that just happened, unless one is kept already.
bool Failed(std::FILE* stream) {
  std::error_code* first = FirstFailureOf(stream);
  if (first != nullptr && !*first) *first = StreamWriteError();
  return false;
}

}  // namespace

bool EndsLinesWithCrLf(std::FILE* stream) {
#ifdef _WIN32
  return stream == stdout || stream == stderr;
#else
  (void)stream;
  return false;
#endif
}

std::size_t TextSize(std::FILE* stream, std::string_view text) {
  if (!EndsLinesWithCrLf(stream)) return text.size();
  return text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

bool WriteBytes(std::FILE* stream, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() || Failed(stream);
}

void WriteLineByLine(bool on) { LineByLine = on; }

bool FlushText(std::FILE* stream) {
  if (LineConversion* conversion = ConversionOf(stream); conversion != nullptr && !conversion->pending.empty()) {
    const std::string rest = Converted(*conversion, std::exchange(conversion->pending, {}));
    if (!WriteBytes(stream, rest)) return false;
  }
  if (std::fflush(stream) != 0) return Failed(stream);
  return std::ferror(stream) == 0;
}

std::error_code WriteErrorOf(std::FILE* stream) {
  const std::error_code* first = FirstFailureOf(stream);
  return first != nullptr && *first ? *first : StreamWriteError();
}

bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
  (void)stream;
  return false;
#else
  return isatty(fileno(stream)) == 1;
#endif
}

void ConvertLines(std::FILE* stream, const char* from, const char* to) {
  LineConversion* conversion = SlotOf(stream);
  if (conversion == nullptr) return;
  FlushText(stream);
  *conversion = {from, to, {}};
}

bool WriteText(std::FILE* stream, std::string_view text) {
  if (LineConversion* conversion = ConversionOf(stream)) {
    // Whole lines, each converted; the rest waits.
    conversion->pending += text;
    const std::size_t end = conversion->pending.rfind('\n');
    if (end == std::string::npos) return true;
    const std::string lines = Converted(*conversion, std::string_view(conversion->pending).substr(0, end + 1));
    conversion->pending.erase(0, end + 1);
    return Written(stream, WriteBytes(stream, lines));
  }
  if (!EndsLinesWithCrLf(stream)) return Written(stream, WriteBytes(stream, text));
  bool whole = true;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    whole = std::fwrite(text.data() + from, 1, end - from, stream) == end - from && whole;
    if (end < text.size()) whole = std::fwrite("\r\n", 1, 2, stream) == 2 && whole;
    from = end + 1;
  }
  return Written(stream, whole || Failed(stream));
}

bool PrintTextV(std::FILE* stream, const char* format, std::va_list arguments) {
  if (!EndsLinesWithCrLf(stream) && ConversionOf(stream) == nullptr)
    return Written(stream, std::vfprintf(stream, format, arguments) >= 0 || Failed(stream));
  // Most messages fit the stack; one with a long path takes the heap.
  std::array<char, 1024> shortText{};
  std::va_list again;
  va_copy(again, arguments);
  const int size = std::vsnprintf(shortText.data(), shortText.size(), format, arguments);
  bool whole = size >= 0;
  if (whole && static_cast<std::size_t>(size) < shortText.size()) {
    whole = WriteText(stream, std::string_view(shortText.data(), static_cast<std::size_t>(size)));
  } else if (whole) {
    const auto longText = std::make_unique<char[]>(static_cast<std::size_t>(size) + 1);
    std::vsnprintf(longText.get(), static_cast<std::size_t>(size) + 1, format, again);
    whole = WriteText(stream, std::string_view(longText.get(), static_cast<std::size_t>(size)));
  }
  va_end(again);
  return whole;
}

bool PrintText(std::FILE* stream, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const bool whole = PrintTextV(stream, format, arguments);
  va_end(arguments);
  return whole;
}

}  // namespace d88os
