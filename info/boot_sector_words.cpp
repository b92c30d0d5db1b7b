#include "info/boot_sector_words.h"

#include "diskset/recognition.h"
#include "info/report_printer.h"
#include "info/run_words.h"
#include "info/track_survey.h"

namespace d88info {

namespace {

// The boot sector's copies on track 0, in walk order.
class BootSectorCopies final : public D88Image::RecordVisitor {
 public:
  bool Visit(const D88Image::SectorRecord& record) override {
    if (++walked > MaxWalked) return false;
    if (diskset::IsBootSectorId(record)) copies.push_back(record);
    return true;
  }
  std::vector<D88Image::SectorRecord> copies;

 private:
  std::int64_t walked = 0;
};

}  // namespace

// For a disk d88cut does not recognise, what the dump says of the boot sector
// it reads: that the dump marks it as badly read, and that a later copy of it,
// which d88cut does not read, is a boot sector of the set. The owner of a
// damaged dump of their disk learns it here, not from a track line.
std::string BootSectorMarks(const Voice& voice, D88Image& image) {
  std::array<std::uint8_t, diskset::BootSectorSize> boot{};
  const D88Image::RunReport run = diskset::DescribeBootSectorRead(image, boot);
  if (run.stop != D88Image::RunStop::Complete && run.stop != D88Image::RunStop::ShortData) return "";
  // The run found a copy: the walk's first, which is the one it reads.
  BootSectorCopies walk;
  image.WalkTrack(diskset::BootTrack, walk);
  if (walk.copies.empty()) return "";
  std::string text;
  const D88Image::SectorRecord& read = walk.copies.front();
  if (d88::IsDamaged(read.status)) {
    ComposeTo(text, voice, Message::RBootSectorMarked,
              {{"id", IdText(read)},
               Composed("damage", Compose(voice, frame::DamageMessage(read.status))),
               {"status", HexByte(read.status)}});
  }
  for (std::size_t k = 1; k < walk.copies.size(); ++k) {
    const diskset::Recognition other = diskset::RecogniseCopy(image, walk.copies[k]);
    if (other.verdict != diskset::Verdict::Recognised) continue;
    ComposeTo(text, voice, Message::RBootSectorCopyOfSet,
              {{"count", Number(walk.copies.size())}, {"n", Number(k + 1)}, {"kind", other.kind->name}});
    break;
  }
  return text;
}

// What d88cut makes of the disk, and why; its key goes to `key`.
std::string DescribeBootSector(const Voice& voice, D88Image& image, const diskset::Recognition& recognition,
                               std::uint64_t fileLength, BootVerdict& key) {
  switch (recognition.verdict) {
    case diskset::Verdict::Recognised:
      key = BootVerdict::Recognised;
      return recognition.kind->name;  // the disk set's own name for it
    case diskset::Verdict::BootSectorShort: {
      std::array<std::uint8_t, diskset::BootSectorSize> boot{};
      const D88Image::RunReport run = diskset::DescribeBootSectorRead(image, boot);
      switch (run.stop) {
        case D88Image::RunStop::NoSuchRecord:
          key = BootVerdict::NoBootSector;
          return Compose(voice, Message::RNotOfSetNoBootSector);
        case D88Image::RunStop::ShortData:
          key = BootVerdict::BootSectorShort;
          return Compose(voice, Message::RNotOfSetBootShort,
                         {{"got", Number(run.dataSize)}, {"size", Number(diskset::BootSectorSize)}});
        case D88Image::RunStop::TrackNotRead:
          key = BootVerdict::Track0NotRead;
          return Compose(voice, Message::RNotOfSetTrack0, {Composed("reason", TrackReason(voice, image, 0))});
        default:
          key = BootVerdict::BootSectorUnread;
          return Compose(voice, Message::RNotOfSetNoBootBecause,
                         {Composed("why", StopReason(voice, image, run, diskset::BootSectorSize, fileLength))});
      }
    }
    case diskset::Verdict::SignatureDiffers:
      key = BootVerdict::SignatureDiffers;
      return Compose(voice, Message::RNotOfSetSignature);
    case diskset::Verdict::UnknownDiskId:
      key = BootVerdict::UnknownDiskId;
      return Compose(voice, Message::RNotOfSetKind, {{"byte", HexByte(recognition.diskId)}});
  }
  return "";
}

}  // namespace d88info
