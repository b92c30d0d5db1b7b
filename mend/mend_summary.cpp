/*
 * Composes the closing text as one string, each part appended in the order it is shown. The answer
 * in the middle is built apart from the frame around it, from the counts and file sets in
 * MendAnswer alone.
 */
#include "mend/mend_summary.h"

#include "frame/explorer_run.h"
#include "frame/messages.h"
#include "frame/name_list.h"

namespace d88mend {

using frame::Message;

std::string MendSummary(const std::string& output, const std::string& page, const MendAnswer& answer,
                        frame::Language language) {
  const frame::Voice voice = frame::ConsoleVoice(language);
  std::string text = "\n" + output + "\n";
  frame::ComposeTo(text, voice, Message::SummaryMendWritten, {frame::Path("file", output)});
  // Takes the same voice as the lines around it, so the block stays in one language.
  text += MendAnswerLines(answer, voice);
  frame::ComposeTo(text, voice, Message::SummaryPageWritten, {frame::Path("file", page)});
  frame::ComposeTo(text, voice, Message::SummaryMendNext);
  return text;
}

std::string MendAnswerLines(const MendAnswer& answer, const frame::Voice& voice) {
  std::string text;
  // Zero gets a line of its own, so the answer is never empty. The cast to unsigned cannot wrap,
  // as the count is above 0 here.
  if (answer.stillMarked > 0) {
    frame::ComposeTo(text, voice, Message::SummaryMendStillMarked,
                     {frame::Counted("count", static_cast<std::uint64_t>(answer.stillMarked))});
  } else {
    frame::ComposeTo(text, voice, Message::SummaryMendNoneMarked);
  }
  // Tested apart from stillMarked; with no such files the line is left out.
  if (answer.files.Damaged().any())
    text += frame::NamesLine(Message::SummaryMendTouches, answer.files.Damaged(), voice);
  if (answer.files.NotWritten().any())
    text += frame::NamesLine(Message::SummaryInfoMissed, answer.files.NotWritten(), voice);
  return text;
}

}  // namespace d88mend
