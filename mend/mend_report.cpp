/*
 * Words the result of a mend, one disk at a time, and finds short names for the dumps. DiskLines
 * composes the disk's own line, then walks the notes of the mended disk in order: Outcome words
 * each note, neighbours with the same words are folded into a Run, and RunLine prints each run up
 * to the limit. ShortNames is called apart from this, before the mend; its names come back to
 * DiskLines as `dumps`, where a read's dump number is the index. Nothing is kept between calls.
 */
#include "mend/mend_report.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "d88/d88_format.h"

namespace d88mend {

namespace {

using frame::Composed;
using frame::Message;

std::string IdText(const d88::Record& record) { return frame::SectorIdText(record.c, record.h, record.r, record.n); }

// "a.d88 (disk 0)": a read of a disk, as the report names it.
std::string ReadName(const frame::Voice& voice, std::span<const std::string> dumps, const DumpDisk& read) {
  // `read.dump` indexes `dumps`, so the names must be in the order in which the dumps were
  // numbered; `read.index` is the disk's place within that dump.
  return frame::Compose(
      voice, Message::MendRead,
      {frame::Path("dump", dumps[static_cast<std::size_t>(read.dump)]), {"disk", std::to_string(read.index)}});
}

std::string Join(const frame::Voice& voice, const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) {
    // Tests the text so far, not the item's position: three names get two separators, and an empty
    // list gives an empty string.
    if (!text.empty()) text += frame::ListSeparator(voice);
    text += item;
  }
  return text;
}

// How a record is marked: "a data CRC error, 0xB0", "short: 100 of 256 bytes".
std::string MarkOf(const frame::Voice& voice, const d88::Record& record) {
  // A damaged status is told first and alone: a record that is also short is described by its
  // damage, not its size.
  if (d88::IsDamaged(record.status)) {
    return frame::Compose(voice, Message::MendMarkDamage,
                          {Composed("damage", frame::Compose(voice, frame::DamageMessage(record.status))),
                           {"status", frame::HexByte(record.status)}});
  }
  const std::string got = std::to_string(record.data.size());
  // Such a size code has no nominal size to compare with, so it must be turned away before
  // NominalSectorSize is asked.
  if (record.n > d88::MaxSizeCode)
    return frame::Compose(voice, Message::MendMarkNoSize, {{"code", std::to_string(record.n)}, {"got", got}});
  const std::int64_t nominal = d88::NominalSectorSize(record.n);
  // For N 1 the nominal size is 256, so 100 bytes are told as short and 300 as long. An exact fit
  // would also take the long wording, so the result has meaning just for a record that is damaged
  // or off its size.
  return frame::Compose(
      voice, static_cast<std::int64_t>(record.data.size()) < nominal ? Message::MendMarkShort : Message::MendMarkLong,
      {{"got", got}, {"size", std::to_string(nominal)}});
}

// What the dump says of a marked copy: "a.d88 (disk 0) (a data CRC error, 0xB0)".
std::string MarkedCopy(const frame::Voice& voice, const std::string& read, const d88::Record& record) {
  return frame::Compose(voice, Message::MendMarkedIn, {{"read", read}, Composed("mark", MarkOf(voice, record))});
}

// What is said of a sector whose choice was not unanimous, or which is
// still marked.
std::string Outcome(const frame::Voice& voice, std::span<const std::string> dumps, const DiskToMend& plan,
                    const ChosenSector& chosen) {
  // Indices in a ChosenSector count the reads of this disk's plan, not the dumps: if plan.reads[1]
  // is disk 0 of dump 2, read(1) names dumps[2] and disk 0.
  const auto read = [&](int index) { return ReadName(voice, dumps, plan.reads[static_cast<std::size_t>(index)]); };
  const auto reads = [&](const std::vector<int>& indices) {
    std::vector<std::string> names;
    for (const int index : indices) names.push_back(read(index));
    return Join(voice, names);
  };
  // Composed for every choice but used just by ByteMajority and StillMarked; for the others the
  // text is dropped.
  const frame::Argument mark = Composed("mark", MarkOf(voice, chosen.record));
  const frame::Argument status{"status", frame::HexByte(chosen.record.status)};
  std::string what;
  switch (chosen.choice) {
    // Leaves `what` empty, so that such a sector is described by its missing reads alone, if it
    // has any.
    case Choice::Unanimous:
      break;
    case Choice::Mended: {
      std::vector<std::string> marked;
      // `marked` and `markedIn` run in parallel: the k-th marked copy was found in the read
      // markedIn[k].
      for (std::size_t k = 0; k < chosen.marked.size(); ++k) {
        marked.push_back(MarkedCopy(voice, read(chosen.markedIn[k]), *chosen.marked[k]));
      }
      what = frame::Compose(voice, Message::MendMended,
                            {Composed("from", read(chosen.from)), Composed("marked", Join(voice, marked))});
      break;
    }
    case Choice::StatusDiffers:
      what = frame::Compose(voice, Message::MendStatusDiffers, {status});
      break;
    case Choice::Majority:
      // With 2 of 3 copies agreeing, `agree` is 2 and `count` 3; the reads in `other` are then
      // named after the one the copy came from.
      what = frame::Compose(voice, Message::MendMajority,
                            {{"agree", std::to_string(chosen.agree)},
                             {"count", std::to_string(chosen.copies)},
                             Composed("from", read(chosen.from)),
                             Composed("others", reads(chosen.other))});
      break;
    case Choice::Conflict:
      what = frame::Compose(voice, Message::MendConflict,
                            {Composed("from", read(chosen.from)), Composed("others", reads(chosen.other))});
      break;
    case Choice::ByteMajority:
      // No read is named here, unlike in the cases around it: the bytes were voted on and are not
      // one read's copy.
      what = frame::Compose(voice, Message::MendByteMajority, {{"count", std::to_string(chosen.copies)}, mark});
      break;
    case Choice::StillMarked:
      what = frame::Compose(voice, Message::MendStillMarked, {Composed("from", read(chosen.from)), mark});
      break;
  }
  // Added to whatever the choice said, since a read can lack the sector under any choice; the
  // separator is needed only after earlier words.
  if (!chosen.missing.empty()) {
    if (!what.empty()) what += frame::ListSeparator(voice);
    what += frame::Compose(voice, Message::MendMissing, {Composed("missing", reads(chosen.missing))});
  }
  return what;
}

// A run of sectors of one track with one outcome: R from `first` to `last`
// of one C, H and N.
struct Run {
  int track = 0;
  // Points into the notes of the MendedDisk and owns nothing, so a run must not outlive them.
  // Continues and RunLine dereference it without a test, so a run has to be made with its first
  // record.
  const d88::Record* first = nullptr;
  // An int, so that the sum in Continues does not wrap: after R 255 it looks for 256.
  int last = 0;
  std::string what;
};

bool Continues(const Run& run, int track, const d88::Record& record, const std::string& what) {
  // R must rise by exactly one in the order of the notes: 5, 6, 7 make one run, while 1, 9, 2 make
  // three and a repeated R starts a new one. Comparing the finished words also compares the
  // statuses and read names in them, so one line never covers sectors that would be told
  // differently.
  return run.track == track && run.first->c == record.c && run.first->h == record.h && run.first->n == record.n &&
         record.r == run.last + 1 && run.what == what;
}

std::string RunLine(const frame::Voice& voice, const Run& run) {
  const d88::Record& first = *run.first;
  // A run of one sector keeps the plain id; R 5 to 9 of C 3, H 1, N 1 is told as a range,
  // "3/1/5-9/1".
  const std::string id = run.last == first.r ? IdText(first)
                                             : frame::Compose(voice, Message::MendIdRun,
                                                              {{"c", std::to_string(first.c)},
                                                               {"h", std::to_string(first.h)},
                                                               {"from", std::to_string(first.r)},
                                                               {"to", std::to_string(run.last)},
                                                               {"n", std::to_string(first.n)}});
  return frame::Compose(voice, Message::MendSectorLine,
                        {{"track", std::to_string(run.track)}, {"id", id}, Composed("what", run.what)});
}

}  // namespace

std::vector<std::string> DiskLines(const frame::Voice& voice, std::size_t disk, const DiskToMend& plan,
                                   const MendedDisk& mended, std::span<const std::string> dumps, bool verbose) {
  const std::string what = plan.kind != nullptr
                               ? frame::Compose(voice, Message::MendDiskOfSet, {{"kind", plan.kind->name}})
                               : frame::Compose(voice, Message::MendDiskNotOfSet);
  std::string sources;
  const std::string marked = std::to_string(mended.stillMarked);
  // With a single read there is no other copy to take from or mend with, so it is named without
  // counts, and at most the number still marked is added.
  if (plan.reads.size() == 1) {
    sources =
        frame::Compose(voice, Message::MendOneRead, {Composed("read", ReadName(voice, dumps, plan.reads.front()))});
    if (mended.stillMarked > 0) sources += frame::Compose(voice, Message::MendStillMarkedCount, {{"count", marked}});
  } else {
    // The reads something was taken from, and what was mended or is still
    // marked: nothing said of none.
    std::vector<std::string> from;
    // `takenFrom` has one count for each read of the plan, in the same order. Counts of 1439, 0
    // and 1 list the first and third reads.
    for (std::size_t read = 0; read < plan.reads.size(); ++read) {
      if (mended.takenFrom[read] == 0) continue;
      from.push_back(frame::Compose(voice, Message::MendFromRead,
                                    {{"count", std::to_string(mended.takenFrom[read])},
                                     Composed("read", ReadName(voice, dumps, plan.reads[read]))}));
    }
    const int repaired = mended.mended;
    sources = frame::Compose(voice, Message::MendTakenFrom, {Composed("list", Join(voice, from))});
    // The tally with both numbers is used only when neither is zero: 1 mended and 0 still marked
    // gives the mended count alone, and two zeros add nothing.
    if (repaired > 0 && mended.stillMarked > 0) {
      frame::ComposeTo(sources, voice, Message::MendTally, {{"mended", std::to_string(repaired)}, {"marked", marked}});
    } else if (repaired > 0) {
      frame::ComposeTo(sources, voice, Message::MendMendedCount, {{"count", std::to_string(repaired)}});
    } else if (mended.stillMarked > 0) {
      frame::ComposeTo(sources, voice, Message::MendStillMarkedCount, {{"count", marked}});
    }
  }
  std::vector<std::string> lines{frame::Compose(voice, Message::MendDiskLine,
                                                {{"disk", std::to_string(disk)},
                                                 Composed("what", what),
                                                 {"count", std::to_string(mended.sectors)},
                                                 Composed("sources", sources)})};
  std::vector<Run> runs;
  // The notes are taken by reference because a run keeps the address of its first record; a copy
  // made for each turn would leave that pointer dangling.
  for (const SectorNote& note : mended.notes) {
    std::string outcome = Outcome(voice, dumps, plan, note.chosen);
    if (!runs.empty() && Continues(runs.back(), note.track, note.chosen.record, outcome)) {
      runs.back().last = note.chosen.record.r;
    } else {
      // The outcome is moved only here, after Continues has compared it.
      runs.push_back({note.track, &note.chosen.record, note.chosen.record.r, std::move(outcome)});
    }
  }
  // The limit includes the closing line: 20 runs are shown in full, while 21 give 19 lines and a
  // last one that counts the 2 left out.
  const std::size_t shown = verbose || runs.size() <= MaxRunLines ? runs.size() : MaxRunLines - 1;
  for (std::size_t k = 0; k < shown; ++k) lines.push_back(RunLine(voice, runs[k]));
  if (shown < runs.size())
    lines.push_back(frame::Compose(voice, Message::MendMoreRuns, {{"count", std::to_string(runs.size() - shown)}}));
  return lines;
}

// Gives one name for each path, in the same order, which is what lets a dump's number index the
// result.
std::vector<std::string> ShortNames(std::span<const std::string> paths) {
  // Where each part of a path starts, by either separator (as a drop gives them).
  const auto starts = [](const std::string& path) {
    std::vector<std::size_t> at;
    for (std::size_t k = 0; k < path.size(); ++k) {
      const bool separator = path[k] == '/' || path[k] == '\\';
      // A part starts at a character that follows a separator or opens the path, so doubled
      // separators make no empty part: "drive1/game.d88" gives 0 and 7, "/a//b" gives 1 and 4.
      if (!separator && (k == 0 || path[k - 1] == '/' || path[k - 1] == '\\')) at.push_back(k);
    }
    return at;
  };
  // The last `count` parts of a path, or the whole path when it has no more.
  const auto end = [](const std::string& path, const std::vector<std::size_t>& at, std::size_t count) {
    // The first test also keeps the subtraction from going below zero, and returns a path that has
    // no parts as it is.
    return count >= at.size() ? path : path.substr(at[at.size() - count]);
  };
  std::vector<std::vector<std::size_t>> parts;
  for (const std::string& path : paths) parts.push_back(starts(path));
  std::vector<std::string> names;
  for (std::size_t k = 0; k < paths.size(); ++k) {
    // Takes one more part from the end until the name is unlike every other path's end of the same
    // length. For "drive1/game.d88" and "drive2/game.d88", one part gives "game.d88" twice and two
    // parts tell them apart. Each path stops on its own, so names can differ in their number of
    // parts.
    for (std::size_t count = 1;; ++count) {
      const std::string mine = end(paths[k], parts[k], count);
      bool apart = true;
      for (std::size_t other = 0; other < paths.size(); ++other) {
        if (other != k && end(paths[other], parts[other], count) == mine) apart = false;
      }
      // Once the whole path is in use there is nothing left to add, so the loop ends even without
      // a difference: the same path given twice gets the same name twice.
      if (apart || count >= parts[k].size()) {
        names.push_back(mine);
        break;
      }
    }
  }
  return names;
}

}  // namespace d88mend
