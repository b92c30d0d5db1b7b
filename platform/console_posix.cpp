/*
 * The empty facts fail IsConsoleOfItsOwn, and the other two calls return at once.
 */
#include "platform/console.h"

namespace d88os {

ConsoleFacts ReadConsoleFacts() { return {}; }

void SayOnConsole(std::string_view) {}

void WaitForKey() {}

}  // namespace d88os
