#include <windows.h>

#include <array>
#include <cstdio>
#include <string>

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

void SayOnConsole(std::string_view text) {
  std::fflush(stdout);
  std::fflush(stderr);
  const HANDLE console = ::GetStdHandle(STD_OUTPUT_HANDLE);
  std::string crlf;
  for (const char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, crlf.data(), static_cast<int>(crlf.size()), nullptr, 0);
  if (size <= 0) return;
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, crlf.data(), static_cast<int>(crlf.size()), wide.data(), size);
  DWORD written = 0;
  ::WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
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
