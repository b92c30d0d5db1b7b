/*
 * Words two facts about a disk image's layout for the report: how much of a disk's stated size the
 * file really holds, and why the chain of disks stops. The second turns the image's own end reason
 * into a clause, adds the count of bytes left unread where that applies, and wraps it in a
 * sentence.
 */
#include "info/directory_words.h"

#include "info/report_printer.h"
#include "info/track_survey.h"

namespace d88info {

std::string Extent(const Voice& voice, std::uint64_t offset, std::uint32_t size, std::uint64_t fileLength) {
  // The sum is 64-bit, so a large 32-bit size cannot wrap it. With offset 1000, size 500 and a
  // file of 1200 bytes, end is 1500 and 200 bytes are in the file; a disk starting at or past the
  // file's end gets 0.
  const std::uint64_t end = offset + size;
  if (end <= fileLength) return Compose(voice, Message::RAllInFile);
  const std::uint64_t inFile = fileLength > offset ? fileLength - offset : 0;
  return Compose(voice, Message::RPartInFile, {{"count", Number(inFile)}});
}

std::string DirectoryEnd(const Voice& voice, const D88Image& image, std::uint64_t fileLength) {
  using Why = D88Image::DirectoryEnd::Why;
  const D88Image::DirectoryEnd end = image.EndOfDirectory();
  // This is -1 when no disk is listed, so `ends` tests the count before it prints the number.
  const std::int32_t last = image.DiskCount() - 1;
  const auto ends = [&](std::string why) {
    if (image.DiskCount() == 0) return Compose(voice, Message::RDirectoryEmpty, {Composed("why", std::move(why))});
    return Compose(voice, Message::RDirectoryEndsAfter, {{"disk", Number(last)}, Composed("why", std::move(why))});
  };
  std::string why;
  // Cases that return have said all there is; those that break leave `why` for the unread count
  // below.
  switch (end.why) {
    case Why::ShortHeader:
      // Testing this first keeps the unsigned subtraction below from wrapping.
      if (end.next >= fileLength) return ends(Compose(voice, Message::RFileEndsThere));
      return ends(Compose(voice, Message::ROnlyBytesFollow,
                          {{"count", Number(fileLength - end.next)}, {"size", Number(d88::DiskHeaderSize)}}));
    case Why::ReadFailed:
      return ends(Compose(voice, Message::RHeaderUnreadable,
                          {{"offset", Number(end.next)}, frame::Reason("reason", image.IoError(), voice.language)}));
    case Why::DiskLimit:
      why = Compose(voice, Message::RListsAtMost, {{"max", Number(d88::MaxDisks)}});
      break;
    case Why::TopBitSize:
      why = Compose(voice, Message::RSizeTopBit);
      break;
    case Why::PastSignedRange:
      why = Compose(voice, Message::RNextBeyondRange, {{"offset", Number(end.next)}});
      break;
    case Why::NoImage:
      return ends(Compose(voice, Message::RNoImage));
  }
  // A chain whose last disk has a size of 0 stays where it is: what lies
  // there was read, again and again, and nothing after it.
  if (end.why == Why::DiskLimit && end.next == Unsigned(image.DiskOffsets()[last])) {
    return ends(why + Compose(voice, Message::RDoesNotMove, {{"offset", Number(end.next)}}));
  }
  // A disk whose size has the top bit set reads nothing past its header.
  const std::uint64_t from =
      end.why == Why::TopBitSize ? Unsigned(image.DiskOffsets()[last]) + d88::DiskHeaderSize : end.next;
  // Nothing is added when `from` is at or past the file's end, where the difference would be zero
  // or wrap.
  if (from < fileLength) ComposeTo(why, voice, Message::RUnreadFollow, {{"count", Number(fileLength - from)}});
  return ends(why);
}

}  // namespace d88info
