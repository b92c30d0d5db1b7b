#include "info/report_printer.h"

#include <algorithm>
#include <cstdarg>

namespace d88info {

bool ReportPrinter::Line(const std::string& text) {
  if (full) return false;
  if (written + text.size() + 1 + LastLineRoom > cap) {
    full = true;
    const std::string last =
        Format("\nthe report is cut short here, in %s, after %zu bytes: a report holds at most %zu bytes",
               place.c_str(), written, cap);
    std::fprintf(stream, "%s\n", last.substr(0, LastLineRoom - 1).c_str());
    written += std::min(last.size(), LastLineRoom - 1) + 1;
    return false;
  }
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  written += text.size() + 1;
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
