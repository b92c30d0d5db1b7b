// The report's output: whole lines, and no more than a fixed number of bytes
// of them. A report is for reading; a hostile image can make one of any
// length, so once the next line would pass the limit, one last line says that
// the report was cut short, where, and why, and every later line is dropped.
// A sound image of up to 64 disks stays far below the limit.
//
// The report is made in blocks (ReportBlock: the first line, each disk, the
// directory's end), whose lines are either its summary or per-record detail;
// the report prints every block's summary and gives detail only the room the
// summaries leave, so that the answer for each disk survives the limit.
#ifndef D88CUT_INFO_REPORT_PRINTER_H
#define D88CUT_INFO_REPORT_PRINTER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/messages.h"

namespace d88info {

// The most bytes a report holds, its last line included.
inline constexpr std::size_t MaxReportBytes = std::size_t{1} << 20;

// Where the report stands ("disk 3, track 40"), for its last line when it
// is cut short: kept as numbers and put into words only then.
struct ReportPlace {
  frame::Message message = frame::Message::RPlaceFirstLine;  // one of the RPlace... messages
  std::int32_t disk = 0;
  std::int32_t track = 0;
};

class ReportPrinter {
 public:
  explicit ReportPrinter(std::FILE* out, std::size_t limit = MaxReportBytes) : stream(out), cap(limit) {}
  // Into a string instead, lines ending in "\r\n" where `crlf`.
  ReportPrinter(std::string& target, bool crlf, std::size_t limit = MaxReportBytes)
      : stream(nullptr), into(&target), crlfLineEnds(crlf), cap(limit) {}

  // The report's language and character set; disk names, Shift-JIS as they
  // are stored, are converted to any other set than CP932.
  void SpeakIn(const frame::Voice& words);
  const frame::Voice& Voice() const { return voice; }
  // The set disk names are shown in; null for their bytes as they are.
  const char* NamesCharset() const;

  // Prints `text` and a newline; false, printing nothing, once the report is
  // full.
  bool Line(std::string_view text);

  // Where the report stands, for the last line.
  void Place(const ReportPlace& where) { place = where; }

  bool Full() const { return full; }
  std::size_t Written() const { return written; }
  // The bytes the report's lines may take before the last line's room.
  std::size_t Room() const { return cap > LastLineRoom ? cap - LastLineRoom : 0; }
  std::size_t Limit() const { return cap; }
  // The bytes `text` takes as a line of this report, its line end included.
  std::size_t LineSize(std::string_view text) const { return SizeOf(text) + SizeOf("\n"); }

 private:
  // Room kept for the last line: more than it ever takes.
  static constexpr std::size_t LastLineRoom = 200;

  // Writes `line` where the report goes; the bytes it took.
  std::size_t Emit(std::string_view line);
  std::size_t SizeOf(std::string_view line) const;

  std::FILE* stream;
  std::string* into = nullptr;
  bool crlfLineEnds = false;
  std::size_t cap;
  std::size_t written = 0;
  bool full = false;
  ReportPlace place;
  frame::Voice voice;
};

// The lines of one block of the report, in order, kept until the whole
// report is known: each is part of the block's summary or per-record detail,
// and stands at a place that a cut-short line would name.
class ReportBlock {
 public:
  explicit ReportBlock(const ReportPrinter& printer) : sizes(&printer) {}

  const frame::Voice& Voice() const { return sizes->Voice(); }
  const char* NamesCharset() const { return sizes->NamesCharset(); }

  void Place(const ReportPlace& where) { place = where; }
  void Line(std::string text) { Add(std::move(text), false); }
  void Detail(std::string text) { Add(std::move(text), true); }
  // From now on detail is counted but not kept: a block that will not be
  // printed with its detail holds no more memory than its summary.
  void KeepNoDetail() { keepDetail = false; }

  std::size_t SummaryBytes() const { return summaryBytes; }
  std::size_t DetailBytes() const { return detailBytes; }
  bool HasDetail() const { return hasDetail; }

  // The block is whole: it gives back the room it holds beyond its lines.
  void Finish();

  // Prints the block's lines, its detail only `withDetail` (and as far as it
  // was kept).
  void PrintTo(ReportPrinter& printer, bool withDetail) const;

 private:
  // A kept line: its bytes in `lines`, one string for all the lines of a
  // block, not one a line: a report of 64 whole disks is kept whole until
  // its end.
  struct Entry {
    std::uint32_t start;
    std::uint32_t length;
    // The place, packed: a disk (below 64) and a track (below 164) fit 16
    // bits, and the message's number too, so that a line costs 16 bytes.
    std::uint16_t placeMessage;
    std::int16_t placeDisk;
    std::int16_t placeTrack;
    bool detail;
  };
  void Add(std::string text, bool detail);

  const ReportPrinter* sizes;
  std::string lines;
  std::vector<Entry> entries;
  ReportPlace place;
  std::size_t summaryBytes = 0;
  std::size_t detailBytes = 0;
  bool hasDetail = false;
  bool keepDetail = true;
};

// The report's words: a message of the catalogue, in the voice.
using frame::Compose;
using frame::Composed;
using frame::ListSeparator;
using frame::Message;
using frame::Voice;

// The report's numbers: decimal, a byte as 0xNN (frame::HexByte), and a
// field the format stores unsigned that the reader holds in 32 signed bits.
template <typename Integer>
std::string Number(Integer value) {
  return std::to_string(value);
}
using frame::HexByte;
inline std::uint32_t Unsigned(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// printf into a string, for the report's lines. MinGW-w64's C++ library
// takes the C99 formats (its own stdio, not the system's), so they are
// checked as such there too.
#ifdef __MINGW32__
#define D88INFO_PRINTF_FORMAT gnu_printf
#else
#define D88INFO_PRINTF_FORMAT printf
#endif
std::string Format(const char* format, ...) __attribute__((format(D88INFO_PRINTF_FORMAT, 1, 2)));
#undef D88INFO_PRINTF_FORMAT

}  // namespace d88info

#endif  // D88CUT_INFO_REPORT_PRINTER_H
