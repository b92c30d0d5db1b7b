// Runs a program the way a shell would and keeps what it printed, byte for
// byte, with its exit status.
#ifndef D88CUT_TESTS_SUPPORT_RUN_PROCESS_H
#define D88CUT_TESTS_SUPPORT_RUN_PROCESS_H

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace d88test {

// On Windows the programs end their lines in "\r\n": `out` and `err` hold
// each as "\n", and a "\n" that came without its "\r" as BareLineFeed
// "\n", so that no exact comparison passes on it. A file named by
// stdoutPath holds the bytes as they came.
inline constexpr char BareLineFeed[] = "[LF without CR]";

struct ProcessResult {
  std::string out;  // standard output
  std::string err;  // standard error
  int status = -1;  // exit status; -1 when the program did not exit normally
};

struct ProcessOptions {
  std::filesystem::path workingDirectory;  // empty: the caller's
  std::filesystem::path stdoutPath;        // empty: captured into `out`
  bool withoutArguments = false;           // argc 0: not even a program name
  bool stdoutClosedPipe = false;           // standard output a pipe nobody reads
  bool stderrToStdout = false;             // both streams into one, as `2>&1` does: all in `out`
  // Both streams on one terminal (a pseudo-terminal that passes the bytes as
  // they are written): all in `out`, as a terminal window shows them. POSIX
  // only.
  bool onTerminal = false;
  unsigned terminalColumns = 0;  // the terminal's width; 0: it says none
  long fileSizeLimit = -1;       // bytes a file may grow to; -1: no limit
  // Set for the program on top of the test's own environment: by default
  // the English messages and the C locale, whatever the machine's, so that
  // the texts a test pins are those it names.
  std::vector<std::pair<std::string, std::string>> environment = {{"D88_LANG", "en"}, {"LC_ALL", "C"}};
};

// argv[0] is the program to run and, unless withoutArguments, its name; all
// of argv is UTF-8. withoutArguments and fileSizeLimit have no Windows
// counterpart: a test that needs them runs on POSIX only.
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

}  // namespace d88test

#endif  // D88CUT_TESTS_SUPPORT_RUN_PROCESS_H
