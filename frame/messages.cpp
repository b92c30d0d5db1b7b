/*
 * Turns a message and its arguments into text in the voice's language and character set. ComposeTo
 * is the core: it picks the wording's plural form, copies the pattern and puts each value in place
 * of its "{name}", while AppendValue decides by the value's kind how its bytes are converted.
 * Compose, ListSeparator and NotAD88 build on it. Reason, DamageMessage and the small formatters
 * prepare what callers pass in. Catalogue text is UTF-8 and is converted only as it is appended.
 */
#include "frame/messages.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "d88/d88_format.h"
#include "frame/catalogue.h"
#include "platform/os_file.h"
#include "platform/system_words.h"
#include "platform/text_encoding.h"

namespace frame {

namespace {

using M = Message;

// The enumerator is the row's index, without a search. This relies on the order that
// IsWholeCatalogue checks: row k must have id k.
const Wording& WordingOf(Language language, Message message) {
  return CatalogueOf(language)[static_cast<std::size_t>(message)];
}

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

// The category is compared before the number, because one number means different things in
// different categories. Codes without words in the catalogue fall through to the system's own
// text.
Argument Reason(std::string_view name, const std::error_code& error, Language language) {
  const auto words = [&](Message message) { return Argument{name, WordingOf(language, message).forms[0]}; };
  if (error.category() == d88os::FileErrorCategory()) {
    switch (static_cast<d88os::FileError>(error.value())) {
      case d88os::FileError::NotRegularFile:
        return words(M::ErrorNotARegularFile);
      case d88os::FileError::Pipe:
        return words(M::ErrorPipe);
      case d88os::FileError::OpenElsewhere:
        return words(M::ErrorOpenElsewhere);
    }
  }
  if (error.category() == std::generic_category()) {
    switch (error.value()) {
      case EACCES:
        return words(M::ErrorPermissionDenied);
      case EPERM:
        return words(M::ErrorNotPermitted);
      case ENOENT:
        return words(M::ErrorNoSuchFile);
      case EISDIR:
        return words(M::ErrorIsADirectory);
      case ENOSPC:
        return words(M::ErrorNoSpace);
      case EROFS:
        return words(M::ErrorReadOnlyFileSystem);
      case EPIPE:
        return words(M::ErrorBrokenPipe);
      case EIO:
        return words(M::ErrorInputOutput);
      case ENAMETOOLONG:
        return words(M::ErrorNameTooLong);
      case EEXIST:
        return words(M::ErrorFileExists);
      case ENOTDIR:
        return words(M::ErrorNotADirectory);
      case ELOOP:
        return words(M::ErrorLinkLoop);
      default:
        break;
    }
  }
  // Marked SystemText because on Windows these words may not be UTF-8, which AppendValue then
  // checks.
  return {name, d88os::SystemWords(error), Argument::Kind::SystemText};
}

std::string NotAD88(const Voice& voice, d88::OtherFormat format, const Argument& image, std::uint64_t length) {
  using F = d88::OtherFormat;
  // The format's name is composed first and passed on as Composed, so that it is converted once.
  const auto what = [&](Message name) { return Composed("what", Compose(voice, name)); };
  const auto archive = [&](Message name) { return Compose(voice, M::RNotD88Archive, {image, what(name)}); };
  const auto other = [&](Message name) { return Compose(voice, M::RNotD88Image, {image, what(name)}); };
  switch (format) {
    case F::None:
      return "";
    case F::Zip:
      return archive(M::RFormatZip);
    case F::Lzh:
      return archive(M::RFormatLzh);
    case F::SevenZip:
      return archive(M::RFormatSevenZip);
    case F::Rar:
      return archive(M::RFormatRar);
    case F::Gzip:
      return archive(M::RFormatGzip);
    case F::Bzip2:
      return archive(M::RFormatBzip2);
    case F::Xz:
      return archive(M::RFormatXz);
    case F::Cab:
      return archive(M::RFormatCab);
    case F::CpcDsk:
      return other(M::RFormatCpcDsk);
    case F::Imd:
      return other(M::RFormatImd);
    case F::TeleDisk:
      return other(M::RFormatTeleDisk);
    case F::Nfd:
      return other(M::RFormatNfd);
    case F::NotAnImage:
      return Compose(voice, M::RNotD88AtAll, {image});
    case F::TooShort:
      return Compose(voice, M::RNotD88TooShort, {image, {"size", std::to_string(length)}});
  }
  return "";
}

// The first part is written before the loop, so slashes stand only between parts: 0, 0, 1, 1 gives
// "0/0/1/1".
std::string SectorIdText(std::int64_t c, std::int64_t h, std::int64_t r, std::int64_t n) {
  // Appended piece by piece: GCC 12 misreads "/" + text as an overlapping copy.
  std::string text = std::to_string(c);
  for (const std::int64_t part : {h, r, n}) {
    text += '/';
    text += std::to_string(part);
  }
  return text;
}

std::string HexByte(std::uint8_t byte) {
  // The text takes four characters and the ending zero, as 10 gives "0x0A", so eight are enough.
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "0x%02X", byte);
  return text.data();
}

// Any status not listed gets the general wording, even one that marks no error, so the caller must
// already know that the sector is damaged. A count of 0 takes the singular, as 1 does.
Message DamageMessage(std::uint8_t status, std::int64_t sectors) {
  const bool many = sectors > 1;
  switch (status) {
    case d88::SectorStatus::DataCrcError:
      return many ? M::DamagesDataCrc : M::DamageDataCrc;
    case d88::SectorStatus::IdCrcError:
      return many ? M::DamagesIdCrc : M::DamageIdCrc;
    case d88::SectorStatus::NoAddressMark:
      return many ? M::DamagesNoAddressMark : M::DamageNoAddressMark;
    case d88::SectorStatus::NoDataMark:
      return many ? M::DamagesNoDataMark : M::DamageNoDataMark;
    default:
      return many ? M::DamagesOther : M::DamageOther;
  }
}

}  // namespace frame
