// The console a program was started in, for the one case that differs: a
// program started from Explorer (a double click, or files dropped on it) is
// the only process of a console that closes when it ends, so whatever it
// says is gone before anyone reads it. Such a program says what it did in
// words the console shows right whatever its code page, and waits for a key.
//
// From a prompt, a script, a launcher or a pipe nothing of this applies:
// the console has other processes, or no window, or the streams are not it.
#ifndef D88CUT_PLATFORM_CONSOLE_H
#define D88CUT_PLATFORM_CONSOLE_H

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace d88os {

// What the system says of the console the program runs in.
struct ConsoleFacts {
  unsigned long processes = 0;   // processes attached to it (GetConsoleProcessList)
  bool inputIsConsole = false;   // standard input is the console (GetConsoleMode succeeds)
  bool outputIsConsole = false;  // standard output is the console
  bool hasWindow = false;        // the console has a window (GetConsoleWindow)
};

// A console of its own: this one process, both streams the console, and a
// window to read it in. A launcher that starts the program hidden or with
// its streams redirected fails one of them.
constexpr bool IsConsoleOfItsOwn(const ConsoleFacts& facts) {
  return facts.processes == 1 && facts.inputIsConsole && facts.outputIsConsole && facts.hasWindow;
}

// The facts now; on POSIX all empty (no console of its own there).
ConsoleFacts ReadConsoleFacts();

// The columns of the terminal or console window `stream` (standard output
// or standard error) writes to: where its lines wrap. 0 for a pipe or a
// file, and where the system does not say.
std::size_t TerminalColumns(std::FILE* stream);

// Writes UTF-8 `text` ("\n" line ends) on the console through its wide
// output, so that every character shows as it is; nothing where there is no
// console. Standard output is flushed first, so the text comes after it.
void SayOnConsole(std::string_view text);

// Waits until a key is pressed on the console; at once where there is none.
void WaitForKey();

}  // namespace d88os

#endif  // D88CUT_PLATFORM_CONSOLE_H
