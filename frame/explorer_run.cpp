#include "frame/explorer_run.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/console.h"
#include "platform/os_file.h"
#include "platform/text_output.h"

namespace frame {

namespace {

constexpr char KeyPrompt[] = "\n何かキーを押すと、このウィンドウを閉じます。\n";

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return "";
  // A drive's root keeps its backslash: "C:" alone is a drive's current folder.
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);
  return path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PathIn(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  return last == '\\' || last == '/' ? folder + name : folder + "\\" + name;
}

void SayAndWait(const std::string& text) {
  d88os::SayOnConsole(text + KeyPrompt);
  d88os::WaitForKey();
}

std::string FailureSummary(const std::string& image) {
  return "\n" + image + "\n  失敗しました。上のメッセージをご覧ください。\n";
}

int RunEachDropped(const char* program, int argc, char** argv,
                   const std::function<DroppedRun(const std::string& image)>& runOne) {
  int worst = ExitSuccess;
  std::string summary;
  for (int k = 1; k < argc; ++k) {
    const std::string image = argv[k];
    const std::string folder = FolderOf(image);
    std::error_code error;
    DroppedRun run;
    if (!folder.empty() && !d88os::SetCurrentFolder(folder.c_str(), error)) {
      d88os::PrintText(stderr, "%s: cannot go to the folder of %s: %s\n", program,
                       d88os::MessagePath(image.c_str()).c_str(), error.message().c_str());
      run.summary = FailureSummary(image);
    } else {
      run = runOne(image);
    }
    std::fflush(stdout);
    std::fflush(stderr);
    worst = std::max(worst, run.status);
    summary += run.summary;
  }
  SayAndWait(summary);
  return worst;
}

}  // namespace frame
