#include "info/report_printer.h"

#include <cstdarg>

#include "platform/text_output.h"

namespace d88info {

bool ReportPrinter::Line(const std::string& text) {
  if (full) return false;
  const std::string line = text + "\n";
  const std::size_t size = d88os::TextSize(stream, line);
  if (written + size + LastLineRoom > cap) {
    full = true;
    // Cut to fit its room, line ends included, whatever the place says.
    std::string last =
        Format("\nthe report is cut short here, in %s, after %zu bytes: a report holds at most %zu bytes",
               place.c_str(), written, cap);
    last = last.substr(0, LastLineRoom - 3) + "\n";
    d88os::WriteText(stream, last);
    written += d88os::TextSize(stream, last);
    return false;
  }
  d88os::WriteText(stream, line);
  written += size;
  return true;
}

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
