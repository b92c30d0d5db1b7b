/*
 * Asks the terminal driver for a stream's width; the other console calls do nothing here.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/console.h"

namespace d88os {

ConsoleFacts ReadConsoleFacts() { return {}; }

std::size_t TerminalColumns(std::FILE* stream) {
  const int descriptor = fileno(stream);
  winsize size{};
  if (descriptor < 0 || isatty(descriptor) != 1 || ::ioctl(descriptor, TIOCGWINSZ, &size) != 0) return 0;
  // Still 0 when a terminal answers but has no width set.
  return size.ws_col;
}

void SayOnConsole(std::string_view) {}

void WaitForKey() {}

}  // namespace d88os
