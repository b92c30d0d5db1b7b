#include "tool/diagnostic.h"

#include <cstdarg>
#include <cstdio>

namespace d88cut {

void Diagnose(const Workspace& workspace, const char* format, ...) {
  std::fflush(workspace.out);
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(workspace.err, format, arguments);
  va_end(arguments);
  std::fflush(workspace.err);
}

}  // namespace d88cut
