/*
 * Looks for disk headers that the directory does not reach and turns each into a line of the
 * report and a fact of the model. One search covers the bytes inside a listed disk past its
 * tracks, the other the stretches that no listed disk holds, up to the end of the file. Both hand
 * every header found to a collector, which decides whether it is named before any text is
 * composed, and which adds a count of the unnamed ones when its lines are taken.
 */
#include "info/hidden_disks.h"

#include <algorithm>

#include "info/disk_name.h"

namespace d88info {

namespace {

using d88::D88Image;
using frame::Composed;
using frame::Message;

// The lines of one place: which headers are named, and the count of the rest.
class HiddenLines {
 public:
  HiddenLines(const ReportBlock& block, FilesVerdict& verdict, std::vector<HiddenFacts>& facts)
      : voice(block.Voice()), files(verdict), named(facts) {}

  // Whether `disk` gets a line, found in `place`: every one while a place
  // has fewer than 64, past them only the disks of the set. A disk of the
  // set joins the verdict.
  bool Named(const UnreachedDisk& disk, HiddenPlace place) {
    // The verdict is shared by every search of the image, so this cap holds for the whole report,
    // while the limit of 64 below holds for one place. Past the cap a disk of the set can still be
    // named while its place has room, but it no longer joins the verdict.
    const bool ofTheSet = disk.kind != nullptr && files.hidden.size() < MostNamedHidden;
    if (ofTheSet) files.hidden.push_back(disk);
    // The limit counts lines already added, so a caller must add exactly one line after each true
    // answer, or the limit and the facts drift from what is printed.
    if (lines.size() < static_cast<std::size_t>(d88::MaxDisks) || ofTheSet) {
      named.push_back({disk.offset, disk.size, disk.name, disk.kind, place});
      return true;
    }
    ++more;
    if (disk.kind != nullptr) ++moreOfTheSet;
    return false;
  }
  bool Empty() const { return lines.empty(); }
  void Add(const std::string& text) { lines.push_back(Compose(voice, Message::RHiddenLine, {Composed("text", text)})); }

  // Moves the lines out, so it is called once, on a collector that is finished with; the count of
  // the unnamed comes last.
  std::vector<std::string> Lines() && {
    if (more > 0) {
      Add(moreOfTheSet == 0
              ? Compose(voice, Message::RHiddenMore, {frame::Counted("count", more)})
              : Compose(voice, Message::RHiddenMoreOfTheSet, {{"count", Number(more)}, {"set", Number(moreOfTheSet)}}));
    }
    return std::move(lines);
  }

 private:
  const frame::Voice& voice;
  FilesVerdict& files;
  std::vector<HiddenFacts>& named;
  std::vector<std::string> lines;
  std::uint64_t more = 0;
  std::uint64_t moreOfTheSet = 0;
};

frame::Argument NameOf(const ReportBlock& block, const UnreachedDisk& disk) {
  return Composed("name", EscapeName(disk.name.c_str(), block.NamesCharset()));
}

// "; disk 0's size field, 100000, would reach it as 392368": the size that
// makes a hidden disk the next of the directory.
std::string ReachWords(const frame::Voice& voice, const HeldBytes& before, const UnreachedDisk& disk) {
  // The size is a distance from the start of the disk, not a file position: a disk at 30000 and a
  // hidden header at 50000 give 20000.
  return Compose(
      voice, Message::RHiddenReachOfDisk,
      {{"disk", Number(before.disk)}, {"size", Number(before.sizeField)}, {"fix", Number(disk.offset - before.start)}});
}

}  // namespace

std::vector<std::string> HiddenInDisk(const ReportBlock& block, D88Image& image, std::uint64_t from,
                                      const HeldBytes* before, std::uint64_t fileLength, FilesVerdict& files,
                                      std::vector<HiddenFacts>& named) {
  const frame::Voice& voice = block.Voice();
  const auto start = static_cast<std::uint64_t>(image.DiskStart());
  const std::uint32_t sizeField = Unsigned(image.DiskSize());
  HiddenLines lines(block, files, named);
  // Starting past the disk's own header keeps the search from finding the disk itself, even where
  // no track moved `from` beyond its start. The sum is made in 64 bits, so a large size field does
  // not wrap.
  SearchHeaders(image, std::max(from, start + d88::DiskHeaderSize), start + sizeField, fileLength,
                [&](const UnreachedDisk& disk) {
                  const bool first = lines.Empty();
                  if (!lines.Named(disk, HiddenPlace::InsideDisk)) return;
                  std::string text = Compose(voice, Message::RHidden,
                                             {{"offset", Number(disk.offset)},
                                              NameOf(block, disk),
                                              {"size", Number(disk.size)},
                                              Composed("cost", CostOf(voice, disk))});
                  // Only the first header gets these words, as one size field leads to one next
                  // disk. Where the disk before runs into this one, it is that disk's field that
                  // is named, measured from its start.
                  if (first && before != nullptr) {
                    text += ReachWords(voice, *before, disk);
                  } else if (first) {
                    ComposeTo(text, voice, Message::RHiddenReach,
                              {{"size", Number(sizeField)}, {"fix", Number(disk.offset - start)}});
                  }
                  lines.Add(text);
                });
  return std::move(lines).Lines();
}

std::vector<std::string> HiddenAfterTheDisks(const ReportBlock& block, D88Image& image, std::vector<HeldBytes> held,
                                             std::uint64_t fileLength, FilesVerdict& files,
                                             std::vector<HiddenFacts>& named) {
  const frame::Voice& voice = block.Voice();
  const D88Image::DirectoryEnd end = image.EndOfDirectory();
  const std::int32_t lastDisk = image.DiskCount() - 1;
  // Past a directory of 64 disks that moves on, a disk would be the 65th.
  const bool full = end.why == D88Image::DirectoryEnd::Why::DiskLimit &&
                    end.next != Unsigned(image.DiskOffsets()[static_cast<std::size_t>(lastDisk)]);
  // Disks arrive in directory order; the sweep below needs them by start. `before` points into
  // this vector, so it must not change once the sweep begins.
  std::sort(held.begin(), held.end(), [](const HeldBytes& a, const HeldBytes& b) { return a.start < b.start; });
  HiddenLines lines(block, files, named);
  std::uint64_t at = 0;
  const HeldBytes* before = nullptr;  // the disk whose bytes end where the stretch searched starts
  const auto search = [&](std::uint64_t to) {
    bool first = true;
    SearchHeaders(image, at, to, fileLength, [&](const UnreachedDisk& disk) {
      // Cleared before the header is known to be named, so a later header of the stretch never
      // takes the first one's place.
      const bool firstOfStretch = std::exchange(first, false);
      const bool pastTheLimit = full && disk.offset >= end.next;
      if (!lines.Named(disk, pastTheLimit ? HiddenPlace::PastTheLimit : HiddenPlace::BetweenDisks)) return;
      const frame::Argument cost = Composed("cost", CostOf(voice, disk));
      // No size field is suggested here, since the directory has no room for another disk.
      if (pastTheLimit) {
        lines.Add(Compose(voice, Message::RPastTheLimit,
                          {{"offset", Number(disk.offset)},
                           {"max", Number(d88::MaxDisks)},
                           NameOf(block, disk),
                           {"size", Number(disk.size)},
                           cost}));
        return;
      }
      std::string text =
          Compose(voice, Message::RHiddenAfterTheDisks,
                  {{"offset", Number(disk.offset)}, NameOf(block, disk), {"size", Number(disk.size)}, cost});
      // A size field that reaches the first header after a disk's bytes
      // makes it the next disk of the directory.
      if (firstOfStretch && before != nullptr && before->disk < d88::MaxDisks - 1) {
        // Disks count from 0, so disk 63 is the last the directory can hold and has no next one to
        // reach.
        text += ReachWords(voice, *before, disk);
      }
      lines.Add(text);
    });
  };
  // With disks at 0-1000, 600-800 and 1500-2000, the second lies inside the first and moves
  // nothing, 1000-1500 is searched with the first as `before`, and 2000 is where the last stretch
  // starts. Moving `at` only forward keeps bytes of an overlapping disk from being searched as
  // free ones.
  for (const HeldBytes& bytes : held) {
    if (bytes.start > at) search(bytes.start);
    if (bytes.end > at) {
      at = bytes.end;
      before = &bytes;
    }
  }
  // The tail after the last held byte; with no disk held it is the whole file, and `before` is
  // still null, so no size is suggested.
  search(fileLength);
  return std::move(lines).Lines();
}

}  // namespace d88info
