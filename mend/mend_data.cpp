/*
 * Turns the state a run collects in MendData into one JSON text. AddDisk renders a disk to a
 * string as soon as it is mended and decides there whether its sector list still fits, so the
 * mended data need not be kept for the end. Document then joins the stored strings with the facts
 * about dumps, refusal and answer. The dumps and the expected number of disks must be set before
 * the first AddDisk, which measures the document once and budgets from that.
 */
#include "mend/mend_data.h"

#include <map>
#include <string_view>
#include <vector>

#include "d88/d88_format.h"
#include "diskset/cut_catalogue.h"
#include "diskset/recognition.h"
#include "frame/json_writer.h"
#include "frame/messages.h"
#include "frame/name_list.h"

namespace d88mend {

namespace {

using frame::JsonWriter;

// The switch has no default, so a compiler that checks enum switches can point out a reason added
// without its key.
const char* RefusalKey(Refusal why) {
  switch (why) {
    case Refusal::None:
      return "none";
    case Refusal::OutputNotAFile:
      return "output_not_a_file";
    case Refusal::OutputFolder:
      return "output_folder";
    case Refusal::CannotOpen:
      return "cannot_open";
    case Refusal::CannotRead:
      return "cannot_read";
    case Refusal::NotAD88:
      return "not_a_d88";
    case Refusal::OneDumpTwice:
      return "one_dump_twice";
    case Refusal::NoDisk:
      return "no_disk";
    case Refusal::NoDiskInCommon:
      return "no_disk_in_common";
    case Refusal::TooManyDisks:
      return "too_many_disks";
    case Refusal::PastTheRange:
      return "past_the_range";
    case Refusal::DumpChanged:
      return "dump_changed";
    case Refusal::NotWritten:
      return "not_written";
  }
  return "none";
}

// What the mend made of a sector: its choice, and for a choice every copy
// shared, whether there was more than one read of it.
const char* OutcomeKey(const WrittenSector& sector) {
  switch (sector.choice) {
    case Choice::Unanimous:
      // The count is of records, not of dumps: an ID that one dump stores twice as one sector
      // counts as two copies.
      return sector.copies > 1 ? "agreed" : "only_read";
    case Choice::Mended:
      return "mended";
    case Choice::StatusDiffers:
      return "status_differs";
    case Choice::Majority:
      return "majority";
    case Choice::Conflict:
      return "conflict";
    case Choice::ByteMajority:
      return "byte_majority";
    case Choice::StillMarked:
      return "still_marked";
  }
  return "agreed";
}

// The files d88cut cuts from a disk of `kind`, by the sectors they take
// (track << 8 | R), each in cutting order.
std::map<std::uint32_t, std::vector<std::string>> FilesBySector(const diskset::DiskKind* kind) {
  std::map<std::uint32_t, std::vector<std::string>> files;
  // A disk of no known kind, or of a kind with no cuts, gives an empty map, so none of its sectors
  // gets a "files" key.
  if (kind == nullptr || kind->cuts == nullptr) return files;
  diskset::ForEachCutSector(*kind->cuts, [&](const char* name, std::int32_t track, std::int32_t r) {
    // Track 2 with R 1 gives 2 << 8 | 1 = 513; the lookup in DiskObject must build its key the
    // same way. A sector that several files share collects all their names.
    files[static_cast<std::uint32_t>(track) << 8 | static_cast<std::uint32_t>(r)].push_back(name);
  });
  return files;
}

// A disk's object; its sectors only with `sectors`.
std::string DiskObject(std::size_t index, const DiskToMend& plan, const MendedDisk& mended, bool sectors) {
  JsonWriter json;
  json.BeginObject();
  json.Field("disk", index);
  json.Key("kind");
  if (plan.kind != nullptr) {
    json.String(plan.kind->name);
  } else {
    json.Null();
  }
  json.Key("reads");
  json.BeginArray();
  for (std::size_t read = 0; read < plan.reads.size(); ++read) {
    json.BeginObject();
    json.Field("dump", plan.reads[read].dump);
    json.Field("disk", plan.reads[read].index);
    // A read without an entry in `paired` gets a default PairedBy; the reference keeps that
    // temporary alive for the rest of the pass.
    const PairedBy& by = read < plan.paired.size() ? plan.paired[read] : PairedBy{};
    json.Field("paired", read == 0 ? "first" : by.byContent ? "content" : "kind_and_place");
    json.Field("comparable", by.agreement.comparable);
    json.Field("same", by.agreement.same);
    json.EndObject();
  }
  json.EndArray();
  json.Field("sector_count", mended.sectors);
  json.Key("taken");
  json.BeginArray();
  // One count per read, in the order of "reads". The sum falls short of "sector_count" by the
  // sectors written by byte majority, which count for no read.
  for (const int count : mended.takenFrom) json.Number(static_cast<std::int64_t>(count));
  json.EndArray();
  json.Field("mended", mended.mended);
  json.Field("still_marked", mended.stillMarked);
  json.Key("sectors");
  if (!sectors) {
    // Null says the list was left out, where an empty array would say the disk has no sectors.
    json.Null();
  } else {
    const auto files = FilesBySector(plan.kind);
    json.BeginArray();
    for (const WrittenSector& sector : mended.written) {
      json.BeginObject();
      json.Field("track", sector.track);
      // The ID is unpacked from the highest byte down: 0x01000101 gives the four parts 1, 0, 1 and
      // 1.
      json.Field("id",
                 frame::SectorIdText(sector.id >> 24, sector.id >> 16 & 0xFF, sector.id >> 8 & 0xFF, sector.id & 0xFF));
      // The files d88cut cuts with it, where it takes part in any.
      if (const auto cut = files.find(static_cast<std::uint32_t>(sector.track) << 8 | (sector.id >> 8 & 0xFF));
          cut != files.end()) {
        json.Key("files");
        json.BeginArray();
        for (const std::string& name : cut->second) json.String(name);
        json.EndArray();
      }
      json.Field("outcome", OutcomeKey(sector));
      // `from` is -1 for bytes by majority, so it must be tested before it is used as an index
      // into the reads.
      const bool single = sector.from >= 0;
      json.Key("dump");
      if (single) {
        // `from` is a place among this disk's reads; the document names the dump and the disk
        // within it, which can differ from that place.
        json.Number(plan.reads[static_cast<std::size_t>(sector.from)].dump);
      } else {
        json.Null();
      }
      json.Key("disk");
      if (single) {
        json.Number(plan.reads[static_cast<std::size_t>(sector.from)].index);
      } else {
        json.Null();
      }
      json.Field("status", sector.status);
      json.Field("size", sector.size);
      json.Key("others");
      json.BeginArray();
      for (std::size_t k = 0; k < sector.copies; ++k) {
        // A sector's copies lie side by side in the one list all sectors share, from `firstCopy`
        // on. For bytes by majority none is marked taken, so every copy is listed.
        const CopyOf& copy = mended.copies[sector.firstCopy + k];
        if (copy.taken) continue;
        json.BeginObject();
        json.Field("dump", plan.reads[static_cast<std::size_t>(copy.read)].dump);
        json.Field("status", copy.status);
        json.Field("size", copy.size);
        json.EndObject();
      }
      json.EndArray();
      json.EndObject();
    }
    json.EndArray();
  }
  json.EndObject();
  return json.Text();
}

// The bytes a disk's summary without its sectors takes at most: its fields,
// and a read of each dump (a disk pairs with at most one disk of each).
std::size_t SummaryRoom(std::size_t dumps) { return 256 + 128 * dumps; }
// What the document's end may add once the image is written: its counts,
// and the names of every file of the set.
constexpr std::size_t AnswerRoom = 1024;

}  // namespace

// The fixed part is measured only once, so a dump added after the first disk would not be counted
// in the budget.
void MendData::AddDisk(std::size_t index, const DiskToMend& plan, const MendedDisk& mended) {
  // Room for the rest of the document: what stands before the disks (the
  // dumps, with their paths), measured; the summaries of the disks after
  // this one; the answer.
  if (fixedBytes == 0) fixedBytes = Document().size();
  // Tested before subtracting, as the unsigned difference would wrap when more disks come than
  // were expected.
  const std::size_t after = expected > index + 1 ? expected - index - 1 : 0;
  // The `+ 1` is this disk's own summary. With two dumps and three disks expected, disk 0 reserves
  // 512 * 3 + 1024 = 2560 bytes beyond the fixed part.
  const std::size_t reserve = fixedBytes + SummaryRoom(dumps.size()) * (after + 1) + AnswerRoom;
  // Zero when the reserve alone reaches the limit; a wrapped difference would let every list in.
  const std::size_t room = bound > reserve ? bound - reserve : 0;
  // The full object is built to learn its real size. Once one list has been left out, later disks
  // skip that work and get summaries only, even if theirs would fit.
  std::string whole = leftOut == 0 ? DiskObject(index, plan, mended, true) : std::string();
  if (leftOut > 0 || diskBytes + whole.size() > room) {
    whole = DiskObject(index, plan, mended, false);
    ++leftOut;
  }
  // The extra byte is for the comma between disks.
  diskBytes += whole.size() + 1;
  disks.push_back(std::move(whole));
}

void MendData::Refuse(Refusal why, int dump, d88::OtherFormat format, bool damaged) {
  if (refusal != Refusal::None) return;  // the first reason is the run's
  refusal = why;
  refusedDump = dump;
  refusedFormat = format;
  refusedDamaged = damaged;
}

void MendData::Made(const MendAnswer& mendAnswer) { answer = mendAnswer; }

std::string MendData::Document() const {
  JsonWriter json;
  json.BeginObject();
  json.Field("schema", 1);
  json.Key("program");
  json.BeginObject();
  json.Field("name", "d88mend");
  json.Field("version", D88CUT_VERSION);
  json.EndObject();
  json.Key("output");
  json.BeginObject();
  json.Field("path", path);
  json.Field("written", written);
  json.EndObject();
  json.Key("dumps");
  json.BeginArray();
  for (const DumpFacts& dump : dumps) {
    json.BeginObject();
    json.Field("path", dump.path);
    json.Field("name", dump.name);
    json.Field("size", dump.size);
    json.Field("disks", dump.disks);
    json.Key("cut_short");
    if (dump.cutShort) {
      json.BeginObject();
      json.Field("disk", dump.cutShort->disk);
      json.Field("track", dump.cutShort->track);
      json.EndObject();
    } else {
      json.Null();
    }
    json.EndObject();
  }
  json.EndArray();
  json.Key("refusal");
  if (refusal == Refusal::None) {
    json.Null();
  } else {
    json.BeginObject();
    json.Field("why", RefusalKey(refusal));
    json.Key("dump");
    // Dump 0 is a real dump, so -1 stands for a refusal that concerns none.
    if (refusedDump >= 0) {
      json.Number(refusedDump);
    } else {
      json.Null();
    }
    json.Key("format");
    if (refusedFormat != d88::OtherFormat::None) {
      json.String(d88::OtherFormatKey(refusedFormat));
    } else {
      json.Null();
    }
    json.Field("damaged", refusedDamaged);
    json.EndObject();
  }
  json.Key("disks");
  json.BeginArray();
  // Each string is already a finished JSON object, so it goes in raw; String would quote and
  // escape it.
  for (const std::string& disk : disks) json.Raw(disk);
  json.EndArray();
  json.Key("still_marked");
  // Null until Made is called, so a run that made no image differs from one with 0 sectors still
  // marked.
  if (answer) {
    json.Number(answer->stillMarked);
  } else {
    json.Null();
  }
  json.Key("damaged_files");
  if (answer) {
    frame::WriteNames(json, answer->files.Damaged());
  } else {
    json.Null();
  }
  json.Key("left_out");
  json.BeginObject();
  json.Field("disks", leftOut);
  json.Field("limit", bound);
  json.EndObject();
  json.EndObject();
  return json.Text() + "\n";
}

}  // namespace d88mend
