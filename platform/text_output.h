// The one place the programs' text reaches their standard streams.
//
// Messages are written with "\n" line ends and as raw bytes (Shift-JIS stays
// as it is). On Windows each "\n" that goes to standard output or standard
// error goes out as "\r\n", as a Windows program ends its lines; the rest of
// the bytes are unchanged and stay fully buffered (PrepareStandardStreams),
// so a console still gets whole lines. The C runtime's text mode is not used
// for it: its console path garbles double-byte text. Any other stream, and
// every stream elsewhere, gets the bytes as they are.
#ifndef D88CUT_PLATFORM_TEXT_OUTPUT_H
#define D88CUT_PLATFORM_TEXT_OUTPUT_H

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

namespace d88os {

// Whether "\n" written to `stream` goes out as "\r\n".
bool EndsLinesWithCrLf(std::FILE* stream);

// The bytes `text` takes on `stream`, line ends included.
std::size_t TextSize(std::FILE* stream, std::string_view text);

// Writes `text`. False when the stream took less.
bool WriteText(std::FILE* stream, std::string_view text);

// Writes `bytes` as they are, line ends included (text made for the stream
// already). False when the stream took less.
bool WriteBytes(std::FILE* stream, std::string_view bytes);

// Flushes `stream`. False when a write to it has failed, now or before.
bool FlushText(std::FILE* stream);

// From now on, each write of text to standard output or standard error ends
// in a flush (only whole lines are written, so no double-byte character is
// ever cut in two): for a console window someone is watching. Off, the
// streams stay fully buffered, as from a prompt, a pipe or a file.
void WriteLineByLine(bool on);

// Whether `stream` is a terminal on POSIX (a Windows console is not one:
// its text stays as it is).
bool IsTerminal(std::FILE* stream);

// From now on, the text written to `stream` (standard output or standard
// error) through this module is in character set `from` and reaches the
// stream in `to`, converted a whole line at a time (the rest of a line waits
// for its end, or for a flush): for a terminal whose character set is not
// the one a program writes. A line that is not text of `from` goes out as it
// is. Null `to` ends it.
void ConvertLines(std::FILE* stream, const char* from, const char* to);

// From now on, each line of text written to `stream` (standard output or
// standard error) through this module that is wider than `columns` is
// broken to fit (platform/line_breaks.h): for a terminal or console of that
// width, which would break it anywhere. The text comes in character set
// `charset` (null: UTF-8 text, with paths' bytes); a line that is not text
// of it goes out whole, and so does every line of PrintWholeLines. It is
// broken before ConvertLines converts it. 0 ends it; pipes and files are
// never given it, so scripts read whole lines.
void BreakLongLines(std::FILE* stream, const char* charset, std::size_t columns);

// Why a write to `stream` failed first. A failure can show long after it
// happened (a later flush finds the stream's error flag set, and errno tells
// of something else by then), so every write and flush through this module
// keeps the reason of the first failure on standard output and standard
// error; for another stream, or none kept, the system's last word.
std::error_code WriteErrorOf(std::FILE* stream);

// printf to `stream`, then as WriteText. False when the stream took less.
#ifdef __MINGW32__
__attribute__((format(gnu_printf, 2, 3)))
#elif defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
bool PrintText(std::FILE* stream, const char* format, ...);
bool PrintTextV(std::FILE* stream, const char* format, std::va_list arguments);

// As PrintText, its lines never broken: lines whose bytes are fixed.
#ifdef __MINGW32__
__attribute__((format(gnu_printf, 2, 3)))
#elif defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
bool PrintWholeLines(std::FILE* stream, const char* format, ...);

}  // namespace d88os

#endif  // D88CUT_PLATFORM_TEXT_OUTPUT_H
