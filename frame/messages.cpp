#include "frame/messages.h"

#include <algorithm>

#include "frame/catalogue.h"
#include "platform/text_encoding.h"

namespace frame {

namespace {

using M = Message;

// Text in the voice's character set; as it is where it cannot be converted.
// Appends `utf8` in the voice's character set: as it is where that is UTF-8
// (or none), which is most of every report, without a string of its own.
void AppendInCharset(std::string& out, const Voice& voice, std::string_view utf8) {
  if (voice.charset == nullptr || std::string_view(voice.charset) == d88os::Utf8) {
    out.append(utf8);
    return;
  }
  // When the conversion yields nothing, the UTF-8 bytes go out unchanged, so the text is not lost.
  out += d88os::FromUtf8(utf8, voice.charset).value_or(std::string(utf8));
}

void AppendValue(std::string& out, const Voice& voice, const Argument& argument) {
  switch (argument.kind) {
    case Argument::Kind::Path:
      if (!voice.pathsAreUtf8 || !d88os::IsUtf8(argument.value)) {
        out += argument.value;  // its bytes
        return;
      }
      AppendInCharset(out, voice, argument.value);
      return;
    case Argument::Kind::SystemText:
#ifdef _WIN32
      // Words the C runtime gave are in the ANSI code page, Japanese on a Japanese Windows.
      if (voice.charset != nullptr && !d88os::IsUtf8(argument.value)) {
        // Goes by way of UTF-8, since the voice's character set need not be the ANSI code page.
        // Bytes that do not convert are written as they came.
        if (const auto utf8 = d88os::ToUtf8(argument.value, d88os::WindowsAnsi)) {
          AppendInCharset(out, voice, *utf8);
        } else {
          out += argument.value;
        }
        return;
      }
#endif
      AppendInCharset(out, voice, argument.value);
      return;
    case Argument::Kind::Text:
      AppendInCharset(out, voice, argument.value);
      return;
    case Argument::Kind::Composed:
      // Already in the voice's character set, having come out of Compose; a second conversion
      // would read those bytes as UTF-8 and garble them.
      out += argument.value;
      return;
  }
  out += argument.value;
}

}  // namespace

// The enumerator is the row's index, without a search. This relies on the order that
// IsWholeCatalogue checks: row k must have id k.
const Wording& WordingOf(Language language, Message message) {
  return CatalogueOf(language)[static_cast<std::size_t>(message)];
}

std::span<const Wording> CatalogueOf(Language language) {
  switch (language) {
    case Language::English:
      return EnglishCatalogue();
    case Language::Japanese:
      return JapaneseCatalogue();
  }
  return EnglishCatalogue();
}

// 1 takes form 0; 0, 2 and above take form 1. Japanese shares the rule because ComposeTo steps
// back to form 0 where a row has no second form.
std::size_t PluralForm(Language language, std::uint64_t count) {
  switch (language) {
    case Language::English:
    case Language::Japanese:
      return count == 1 ? 0 : 1;
  }
  return 0;
}

std::string ListSeparator(const Voice& voice) { return Compose(voice, M::ListSeparator); }

// Takes the same way as a path inside a message, so both look alike in a report.
std::string PathText(const Voice& voice, const std::string& path) {
  std::string text;
  AppendValue(text, voice, Path("path", path));
  return text;
}

std::string Compose(const Voice& voice, Message message, std::span<const Argument> arguments) {
  std::string out;
  ComposeTo(out, voice, message, arguments);
  return out;
}

// Appends and leaves what `out` already holds, so a report can grow in one string.
void ComposeTo(std::string& out, const Voice& voice, Message message, std::span<const Argument> arguments) {
  const Wording& wording = WordingOf(voice.language, message);
  // The form the first count takes; a message of fewer forms, its last.
  std::size_t form = 0;
  // Only the first argument that has a count chooses the form; later counts are printed but do not
  // affect the wording.
  for (const Argument& argument : arguments) {
    if (!argument.count) continue;
    form = PluralForm(voice.language, *argument.count);
    break;
  }
  while (form > 0 && wording.forms[form] == nullptr) --form;
  // For a count of 5 and a row with one form, form 1 has stepped down to 0. The catalogue check
  // demands a first form, so the pattern is not null.
  const std::string_view pattern = wording.forms[form];
  // Room for the pattern and every value: the text is built in one buffer.
  // A text that grows by message after message at least doubles, as it
  // would by appending (a reservation of the exact size need not).
  std::size_t room = out.size() + pattern.size();
  for (const Argument& argument : arguments) room += argument.value.size();
  // With 100 bytes held and 20 to come in a full buffer, 200 are reserved, not 120. The room is an
  // estimate: conversion can change a value's length, and the string then grows by itself.
  if (room > out.capacity()) out.reserve(std::max(room, 2 * out.size()));
  std::size_t at = 0;
  while (at < pattern.size()) {
    const std::size_t open = pattern.find('{', at);
    // Without an opening brace `close` is npos as well, so one test covers both a pattern with no
    // field left and a brace that is never closed; the rest is then plain text.
    const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    if (close == std::string_view::npos) {
      AppendInCharset(out, voice, pattern.substr(at));
      break;
    }
    // In "cannot read {image}" the braces are at 12 and 18: the first 12 characters are copied,
    // the name is "image", and the scan goes on at 19, the pattern's end.
    AppendInCharset(out, voice, pattern.substr(at, open - at));
    const std::string_view name = pattern.substr(open + 1, close - open - 1);
    const Argument* argument = nullptr;
    // The loop runs to the end, so of two arguments with one name the later is used.
    for (const Argument& candidate : arguments) {
      if (candidate.name == name) argument = &candidate;
    }
    if (argument != nullptr) {
      AppendValue(out, voice, *argument);
    } else {
      // A field without an argument stays in the text with its braces, where it can be noticed.
      AppendInCharset(out, voice, pattern.substr(open, close - open + 1));
    }
    // The scan moves on in the pattern, not in the output, so a file named "{what}.d88" is not
    // itself expanded.
    at = close + 1;
  }
}

}  // namespace frame
