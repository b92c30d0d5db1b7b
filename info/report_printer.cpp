#include "info/report_printer.h"

#include <algorithm>
#include <cstdarg>

#include "platform/text_output.h"

namespace d88info {

bool ReportPrinter::Line(const std::string& text) {
  if (full) return false;
  const std::string line = text + "\n";
  const std::size_t size = SizeOf(line);
  if (written + size + LastLineRoom > cap) {
    full = true;
    // Cut to fit its room, line ends included, whatever the place says.
    std::string last =
        Format("\nthe report is cut short here, in %s, after %zu bytes: a report holds at most %zu bytes",
               place.c_str(), written, cap);
    last = last.substr(0, LastLineRoom - 3) + "\n";
    written += Emit(last);
    return false;
  }
  written += Emit(line);
  return true;
}

std::size_t ReportPrinter::SizeOf(const std::string& line) const {
  if (stream != nullptr) return d88os::TextSize(stream, line);
  return line.size() + (crlfLineEnds ? static_cast<std::size_t>(std::count(line.begin(), line.end(), '\n')) : 0);
}

std::size_t ReportPrinter::Emit(const std::string& line) {
  if (stream != nullptr) {
    d88os::WriteText(stream, line);
  } else {
    for (const char c : line) {
      if (c == '\n' && crlfLineEnds) *into += '\r';
      *into += c;
    }
  }
  return SizeOf(line);
}

std::string Hex(std::uint8_t byte) { return Format("0x%02X", byte); }

std::string Format(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text;
  if (size > 0) {
    text.resize(static_cast<std::size_t>(size) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<std::size_t>(size));
  }
  va_end(again);
  return text;
}

}  // namespace d88info
