/*
 * Starts a program with its output streams sent to files, a pipe without a reader or a
 * pseudo-terminal, waits for its end and reads back what it wrote. The caller's options choose the
 * streams; one of two Spawn functions, for Windows or for POSIX, sets them up, starts the program
 * and returns its status. The files are read only after Spawn has returned, when the program has
 * ended. Failures of the runner itself are mostly thrown as exceptions, but a POSIX child that
 * cannot be set up or executed shows as exit status 126 or 127.
 */
#include "tests/support/run_process.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/d88_writer.h"
#include "tests/support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace d88test {

namespace {

// On Windows "a\r\nb\n" comes back as "a\nb[LF without CR]\n": the CR of a pair is dropped, and a
// line feed without one is marked. A CR with no line feed after it stays.
std::string Captured(const std::filesystem::path& path) {
  const Bytes bytes = ReadFile(path);
  const std::string raw(bytes.begin(), bytes.end());
#ifdef _WIN32
  // The programs end their lines as Windows programs do; a test compares
  // them as "\n", and a line end without its CR fails every comparison.
  std::string text;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) text += BareLineFeed;
    text += raw[i];
  }
  return text;
#else
  return raw;
#endif
}

#ifdef _WIN32

std::wstring Wide(const std::string& utf8) { return PathOf(utf8).wstring(); }

// One argument as CommandLineToArgvW reads it back.
std::wstring Quoted(const std::wstring& argument) {
  // An empty argument must be quoted too, or it would vanish from the command line.
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only in front of a quote. There each is doubled and one more escapes
    // the quote, so one backslash and a quote become three backslashes and a quote; before any
    // other character they stay as they are.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // The closing quote follows these, so they are doubled to keep it from being read as an escaped
  // one.
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// The TRUE in the security attributes lets the child inherit the handle. A failure comes back as
// INVALID_HANDLE_VALUE, which Spawn checks.
HANDLE Inheritable(const std::filesystem::path& path) {
  SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
  return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &security, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

int Spawn(const std::vector<std::string>& argv, const ProcessOptions& options, const std::filesystem::path& outPath,
          const std::filesystem::path& errPath) {
  if (options.withoutArguments || options.fileSizeLimit >= 0) throw std::runtime_error("not on Windows");
  std::wstring commandLine;
  for (const std::string& argument : argv) commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(Wide(argument));

  SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
  HANDLE out = INVALID_HANDLE_VALUE;
  // The reading end is closed before the child starts, so its writes find a pipe with no reader.
  if (options.stdoutClosedPipe) {
    HANDLE reader = nullptr;
    if (!::CreatePipe(&reader, &out, &security, 0)) throw std::runtime_error("CreatePipe failed");
    ::CloseHandle(reader);
  } else {
    out = Inheritable(outPath);
  }
  // One shared handle means one file position, so the two streams land in the order they are
  // written and neither overwrites the other.
  const HANDLE err = options.stderrToStdout ? out : Inheritable(errPath);
  if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot capture output");

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const std::wstring folder = options.workingDirectory.wstring();
  // The child inherits the environment as it is when it starts: set, start, restore.
  std::vector<std::pair<std::wstring, std::optional<std::wstring>>> before;
  for (const auto& [name, value] : options.environment) {
    const std::wstring wideName = Wide(name);
    std::array<wchar_t, 4096> old{};
    const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), old.data(), static_cast<DWORD>(old.size()));
    before.emplace_back(wideName,
                        length > 0 && length < old.size() ? std::optional<std::wstring>(old.data()) : std::nullopt);
    ::SetEnvironmentVariableW(wideName.c_str(), Wide(value).c_str());
  }
  // Wine under a heavy load now and then fails to start a process at all;
  // the program under test has not run then, so a second try is no retry of it.
  BOOL started = FALSE;
  DWORD startError = 0;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    if (attempt > 0) ::Sleep(500);
    started = ::CreateProcessW(Wide(argv.at(0)).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    // Taken at once, since the calls that follow may change the last error.
    if (!started) startError = ::GetLastError();
  }
  // Done before a failed start is thrown, so that the test's own environment is put back on that
  // path too. A null value removes the variable.
  for (const auto& [name, value] : before) ::SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
  ::CloseHandle(out);
  // With both streams on one handle, it is already closed.
  if (err != out) ::CloseHandle(err);
  if (!started) throw std::runtime_error("CreateProcessW failed: error " + std::to_string(startError));
  // A wait or an exit code that cannot be had is the runner's failure, said
  // as such, never a status the program did not give.
  const DWORD waited = ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  // STILL_ACTIVE is 259, so a program that really exits with 259 is reported as an end that is not
  // known.
  const bool known = waited == WAIT_OBJECT_0 && ::GetExitCodeProcess(process.hProcess, &code) && code != STILL_ACTIVE;
  const DWORD error = ::GetLastError();
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  if (!known) throw std::runtime_error("the program's end cannot be waited for: error " + std::to_string(error));
  return static_cast<int>(code);
}

#else

int Spawn(const std::vector<std::string>& argv, const ProcessOptions& options, const std::filesystem::path& outPath,
          const std::filesystem::path& errPath) {
  std::vector<char*> args;
  if (!options.withoutArguments) {
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  }
  // execve needs the closing null. Without arguments it is the only entry.
  args.push_back(nullptr);

  int pipeEnds[2] = {-1, -1};
  if (options.stdoutClosedPipe) {
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    // With no reader left, a write by the child raises SIGPIPE, or fails with EPIPE where that
    // signal is ignored.
    close(pipeEnds[0]);
  }

  int terminal = -1;  // the pseudo-terminal's side that this process reads
  int terminalSide = -1;
  if (options.onTerminal) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(options.terminalColumns);
    // A width of 0 sets the rows to 0 as well, so the terminal gives no size at all.
    size.ws_row = size.ws_col == 0 ? 0 : 25;
    if (openpty(&terminal, &terminalSide, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    termios raw{};
    if (tcgetattr(terminalSide, &raw) != 0) throw std::runtime_error("tcgetattr failed");
    cfmakeraw(&raw);  // no "\r" added to a line end: the bytes as written
    if (tcsetattr(terminalSide, TCSANOW, &raw) != 0) throw std::runtime_error("tcsetattr failed");
  }

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // The terminal wins over the closed pipe, and both win over the file. Files are opened before
    // the chdir below, so a relative path is taken from the test's folder.
    const int out = options.onTerminal ? terminalSide
                    : options.stdoutClosedPipe ? pipeEnds[1]
                                               : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err =
        options.stderrToStdout || options.onTerminal ? out : open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit leaves the child without running the exit handlers or flushing the stdio buffers
    // copied from the parent.
    if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) _exit(126);
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
    if (options.fileSizeLimit >= 0) {
      // The limit outlasts execve and also covers standard output and error when they are files.
      const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    // No search of PATH is made: a name without a folder is looked up in the child's working
    // directory.
    execve(argv.at(0).c_str(), args.data(), environ);
    _exit(127);
  }

  if (options.stdoutClosedPipe) close(pipeEnds[1]);
  if (options.onTerminal) {
    // Read until the child's side closes (EIO), so that it never waits on a full terminal.
    close(terminalSide);
    std::string shown;
    std::array<char, 4096> chunk{};
    // This must come before waitpid: a child blocked on a full terminal would never end.
    for (ssize_t got; (got = read(terminal, chunk.data(), chunk.size())) > 0;) {
      shown.append(chunk.data(), static_cast<std::size_t>(got));
    }
    close(terminal);
    // Written to the file so that RunProcess reads it back like any other captured output.
    WriteFile(outPath, Bytes(shown.begin(), shown.end()));
  }
  int wstatus = 0;
  if (waitpid(child, &wstatus, 0) != child) throw std::runtime_error("waitpid failed");
  // A program ended by a signal, such as SIGPIPE on the closed pipe, gives -1.
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

#endif

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  const TempDir capture;
  const std::filesystem::path outPath = options.stdoutPath.empty() ? capture / "stdout" : options.stdoutPath;
  const std::filesystem::path errPath = capture / "stderr";
  ProcessResult result;
  result.status = Spawn(argv, options, outPath, errPath);
  // With a closed pipe no output file was made, so there is nothing to read. The same holds below
  // for a standard error that went into standard output.
  if (options.stdoutPath.empty() && !options.stdoutClosedPipe) result.out = Captured(outPath);
  if (!options.stderrToStdout && !options.onTerminal) result.err = Captured(errPath);
  return result;
}

}  // namespace d88test
