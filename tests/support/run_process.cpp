#include "tests/support/run_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/d88_writer.h"
#include "tests/support/temp_dir.h"

namespace d88test {

namespace {

std::string Captured(const std::filesystem::path& path) {
  const Bytes bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  const TempDir capture;
  const std::filesystem::path outPath =
      options.stdoutPath.empty() ? capture / "stdout" : options.stdoutPath;
  const std::filesystem::path errPath = capture / "stderr";

  std::vector<char*> args;
  if (!options.withoutArguments) {
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  }
  args.push_back(nullptr);

  int pipeEnds[2] = {-1, -1};
  if (options.stdoutClosedPipe) {
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    close(pipeEnds[0]);
  }

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int out = options.stdoutClosedPipe ? pipeEnds[1] : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) _exit(126);
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(126);
    if (options.fileSizeLimit >= 0) {
      const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    execve(argv.at(0).c_str(), args.data(), environ);
    _exit(127);
  }

  if (options.stdoutClosedPipe) close(pipeEnds[1]);
  int wstatus = 0;
  if (waitpid(child, &wstatus, 0) != child) throw std::runtime_error("waitpid failed");
  ProcessResult result;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  if (options.stdoutPath.empty() && !options.stdoutClosedPipe) result.out = Captured(outPath);
  result.err = Captured(errPath);
  return result;
}

}  // namespace d88test
