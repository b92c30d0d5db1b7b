#include "frame/program_main.h"

#include <new>
#include <string>
#include <string_view>

#include "frame/explorer_run.h"
#include "frame/messages.h"
#include "platform/console.h"
#include "platform/locale_facts.h"
#include "platform/os_file.h"
#include "platform/output_files.h"
#include "platform/system_words.h"
#include "platform/text_output.h"

namespace frame {

namespace {

// What is said when memory runs out, made before the run.
struct OutOfMemoryNotice {
  std::string line;     // on standard error
  std::string summary;  // on the console, from Explorer; empty otherwise
};

// Says `notice`, or, when memory ran out before it was made, the program's
// name and the catalogue's English words as they stand, which need nothing
// made.
int SayOutOfMemory(const Program& program, const OutOfMemoryNotice* notice, bool fromExplorer) {
  d88os::RemoveTemporaryInProgress();
  d88os::FlushText(stdout);
  if (notice != nullptr) {
    d88os::WriteText(stderr, notice->line);
  } else {
    constexpr std::string_view Program = "{program}";
    const std::string_view words =
        CatalogueOf(Language::English)[static_cast<std::size_t>(Message::OutOfMemory)].forms[0];
    d88os::WriteText(stderr, program.name);
    d88os::WriteText(stderr, words.substr(words.starts_with(Program) ? Program.size() : 0));
    d88os::WriteText(stderr, "\n");
  }
  d88os::FlushText(stderr);
  if (fromExplorer && notice != nullptr) {
    d88os::SayOnConsole(notice->summary);
    d88os::WaitForKey();
  }
  return ExitFailure;
}

}  // namespace

int ProgramMain(int argc, char** argv, const Program& program) {
  const std::error_code streams = d88os::PrepareStandardStreams();
  d88os::RemoveTemporaryOnInterrupt();
  const bool fromExplorer = d88os::IsConsoleOfItsOwn(d88os::ReadConsoleFacts());
  OutOfMemoryNotice notice;
  bool ready = false;
  try {
    d88os::Utf8CommandLine commandLine(argc, argv);
    const d88os::LocaleFacts facts = d88os::ReadLocaleFacts();
    const Voice voice = program.voice(facts);
    d88os::UseSystemWordsOf(SystemWordsLocale(facts, voice.language));
    if (const char* terminal = TerminalConversion(voice, facts)) {
      for (std::FILE* stream : {stdout, stderr}) {
        if (d88os::IsTerminal(stream)) d88os::ConvertLines(stream, voice.charset, terminal);
      }
    }
    // A terminal's or console's long lines broken where the words allow,
    // one column short of its width: a line that fills the width exactly
    // makes an empty one after it on some consoles.
    for (std::FILE* stream : {stdout, stderr}) {
      if (const std::size_t columns = d88os::TerminalColumns(stream); columns > 1)
        d88os::BreakLongLines(stream, voice.charset, columns - 1);
    }
    notice.line = Compose(voice, Message::OutOfMemory, {{"program", program.name}}) + "\n";
    if (fromExplorer) {
      notice.summary = Compose(ConsoleVoice(voice.language), Message::SummaryOutOfMemory) +
                       Compose(ConsoleVoice(voice.language), Message::PressAKey);
    }
    ready = true;
    if (streams) {
      // A file the run opened could take a standard stream's number.
      d88os::WriteText(stderr, Compose(voice, Message::CannotGuardStandardStream,
                                       {{"program", program.name}, Reason("reason", streams, voice.language)}) +
                                   "\n");
      return ExitFailure;
    }
    return (fromExplorer ? program.fromExplorer : program.run)(commandLine.Count(), commandLine.Arguments());
  } catch (const std::bad_alloc&) {
    return SayOutOfMemory(program, ready ? &notice : nullptr, fromExplorer);
  }
}

}  // namespace frame
