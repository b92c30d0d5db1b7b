// D88Image: read access to one D88 image file (layout in d88_format.h).
//
// A reader opens the file, builds a directory of the disks chained in it (at
// most MaxDisks), makes one disk at a time the selected disk by loading its
// header fields, and reads that disk's sectors by sector ID.
//
//   D88Image image;
//   if (!image.Open(path)) { ... cannot open ... }
//   for (std::int32_t k = 0; k < image.DiskCount(); ++k) {
//     image.SelectDisk(k);
//     image.SetSectorRange(1, 18);
//     std::int32_t got = image.ReadSector(0, 0, 0, 1, 1, buffer);
//   }
//
// The bytes come from a ByteSource (byte_source.h): a file by path, bytes in
// memory, or any source of the caller's. The reader itself needs nothing of
// the operating system: Open(path) and the file source behind it live in the
// small library beside the system's seam (platform/file_source.h), which a
// program that opens files by path links too. Every read names its absolute
// position, so no operation depends on where another one stopped, and no
// sector data is kept between calls.
//
// Every operation reports through its result: nothing is printed or thrown.
// A byte count of 0 means that nothing was delivered, whatever the cause. Two
// things are kept besides: why the last Open failed (OpenError), and the
// first read error since Open (IoError), which tells an image that could not
// be read from one that is merely damaged; neither changes any result. One
// thread at a time.
//
// The supported range: every disk size, track offset and file position below
// 2^31. Outside it the reader stays safe: a disk size with the top bit set, or
// a next disk start that would reach 2^31, ends the directory after that disk;
// a track entry with the top bit set is not read.
#ifndef D88_D88_IMAGE_H
#define D88_D88_IMAGE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <system_error>
#include <utility>

#include "d88/byte_source.h"
#include "d88/d88_format.h"
#include "d88/read_window.h"

namespace d88 {

class D88Image {
 public:
  D88Image() = default;
  ~D88Image() { Close(); }
  D88Image(const D88Image&) = delete;
  D88Image& operator=(const D88Image&) = delete;

  // --- The file and its directory -------------------------------------------

  // Opens the image file at `path` and builds the directory of its disks.
  // True when the file was opened, even if it holds no disk. False, with the
  // reason in OpenError, when it cannot be opened (missing, a directory, a
  // pipe or another file that cannot be read by position) or the first disk
  // header cannot be read. A later header that cannot be read ends the
  // directory there (EndOfDirectory says so): the disks before it are listed,
  // Open succeeds, and IoError keeps the error. With a null path it does
  // exactly what Close does.
  //
  // Every Open starts from a clean reader, also when it fails: whatever was
  // open before is closed, and no directory, selection, name or media type of
  // an earlier image remains. The sector range is kept.
  //
  // A caller that needs to know more of the file (its identity, its length)
  // opens a FileSource (platform/file_source.h) itself and hands it to
  // Open(source). Defined beside FileSource, in the d88_file library.
  [[nodiscard]] bool Open(const char* path);

  // The same on an image the caller holds in memory, and keeps alive while it
  // is open. Always true.
  bool Open(std::span<const std::uint8_t> bytes);

  // The same on any source of the caller's, which it keeps alive while it is
  // open. False when the first disk header cannot be read. With `mostDisks`
  // below MaxDisks the directory stops after that many disks, as after the
  // 64th (DiskLimit): a look at the first disks of a file, which reads no
  // header after them.
  [[nodiscard]] bool Open(ByteSource& source, std::int32_t mostDisks = MaxDisks);

  // Closes the file if one is open and forgets the directory and the
  // selection. Always true.
  bool Close();

  // Why the last Open failed; empty after one that succeeded.
  std::error_code OpenError() const { return openError; }

  // The first read error since Open; empty while every read delivered all the
  // data there was. A read that fails looks to every result like the end of
  // the data; this, and the ReadFailed stops of the reports below, are how a
  // caller tells the two apart.
  std::error_code IoError() const { return firstError; }

  // Number of disks in the directory, 0..MaxDisks.
  std::int32_t DiskCount() const { return diskCount; }

  // File offset of each disk's header, for disks 0..DiskCount() - 1. When the
  // directory ended on a short header read before MaxDisks, the slot after the
  // last disk holds the offset that was tried.
  std::span<const std::int32_t, MaxDisks> DiskOffsets() const { return diskOffsets; }

  // Why the directory ends where it does.
  struct DirectoryEnd {
    enum class Why {
      ShortHeader,      // fewer than DiskHeaderSize bytes at `next`: the end of the file
      ReadFailed,       // the header at `next` could not be read (IoError says why)
      DiskLimit,        // MaxDisks disks are listed
      TopBitSize,       // the last disk's size has the top bit set
      PastSignedRange,  // the next disk would start at 2^31 or beyond
      NoImage,
    };
    Why why = Why::NoImage;
    std::uint64_t next = 0;  // where the next disk would start
  };
  DirectoryEnd EndOfDirectory() const { return directoryEnd; }

  // --- The selected disk -----------------------------------------------------

  // Makes disk `index` (0..DiskCount() - 1) the selected disk by loading its
  // header. False with no file open (nothing changes) or for an index out of
  // range (the selection is reset, so no sector can be read until a later
  // selection succeeds).
  bool SelectDisk(std::int32_t index);

  // The sector numbers R of a track's first and last sector, which the run
  // read steps through. Stored without any check; 1 and 16 until set.
  void SetSectorRange(std::int32_t first, std::int32_t last);

  // The selected disk's name: up to 16 bytes as stored, always zero-terminated;
  // empty when no disk is selected. The pointer stays valid, and shows whatever
  // a later selection puts there.
  const char* DiskName() const { return diskName.data(); }

  // The selected disk's media type byte, 0..255; -1 when no disk is selected.
  std::int32_t MediaType() const { return mediaType; }

  // The selected disk's write-protect byte, 0..255; -1 when no disk is
  // selected. Nothing of the reader depends on it.
  std::int32_t WriteProtect() const { return writeProtect; }

  // The selected disk's size in bytes, header included; 0 when none is selected.
  std::int32_t DiskSize() const { return diskSize; }

  // The selected disk's track offset table, counted from its header.
  std::span<const std::int32_t, TrackCount> TrackOffsets() const { return trackOffsets; }

  // Whether `track` of the selected disk would be walked at all: its entry is
  // above 0 and not above the disk size.
  bool HasTrack(std::int32_t track) const { return TrackStateOf(track) == TrackState::Read; }

  enum class TrackState {
    Read,        // walked from diskOffset + entry
    NoImage,     // no image open
    OutOfRange,  // not an index of the table
    Absent,      // entry 0
    TopBitSet,   // an entry of 2^31 or more: before the disk, outside the supported range
    BeyondDisk,  // an entry above the disk size
  };
  TrackState TrackStateOf(std::int32_t track) const;

  // --- Sector reading on the selected disk ----------------------------------
  //
  // `track` is an index into the track offset table (0..TrackCount - 1); C, H,
  // R and N are the sector ID, matched as stored, so a value outside 0..255
  // matches nothing. A track is read only when its entry is above 0 and not
  // above the disk size; its records are walked from the first, and the walk
  // ends after the record at position i (from 0) whose own sectorCount is i + 1,
  // or where the file ends within a header.

  // Finds the first record of `track` whose ID is (c, h, r, n) and copies up to
  // destination.size() bytes of its data to the start of `destination`.
  // Returns the number of bytes the file delivered; 0 when the track is absent,
  // no record matches before the walk ends, a record with sectorCount 0 comes
  // first, or the match has no data.
  std::int32_t ReadSector(std::int32_t track, std::int32_t c, std::int32_t h, std::int32_t r, std::int32_t n,
                          std::span<std::uint8_t> destination);

  // Reads a run of sectors of size code `n` into `destination`, whose size is
  // the total to deliver: sector k of the run lands at k * (128 << n). After
  // the sector numbered lastSector the run goes on with R = firstSector on the
  // next track (track + 1; H 0 becomes 1, any other H becomes 0 with C + 1).
  // Returns the bytes of the whole chunks delivered before the run broke off,
  // which equals the total when it did not. An `n` outside 0..MaxSizeCode
  // reads nothing and gives 0. The result and every destination byte are
  // those of reading sector after sector with ReadSector, but each track of
  // the run is walked once, for all the sectors the run wants from it.
  std::int32_t ReadSectors(std::int32_t track, std::int32_t c, std::int32_t h, std::int32_t r, std::int32_t n,
                           std::span<std::uint8_t> destination);

  // Writes the sector ID (C, H, R, N) of each record of `track`, in stored
  // order, as 4 bytes each into `destination`, as many whole entries as fit.
  // Returns the bytes written. Unlike ReadSector, a record with sectorCount 0
  // is listed and does not end the listing.
  std::int32_t ListSectorIds(std::int32_t track, std::span<std::uint8_t> destination);

  // --- Why a read gives what it gives, for reports ---------------------------

  // One record as a walk meets it.
  struct SectorRecord {
    std::array<std::uint8_t, SectorIdSize> id;  // C, H, R, N
    std::uint16_t sectorCount;
    std::uint16_t dataSize;
    std::int64_t position;  // file offset of its SectorHeader
    // What the dump says of the sector (d88_format.h): its density, deleted
    // mark and FDC status. No read depends on them.
    std::uint8_t density = 0;
    std::uint8_t deleted = 0;
    std::uint8_t status = 0;
  };

  class RecordVisitor {
   public:
    // False stops the walk.
    virtual bool Visit(const SectorRecord& record) = 0;

   protected:
    ~RecordVisitor() = default;
  };

  struct TrackWalk {
    enum class End {
      LastRecord,  // after the record whose sectorCount is its position + 1
      EndOfData,   // where the file could not supply a whole header
      ReadFailed,  // where a read of the source failed
      Stopped,     // the visitor stopped it
      NotRead,     // the track is not read at all (TrackStateOf)
    };
    End end;
    std::int64_t records;   // how many were visited
    std::int64_t position;  // where the walk ended: past the last record, or
                            // where the header it could not read starts
  };

  // Walks `track` as ListSectorIds does (a record with sectorCount 0 is
  // visited and does not end the walk) and shows each record to `visitor`.
  TrackWalk WalkTrack(std::int32_t track, RecordVisitor& visitor);

  enum class RunStop {
    Complete,            // the whole total arrived
    SizeCodeOutOfRange,  // N outside 0..MaxSizeCode
    IdOutOfRange,        // the sector's R is outside 0..255
    TrackNotRead,        // its track is not read (TrackStateOf)
    NoSuchRecord,        // the walk ended at its last record without a match
    EndOfData,           // the walk reached the end of the file without a match
    CountZeroFirst,      // a record with sectorCount 0 came before any match
    ShortData,           // the record holds fewer bytes than the chunk
    DataCutShort,        // the file ended within the record's data
    ReadFailed,          // a read of the source failed (IoError says why)
  };

  struct RunReport {
    std::int32_t delivered;  // what ReadSectors returns
    RunStop stop;
    // The sector at which the run stopped (for Complete, the one after).
    std::int32_t track, c, h, r, n;
    std::uint16_t dataSize;  // of the record found, for ShortData
    std::int64_t position;   // the record found, or where its walk ended
  };

  // ReadSectors, telling also where and why the run stopped. With a
  // `delivered` visitor, each sector the run delivers whole is shown to it,
  // in run order, with its record; its answer does not stop the run.
  RunReport DescribeRun(std::int32_t track, std::int32_t c, std::int32_t h, std::int32_t r, std::int32_t n,
                        std::span<std::uint8_t> destination, RecordVisitor* delivered = nullptr);

  // --- The table as it truly is, for reports ---------------------------------

  // How many slots of the selected disk's track offset table are entries:
  // TrackCount, or fewer when the lowest entry that is read points inside the
  // table (a 160-entry header, whose first track starts at 672): the slots
  // from there on are the first track's data. Counted once, when the disk is
  // selected.
  std::int32_t TableEntries() const { return tableEntries; }

  // Copies the image's bytes from file position `position` on into
  // `destination`, as they stand; returns how many arrived. For reports that
  // look at what no read interprets (a header where none is listed, the data
  // of two copies of a sector).
  std::size_t ReadBytes(std::int64_t position, std::span<std::uint8_t> destination);

  // Where the track after `track` of the selected disk starts, as a file
  // position: the nearest start above this track's among the entries that are
  // read (TableEntries of them), else the disk's end. -1 for a track that is
  // not read. The file may end before it. The entries are put in order once
  // a disk, at the first call: each call then searches, and scans nothing.
  std::int64_t NextTrackStart(std::int32_t track) const;
  // The first track in table order, among the entries that are read, whose
  // records start at file position `position`; -1 for none. A search, as
  // NextTrackStart's.
  std::int32_t TrackStartingAt(std::int64_t position) const;

  // The file position of the track's first record; -1 when the track is not
  // read (TrackStateOf). The file may end before it.
  std::int64_t TrackStart(std::int32_t track) const;

  // The file position of the selected disk's header; -1 when none is selected.
  std::int64_t DiskStart() const { return diskOffset; }

 private:
  // Reads the chain of disk headers from the start of `source`.
  bool BuildDirectory(ByteSource& from, std::int32_t mostDisks = MaxDisks);
  // TableEntries, from the selected disk's table.
  std::int32_t CountTableEntries() const;

  ByteSource* source = nullptr;  // null while no image is open
  WindowStore windowStore;       // the stretch of `source` last read (read_window.h)
  std::error_code openError;
  std::error_code firstError;
  // The file source of Open(path), made in place by the file library, which
  // also gives the call that ends it (Close calls it): this library knows no
  // more of it than that it is a ByteSource.
  alignas(16) std::array<std::byte, 128> ownSourceSpace;
  ByteSource* ownSource = nullptr;  // in ownSourceSpace while Open(path) holds a file
  void (*endOwnSource)(ByteSource&) = nullptr;
  MemorySource memorySource;  // the source of Open(bytes)
  std::int32_t diskCount = 0;
  std::int32_t firstSector = 1;
  std::int32_t lastSector = 16;
  std::array<std::int32_t, MaxDisks> diskOffsets{};
  DirectoryEnd directoryEnd;
  std::int32_t diskSize = 0;
  std::int32_t diskOffset = 0;
  std::array<std::int32_t, TrackCount> trackOffsets{};
  std::int32_t tableEntries = TrackCount;
  // The starts of the entries that are read, in order, no start twice, each
  // with the first track that starts there (NextTrackStart,
  // TrackStartingAt); `startsInOrder` of them, -1 until the first call.
  void OrderStarts() const;
  mutable std::array<std::pair<std::int32_t, std::int32_t>, TrackCount> orderedStarts{};  // start, track
  mutable std::int32_t startsInOrder = -1;
  std::int32_t mediaType = -1;
  std::int32_t writeProtect = -1;
  std::array<char, DiskNameSize + 1> diskName{};  // the last byte is always 0
};

}  // namespace d88

#endif  // D88_D88_IMAGE_H
