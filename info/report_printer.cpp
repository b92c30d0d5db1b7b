/*
 * Writes report lines to a stream or a string under a byte limit, and holds blocks of lines until
 * they can be printed. A block measures each line with its printer's own sizes as it is added, so
 * summary and detail totals are known before anything is written. PrintTo then replays the kept
 * lines through the printer, setting the place before each, which the closing line names if the
 * limit is hit.
 */
#include "info/report_printer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>

#include "d88/d88_format.h"
#include "platform/text_encoding.h"
#include "platform/text_output.h"

namespace d88info {

bool ReportPrinter::Line(std::string_view text) {
  if (full) return false;
  const std::size_t size = SizeOf(text) + SizeOf("\n");
  // The closing line's room is held back from every ordinary line. With a cap of 1000 and 790
  // bytes written, a 9-byte line and its "\n" just fit (790 + 10 + 200); a 10-byte one ends the
  // report.
  if (written + size + LastLineRoom > cap) {
    full = true;
    // Cut to fit its room, line ends included, whatever the place says; a
    // character of more than one byte stays whole.
    const std::string where =
        Compose(voice, place.message, {{"disk", Number(place.disk)}, {"track", Number(place.track)}});
    std::string last = Compose(voice, frame::Message::RCutShort,
                               {frame::Composed("place", where), {"bytes", Number(written)}, {"max", Number(cap)}});
    // 197 bytes plus a line end of at most two ("\r\n") stay within the 200 reserved.
    if (last.size() > LastLineRoom - 3) {
      std::size_t cut = LastLineRoom - 3;
      while (cut > 0 && (static_cast<unsigned char>(last[cut]) & 0xC0) == 0x80) --cut;
      last.resize(cut);
    }
    last += "\n";
    written += Emit(last);
    return false;
  }
  written += Emit(text);
  written += Emit("\n");
  return true;
}

void ReportPrinter::SpeakIn(const frame::Voice& words) {
  voice = words;
  // Goes back to the default place, the report's first line.
  place = {};
}

const char* ReportPrinter::NamesCharset() const {
  const char* charset = voice.charset;
  // Words of no character set of the terminal's (the C locale) go out as
  // the catalogue holds them: the Japanese ones in UTF-8, which the names
  // then take too; English ones are ASCII, beside which a name stays as
  // stored.
  if (charset == nullptr) return voice.language == frame::Language::Japanese ? d88os::Utf8 : nullptr;
  return std::string_view(charset) != d88os::Cp932 ? charset : nullptr;
}

std::size_t ReportPrinter::SizeOf(std::string_view line) const {
  if (stream != nullptr) return d88os::TextSize(stream, line);
  // Each "\n" goes out as two bytes under CRLF, so "ab\n" counts 4. Emit returns this same size,
  // which keeps the limit check and the written total in step.
  return line.size() + (crlfLineEnds ? static_cast<std::size_t>(std::count(line.begin(), line.end(), '\n')) : 0);
}

std::size_t ReportPrinter::Emit(std::string_view line) {
  if (stream != nullptr) {
    d88os::WriteText(stream, line);
  } else if (!crlfLineEnds) {
    into->append(line);
  } else {
    for (const char c : line) {
      if (c == '\n') *into += '\r';
      *into += c;
    }
  }
  return SizeOf(line);
}

// Add narrows these values with plain casts, so a larger disk, track or message number has to stop
// the build here.
static_assert(d88::MaxDisks <= INT16_MAX && d88::TrackCount <= INT16_MAX &&
                  static_cast<int>(frame::Message::SummaryMendWritten) <= UINT16_MAX,
              "a line's place fits its 16-bit fields");

void ReportBlock::Add(std::string text, bool detail) {
  (detail ? detailBytes : summaryBytes) += sizes->LineSize(text);
  // Size and presence of detail are recorded before the early return, so both stay right for
  // detail that is not kept.
  hasDetail = hasDetail || detail;
  if (detail && !keepDetail) return;
  // The start is the length of `lines` before the text is appended, so the entry has to be made
  // first.
  entries.push_back({static_cast<std::uint32_t>(lines.size()), static_cast<std::uint32_t>(text.size()),
                     static_cast<std::uint16_t>(place.message), static_cast<std::int16_t>(place.disk),
                     static_cast<std::int16_t>(place.track), detail});
  lines += text;
}

void ReportBlock::Finish() {
  lines.shrink_to_fit();
  entries.shrink_to_fit();
}

void ReportBlock::PrintTo(ReportPrinter& printer, bool withDetail) const {
  for (const Entry& entry : entries) {
    if (entry.detail && !withDetail) continue;
    // Set before the line is printed, because that very line may be the one that fills the report.
    printer.Place({static_cast<frame::Message>(entry.placeMessage), entry.placeDisk, entry.placeTrack});
    printer.Line(std::string_view(lines).substr(entry.start, entry.length));
  }
}

std::string Format(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  // The first pass only measures and uses up `args`, hence the copy for the second. The extra byte
  // holds the terminator and is trimmed afterwards; a failed or empty format gives an empty
  // string.
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text;
  if (size > 0) {
    text.resize(static_cast<std::size_t>(size) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<std::size_t>(size));
  }
  va_end(again);
  return text;
}

}  // namespace d88info
