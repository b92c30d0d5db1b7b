// d88info IMAGE: what is inside a D88 image, and what d88cut would make of it.
#include <cstdio>
#include <cstring>

#include "d88/d88_image.h"
#include "d88/file_source.h"
#include "info/disk_report.h"
#include "platform/os_file.h"
#include "platform/text_output.h"

namespace {

constexpr char Usage[] =
    "Usage: d88info IMAGE\n"
    "Shows every disk of a D88 image: its offset, size, name and media type, whether\n"
    "d88cut recognises it (and why not), the files d88cut would cut from it and\n"
    "whether their runs can be read, and the sector IDs of every track, with\n"
    "what the dump says of its sectors and where the image's structure is odd.\n";

}  // namespace

int main(int argc, char** argv) {
  d88os::PrepareStandardStreams();
  d88os::Utf8CommandLine commandLine(argc, argv);
  argc = commandLine.Count();
  argv = commandLine.Arguments();
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    d88os::WriteText(stdout, Usage);
    return 0;
  }
  if (argc != 2) {
    d88os::WriteText(stderr, Usage);
    return 1;
  }
  d88::FileSource file;
  d88::D88Image image;
  std::error_code openError;
  if (!file.Open(argv[1], openError) || !image.Open(file)) {
    if (!openError) openError = image.OpenError();
    d88os::PrintText(stderr, "d88info: cannot open %s: %s\n", d88os::MessagePath(argv[1]).c_str(),
                     openError.message().c_str());
    return 1;
  }
  return d88info::Report(image, d88os::MessagePath(argv[1]).c_str(), file.Size().value_or(0), stdout, stderr);
}