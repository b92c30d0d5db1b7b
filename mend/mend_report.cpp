#include "mend/mend_report.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "d88/d88_format.h"

namespace d88mend {

namespace {

using frame::Composed;
using frame::Message;

// The words of the report: a message of the catalogue, in the voice.
class Speaker {
 public:
  explicit Speaker(const frame::Voice& words) : voice(words) {}
  std::string operator()(Message message, std::initializer_list<frame::Argument> arguments = {}) const {
    return frame::Compose(voice, message, arguments);
  }

 private:
  const frame::Voice& voice;
};

std::string IdText(const d88::Record& record) { return frame::SectorIdText(record.c, record.h, record.r, record.n); }

// "a.d88 (disk 0)": a read of a disk, as the report names it.
std::string ReadName(const Speaker& say, std::span<const std::string> dumps, const DumpDisk& read) {
  return say(Message::MendRead,
             {frame::Path("dump", dumps[static_cast<std::size_t>(read.dump)]), {"disk", std::to_string(read.index)}});
}

std::string Join(const Speaker& say, const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text += say(Message::RListSeparator);
    text += item;
  }
  return text;
}

// How a record is marked: "a data CRC error, 0xB0", "short: 100 of 256 bytes".
std::string MarkOf(const Speaker& say, const d88::Record& record) {
  if (d88::IsDamaged(record.status)) {
    return say(Message::MendMarkDamage, {Composed("damage", say(frame::DamageMessage(record.status))),
                                         {"status", frame::HexByte(record.status)}});
  }
  const std::string got = std::to_string(record.data.size());
  if (record.n > d88::MaxSizeCode)
    return say(Message::MendMarkNoSize, {{"code", std::to_string(record.n)}, {"got", got}});
  const std::int64_t nominal = d88::NominalSectorSize(record.n);
  return say(static_cast<std::int64_t>(record.data.size()) < nominal ? Message::MendMarkShort : Message::MendMarkLong,
             {{"got", got}, {"size", std::to_string(nominal)}});
}

// What the dump says of a marked copy: "a.d88 (disk 0) (a data CRC error, 0xB0)".
std::string MarkedCopy(const Speaker& say, const std::string& read, const d88::Record& record) {
  return say(Message::MendMarkedIn, {{"read", read}, Composed("mark", MarkOf(say, record))});
}

// The line of a sector whose choice was not unanimous.
std::string NoteLine(const Speaker& say, std::span<const std::string> dumps, const DiskToMend& plan,
                     const SectorNote& note) {
  const ChosenSector& chosen = note.chosen;
  const auto read = [&](int index) { return ReadName(say, dumps, plan.reads[static_cast<std::size_t>(index)]); };
  const auto reads = [&](const std::vector<int>& indices) {
    std::vector<std::string> names;
    for (const int index : indices) names.push_back(read(index));
    return Join(say, names);
  };
  const frame::Argument mark = Composed("mark", MarkOf(say, chosen.record));
  const frame::Argument status{"status", frame::HexByte(chosen.record.status)};
  std::string what;
  switch (chosen.choice) {
    case Choice::Unanimous:
      break;
    case Choice::Mended: {
      std::vector<std::string> marked;
      for (std::size_t k = 0; k < chosen.marked.size(); ++k) {
        marked.push_back(MarkedCopy(say, read(chosen.markedIn[k]), *chosen.marked[k]));
      }
      what = say(Message::MendMended, {Composed("from", read(chosen.from)), Composed("marked", Join(say, marked))});
      break;
    }
    case Choice::StatusDiffers:
      what = say(Message::MendStatusDiffers, {status});
      break;
    case Choice::Majority:
      what = say(Message::MendMajority, {{"agree", std::to_string(chosen.agree)},
                                         {"count", std::to_string(chosen.copies)},
                                         Composed("from", read(chosen.from)),
                                         Composed("others", reads(chosen.other))});
      break;
    case Choice::Conflict:
      what = say(Message::MendConflict, {Composed("from", read(chosen.from)), Composed("others", reads(chosen.other))});
      break;
    case Choice::ByteMajority:
      what = say(Message::MendByteMajority, {{"count", std::to_string(chosen.copies)}, mark});
      break;
    case Choice::StillMarked:
      what = say(Message::MendStillMarked, {Composed("from", read(chosen.from)), mark});
      break;
  }
  if (!chosen.missing.empty()) {
    if (!what.empty()) what += say(Message::RListSeparator);
    what += say(Message::MendMissing, {Composed("missing", reads(chosen.missing))});
  }
  return say(Message::MendSectorLine,
             {{"track", std::to_string(note.track)}, {"id", IdText(chosen.record)}, Composed("what", what)});
}

}  // namespace

std::vector<std::string> DiskLines(const frame::Voice& voice, std::size_t disk, const DiskToMend& plan,
                                   const MendedDisk& mended, std::span<const std::string> dumps) {
  const Speaker say(voice);
  const std::string what =
      plan.kind != nullptr ? say(Message::MendDiskOfSet, {{"kind", plan.kind->name}}) : say(Message::MendDiskNotOfSet);
  std::string sources;
  if (plan.reads.size() == 1) {
    sources = say(Message::MendOneRead, {Composed("read", ReadName(say, dumps, plan.reads.front()))});
  } else {
    std::vector<std::string> from;
    for (std::size_t read = 0; read < plan.reads.size(); ++read) {
      from.push_back(say(Message::MendFromRead, {{"count", std::to_string(mended.takenFrom[read])},
                                                 Composed("read", ReadName(say, dumps, plan.reads[read]))}));
    }
    sources = ": " + Join(say, from);
  }
  if (mended.stillMarked > 0) {
    sources += say(Message::MendStillMarkedCount, {{"count", std::to_string(mended.stillMarked)}});
  }
  std::vector<std::string> lines{say(Message::MendDiskLine, {{"disk", std::to_string(disk)},
                                                             Composed("what", what),
                                                             {"count", std::to_string(mended.sectors)},
                                                             Composed("sources", sources)})};
  for (const SectorNote& note : mended.notes) lines.push_back(NoteLine(say, dumps, plan, note));
  return lines;
}

}  // namespace d88mend
