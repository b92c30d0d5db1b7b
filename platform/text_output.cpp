#include "platform/text_output.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/line_breaks.h"
#include "platform/os_file.h"
#include "platform/text_encoding.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace d88os {

namespace {

bool LineByLine = false;

// What is done to a standard stream's lines before they go out: broken to
// fit a terminal's width (BreakLongLines), then converted to its character
// set (ConvertLines); and the part of a line that waits for its end.
struct LineWork {
  const char* from = nullptr;  // a conversion's
  const char* to = nullptr;
  const char* charset = nullptr;  // the breaking's: the set the lines come in
  std::size_t columns = 0;        // ... and the width they are broken to
  std::string pending;
};
LineWork OutWork;
LineWork ErrWork;

// A standard stream's work; null for any other stream.
LineWork* SlotOf(std::FILE* stream) { return stream == stdout ? &OutWork : stream == stderr ? &ErrWork : nullptr; }

// The stream's work where there is any.
LineWork* WorkOf(std::FILE* stream) {
  LineWork* work = SlotOf(stream);
  return work != nullptr && (work->to != nullptr || work->columns != 0) ? work : nullptr;
}

// `line` broken to the width, in the set it comes in: one that is not text
// of that set stays whole.
std::string Broken(const LineWork& work, std::string_view line) {
  if (line.size() <= work.columns) return std::string(line);
  const bool utf8 = work.charset == nullptr || std::string_view(work.charset) == Utf8;
  const std::optional<std::string> text = utf8 ? std::optional<std::string>(line) : ToUtf8(line, work.charset);
  if (!text || (utf8 && !IsUtf8(*text))) return std::string(line);
  const std::string broken = BrokenLines(*text, work.columns);
  if (utf8) return broken;
  return FromUtf8(broken, work.charset).value_or(std::string(line));
}

// `lines` made ready for their stream, line by line: broken where `breakable`
// (and the stream's lines are), then converted; a line that is not text of
// the set it comes in is converted as it is.
std::string Worked(const LineWork& work, std::string_view lines, bool breakable) {
  std::string out;
  for (std::size_t from = 0; from < lines.size();) {
    const std::size_t end = std::min(lines.find('\n', from), lines.size() - 1) + 1;
    std::string line(lines.substr(from, end - from));
    if (breakable && work.columns != 0) line = Broken(work, line);
    if (work.to != nullptr) {
      std::optional<std::string> text = ToUtf8(line, work.from);
      if (text && std::string_view(work.to) != Utf8) text = FromUtf8(*text, work.to);
      if (text) line = std::move(*text);
    }
    out += line;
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

// Writes `text`, made for the stream, each "\n" as the stream ends lines.
bool WriteLineEnds(std::FILE* stream, std::string_view text) {
  if (!EndsLinesWithCrLf(stream)) return WriteBytes(stream, text);
  bool whole = true;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    whole = std::fwrite(text.data() + from, 1, end - from, stream) == end - from && whole;
    if (end < text.size()) whole = std::fwrite("\r\n", 1, 2, stream) == 2 && whole;
    from = end + 1;
  }
  return whole || Failed(stream);
}

// Writes `text`, its lines broken where `breakable` and the stream's are:
// whole lines, each made ready; the rest of a line waits.
bool WriteLines(std::FILE* stream, std::string_view text, bool breakable) {
  LineWork* work = WorkOf(stream);
  if (work == nullptr) return Written(stream, WriteLineEnds(stream, text));
  work->pending += text;
  const std::size_t end = work->pending.rfind('\n');
  if (end == std::string::npos) return true;
  const std::string lines = Worked(*work, std::string_view(work->pending).substr(0, end + 1), breakable);
  work->pending.erase(0, end + 1);
  return Written(stream, WriteLineEnds(stream, lines));
}

bool PrintLinesV(std::FILE* stream, bool breakable, const char* format, std::va_list arguments) {
  if (!EndsLinesWithCrLf(stream) && WorkOf(stream) == nullptr)
    return Written(stream, std::vfprintf(stream, format, arguments) >= 0 || Failed(stream));
  // Most messages fit the stack; one with a long path takes the heap.
  std::array<char, 1024> shortText{};
  std::va_list again;
  va_copy(again, arguments);
  const int size = std::vsnprintf(shortText.data(), shortText.size(), format, arguments);
  bool whole = size >= 0;
  if (whole && static_cast<std::size_t>(size) < shortText.size()) {
    whole = WriteLines(stream, std::string_view(shortText.data(), static_cast<std::size_t>(size)), breakable);
  } else if (whole) {
    const auto longText = std::make_unique<char[]>(static_cast<std::size_t>(size) + 1);
    std::vsnprintf(longText.get(), static_cast<std::size_t>(size) + 1, format, again);
    whole = WriteLines(stream, std::string_view(longText.get(), static_cast<std::size_t>(size)), breakable);
  }
  va_end(again);
  return whole;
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
  if (LineWork* work = WorkOf(stream); work != nullptr && !work->pending.empty()) {
    const std::string rest = Worked(*work, std::exchange(work->pending, {}), true);
    if (!WriteLineEnds(stream, rest)) return false;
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
  LineWork* work = SlotOf(stream);
  if (work == nullptr) return;
  FlushText(stream);
  work->from = from;
  work->to = to;
}

void BreakLongLines(std::FILE* stream, const char* charset, std::size_t columns) {
  LineWork* work = SlotOf(stream);
  if (work == nullptr) return;
  FlushText(stream);
  work->charset = charset;
  work->columns = columns;
}

bool WriteText(std::FILE* stream, std::string_view text) { return WriteLines(stream, text, true); }

bool PrintTextV(std::FILE* stream, const char* format, std::va_list arguments) {
  return PrintLinesV(stream, true, format, arguments);
}

bool PrintText(std::FILE* stream, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const bool whole = PrintLinesV(stream, true, format, arguments);
  va_end(arguments);
  return whole;
}

bool PrintWholeLines(std::FILE* stream, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const bool whole = PrintLinesV(stream, false, format, arguments);
  va_end(arguments);
  return whole;
}

}  // namespace d88os
