// console_key PROGRAM SCREEN-FILE: for the tests of a program started in a
// console of its own (wineconsole under a virtual display). Waits until a
// process named PROGRAM runs, and a moment more, attaches to its console, waits until the
// console shows the program's closing prompt, writes what the console shows
// to SCREEN-FILE as UTF-8 (a line per row, trailing blanks dropped), and
// presses a key there, as a user would. Exit status 2, with the reason, when
// any of it does not come within three minutes.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <tlhelp32.h>
#include <vector>

namespace {

constexpr auto Patience = std::chrono::seconds(180);
constexpr wchar_t Prompt[] = L"何かキーを押すと";

int Fail(const char* why) {
  std::fprintf(stderr, "console_key: %s (error %lu)\n", why, ::GetLastError());
  return 2;
}

DWORD ProcessNamed(const std::wstring& name) {
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more && found == 0; more = ::Process32NextW(snapshot, &entry)) {
    if (::lstrcmpiW(entry.szExeFile, name.c_str()) == 0) found = entry.th32ProcessID;
  }
  ::CloseHandle(snapshot);
  return found;
}

std::wstring Screen(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(output, &info)) return L"";
  std::wstring text;
  std::vector<wchar_t> row(static_cast<std::size_t>(info.dwSize.X));
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(output, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &read);
    std::wstring line(row.data(), read);
    line.erase(line.find_last_not_of(L' ') + 1);
    text += line + L"\n";
  }
  return text;
}

std::string Utf8(const std::wstring& wide) {
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return Fail("usage: console_key PROGRAM SCREEN-FILE");
  const auto deadline = std::chrono::steady_clock::now() + Patience;
  DWORD program = 0;
  while ((program = ProcessNamed(argv[1])) == 0) {
    if (std::chrono::steady_clock::now() > deadline) return Fail("the program did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // Attached any sooner, this helper would be a second process of the
  // console when the program looks at it, and the program would take the
  // console for a shared one: it looks at once when it starts.
  std::this_thread::sleep_for(std::chrono::seconds(5));
  ::FreeConsole();
  while (!::AttachConsole(program)) {
    if (std::chrono::steady_clock::now() > deadline) return Fail("cannot attach to the program's console");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  const HANDLE output = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  const HANDLE input = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (output == INVALID_HANDLE_VALUE || input == INVALID_HANDLE_VALUE) return Fail("cannot open the console");
  std::wstring screen;
  while ((screen = Screen(output)).find(Prompt) == std::wstring::npos) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "%s", Utf8(screen).c_str());
      return Fail("the prompt did not come");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  if (FILE* file = ::_wfopen(argv[2], L"wb")) {
    const std::string text = Utf8(screen);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  } else {
    return Fail("cannot write the screen file");
  }
  INPUT_RECORD keys[2]{};
  for (int i = 0; i < 2; ++i) {
    keys[i].EventType = KEY_EVENT;
    keys[i].Event.KeyEvent.bKeyDown = i == 0;
    keys[i].Event.KeyEvent.wRepeatCount = 1;
    keys[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    keys[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
  }
  DWORD written = 0;
  if (!::WriteConsoleInputW(input, keys, 2, &written) || written != 2) return Fail("cannot press a key");
  return 0;
}
