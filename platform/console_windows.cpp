#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace d88os {

ConsoleFacts ReadConsoleFacts() {
  ConsoleFacts facts;
  std::array<DWORD, 2> processes{};
  facts.processes = ::GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size()));
  DWORD mode = 0;
  facts.inputIsConsole = ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
  facts.outputIsConsole = ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
  facts.hasWindow = ::GetConsoleWindow() != nullptr;
  return facts;
}

std::size_t TerminalColumns(std::FILE* stream) {
  const DWORD which = stream == stdout ? STD_OUTPUT_HANDLE : stream == stderr ? STD_ERROR_HANDLE : 0;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  // A console wraps its lines at its buffer's width.
  if (which == 0 || !::GetConsoleScreenBufferInfo(::GetStdHandle(which), &info) || info.dwSize.X <= 0) return 0;
  return static_cast<std::size_t>(info.dwSize.X);
}

void SayOnConsole(std::string_view text) {
  std::fflush(stdout);
  std::fflush(stderr);
  const HANDLE console = ::GetStdHandle(STD_OUTPUT_HANDLE);
  // A piece at a time through buffers on the stack, each ending at a line
  // end or before a character that would not fit whole: saying it allocates
  // nothing (it also says that memory ran out).
  constexpr std::size_t Piece = 256;
  std::array<char, 2 * Piece> crlf{};
  std::array<wchar_t, 2 * Piece> wide{};
  for (std::size_t from = 0; from < text.size();) {
    std::size_t end = std::min(text.size(), from + Piece);
    const std::size_t line = text.find('\n', from);
    if (line != std::string_view::npos && line < end) end = line + 1;
    // Not inside a UTF-8 character: back to its first byte.
    while (end < text.size() && end > from + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    std::size_t size = 0;
    for (std::size_t k = from; k < end; ++k) {
      if (text[k] == '\n') crlf[size++] = '\r';
      crlf[size++] = text[k];
    }
    const int count = ::MultiByteToWideChar(CP_UTF8, 0, crlf.data(), static_cast<int>(size), wide.data(),
                                            static_cast<int>(wide.size()));
    DWORD written = 0;
    if (count > 0) ::WriteConsoleW(console, wide.data(), static_cast<DWORD>(count), &written, nullptr);
    from = end;
  }
}

void WaitForKey() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!::GetConsoleMode(input, &mode)) return;
  // Keys pressed before the prompt do not count.
  ::FlushConsoleInputBuffer(input);
  for (;;) {
    INPUT_RECORD record{};
    DWORD read = 0;
    if (!::ReadConsoleInputW(input, &record, 1, &read) || read == 0) return;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

}  // namespace d88os
