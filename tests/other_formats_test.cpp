// Files that are no D88 images: the marks at their start, and the rule that
// names one only where the reader finds no D88 either.
#include "d88/other_formats.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "tests/support/d88_writer.h"
#include "tests/support/zip_writer.h"

namespace {

using d88::OtherFormat;

d88test::Bytes Of(const std::string& text) { return d88test::Bytes(text.begin(), text.end()); }

TEST(OtherFormats, TheMarkAtTheStartSaysTheFormat) {
  struct Case {
    std::string start;
    OtherFormat format;
  };
  for (const Case& c : {
           Case{std::string("PK\x03\x04\x14\x00", 6), OtherFormat::Zip},
           Case{std::string("PK\x05\x06", 4), OtherFormat::Zip},
           Case{"\x1F\x01-lh5-", OtherFormat::Lzh},  // its header size, a checksum, then the method
           Case{std::string("7z\xBC\xAF\x27\x1C\x00\x04", 8), OtherFormat::SevenZip},
           Case{std::string("Rar!\x1A\x07\x01", 7), OtherFormat::Rar},
           Case{std::string("\x1F\x8B\x08", 3), OtherFormat::Gzip},
           Case{"BZh91AY", OtherFormat::Bzip2},
           Case{std::string("\xFD"
                            "7zXZ\x00\x00",
                            7),
                OtherFormat::Xz},
           Case{"MSCF\0\0\0\0", OtherFormat::Cab},
           Case{"MV - CPCEMU Disk-File", OtherFormat::CpcDsk},
           Case{"EXTENDED CPC DSK File", OtherFormat::CpcDsk},
           Case{"IMD 1.18: 01/01/2000", OtherFormat::Imd},
           Case{std::string("TD\x00\x15", 4), OtherFormat::TeleDisk},
           Case{"T98FDDIMAGE.R0", OtherFormat::Nfd},
           Case{"DISK 1", OtherFormat::None},  // a D88 header starts with its disk's name
           Case{"PK", OtherFormat::None},      // too short to be the mark
           Case{"", OtherFormat::None},
       }) {
    EXPECT_EQ(d88::MarkOf(Of(c.start)), c.format) << c.start;
  }
}

// Only where the reader finds no D88 either: a mark in a real image's name
// does not make it an archive, and a damaged or truncated D88 stays a D88.
TEST(OtherFormats, NamedOnlyWhereTheReaderFindsNoD88) {
  struct Case {
    const char* what;
    d88test::Bytes bytes;
    OtherFormat format;
  };
  d88test::Bytes zip = Of(std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + "game.d88" + std::string(2000, 'z'));
  d88test::Bytes text = Of(std::string(3000, 'a'));
  d88test::Disk named = d88test::CompleteDisk('1', 1);
  named.name = "\x1F\x01-lh5-";  // an LZH mark where the name stands
  d88test::Bytes truncated = d88test::BuildDisk(d88test::CompleteDisk('2', 2));
  truncated.resize(700);
  d88test::Disk bare{.name = "BARE"};
  for (const Case& c : {
           Case{"a ZIP archive", zip, OtherFormat::Zip},
           Case{"a text file", text, OtherFormat::NotAnImage},
           Case{"a D88 whose name carries a mark", d88test::BuildDisk(named), OtherFormat::None},
           Case{"a D88 cut short after its header", truncated, OtherFormat::None},
           Case{"a D88 disk with no tracks", d88test::BuildDisk(bare), OtherFormat::None},
       }) {
    d88::D88Image image;
    ASSERT_TRUE(image.Open(c.bytes)) << c.what;
    EXPECT_EQ(d88::OtherFormatOf(image, c.bytes.size()), c.format) << c.what;
  }
}

using d88test::Crc32;

// TeleDisk's CRC-16 (polynomial 0xA097), from its definition.
std::uint16_t TeleDiskCrc(const d88test::Bytes& bytes) {
  std::uint32_t crc = 0;
  for (const std::uint8_t byte : bytes) {
    for (int bit = 7; bit >= 0; --bit) {
      const bool top = (((crc >> 15) ^ (byte >> bit)) & 1) != 0;
      crc = ((crc << 1) & 0xFFFF) ^ (top ? 0xA097u : 0u);
    }
  }
  return static_cast<std::uint16_t>(crc);
}

// LZH's CRC-16 (reflected, polynomial 0xA001), from its definition.
std::uint16_t LzhCrc(const d88test::Bytes& bytes) {
  std::uint32_t crc = 0;
  for (const std::uint8_t byte : bytes) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool low = ((crc ^ (byte >> bit)) & 1) != 0;
      crc = (crc >> 1) ^ (low ? 0xA001u : 0u);
    }
  }
  return static_cast<std::uint16_t>(crc);
}

void Append(d88test::Bytes& to, const d88test::Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }
void AppendLe(d88test::Bytes& to, std::uint64_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) to.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

d88test::Bytes LzhOfLevel(int level, const d88test::Bytes& random) {
  const int width = level == 2 ? 2 : 4;  // the sizes of extended headers
  d88test::Bytes header;
  AppendLe(header, level == 2 ? 0 : 4, 2);  // level 2: the header's size, set below; 3: the word size
  Append(header, Of("-lh5-"));
  AppendLe(header, random.size(), 4);
  AppendLe(header, random.size() * 2, 4);
  AppendLe(header, 315532800, 4);
  header.push_back(0x20);
  header.push_back(static_cast<std::uint8_t>(level));
  AppendLe(header, 0xBEEF, 2);  // the file's CRC-16
  header.push_back('U');
  if (level == 3) AppendLe(header, 0, 4);  // the header's size, set below
  AppendLe(header, 1 + 2 + width, width);  // the common header's size
  const std::size_t crcAt = header.size() + 1;
  header.push_back(0x00);
  AppendLe(header, 0, 2);
  AppendLe(header, 1 + 8 + width, width);  // the name's
  header.push_back(0x01);
  Append(header, Of("GAME.D88"));
  AppendLe(header, 0, width);
  if (level == 2) header[0] = static_cast<std::uint8_t>(header.size());
  if (level == 3) header[24] = static_cast<std::uint8_t>(header.size());
  const std::uint16_t crc = LzhCrc(header);
  header[crcAt] = static_cast<std::uint8_t>(crc);
  header[crcAt + 1] = static_cast<std::uint8_t>(crc >> 8);
  Append(header, random);
  header.push_back(0);
  return header;
}

// What real files of each format carry: their headers as the formats lay
// them out, then random bytes as compressed data is, `size` of them.
struct Sample {
  std::string name;
  OtherFormat format;
  std::size_t mark;  // the bytes of its mark at its start
  std::size_t flip;  // a byte whose change breaks its structure (a CRC, a field, the signature)
  std::function<d88test::Bytes(const d88test::Bytes& random)> make;
};

std::vector<Sample> Samples() {
  using B = d88test::Bytes;
  return {
      {"ZipDeflated", OtherFormat::Zip, 4, 8,
       [](const B& random) {
         // A local header, its data, the central directory's entry for it,
         // then the end record and a comment.
         const auto fields = [&](B& to) {
           AppendLe(to, 0x5A215A21, 4);  // time and date
           AppendLe(to, Crc32(random), 4);
           AppendLe(to, random.size(), 4);
           AppendLe(to, random.size() * 2, 4);
           AppendLe(to, 8, 2);  // the name's length
         };
         B zip = Of(std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10));
         fields(zip);
         AppendLe(zip, 0, 2);
         Append(zip, Of("game.d88"));
         Append(zip, random);
         const std::size_t directory = zip.size();
         Append(zip, Of(std::string("PK\x01\x02\x14\x03\x14\x00\x00\x00\x08\x00", 12)));
         fields(zip);
         zip.resize(zip.size() + 2 + 2 + 2 + 2 + 4, 0);  // extra, comment, disk, attributes
         AppendLe(zip, 0, 4);                            // the local header's offset
         Append(zip, Of("game.d88"));
         const std::size_t directoryEnd = zip.size();
         Append(zip, Of(std::string("PK\x05\x06\0\0\0\0\x01\0\x01\0", 12)));
         AppendLe(zip, directoryEnd - directory, 4);
         AppendLe(zip, directory, 4);
         Append(zip, Of(std::string("\x0B\0", 2)));
         Append(zip, Of("my comment."));  // a comment follows the end record
         return zip;
       }},
      {"ZipEmpty", OtherFormat::Zip, 4, 20,
       [](const B&) { return Of(std::string("PK\x05\x06", 4) + std::string(18, '\0')); }},
      {"Gzip", OtherFormat::Gzip, 2, 3,
       [](const B& random) {
         B gz = Of(std::string("\x1F\x8B\x08\x08\x00\x00\x00\x00\x00\x03", 10) + std::string("game.d88\0", 9));
         Append(gz, random);
         gz.resize(gz.size() + 8, 0x11);
         return gz;
       }},
      {"SevenZip", OtherFormat::SevenZip, 6, 8,
       [&](const B& random) {
         // Packed streams, then the next header, which ends the file: the
         // random bytes' last 30 here.
         const B next(random.end() - static_cast<std::ptrdiff_t>(std::min<std::size_t>(30, random.size())),
                      random.end());
         B start;
         AppendLe(start, random.size() - next.size(), 8);
         AppendLe(start, next.size(), 8);
         AppendLe(start, Crc32(next), 4);
         B seven = Of(std::string("7z\xBC\xAF\x27\x1C\x00\x04", 8));
         AppendLe(seven, Crc32(start), 4);
         Append(seven, start);
         Append(seven, random);
         return seven;
       }},
      // RAR 4: the marker, the archive's header, a file's header and its
      // data, the end block; each header's CRC the low half of a CRC-32.
      {"Rar4", OtherFormat::Rar, 6, 7,
       [](const B& random) {
         const auto block = [](B& to, std::uint8_t type, std::uint16_t flags, const B& fields) {
           B header = {type};
           AppendLe(header, flags, 2);
           AppendLe(header, 2 + header.size() + 2 + fields.size(), 2);
           Append(header, fields);
           AppendLe(to, Crc32(header) & 0xFFFF, 2);
           Append(to, header);
         };
         B rar = Of(std::string("Rar!\x1A\x07\x00", 7));
         block(rar, 0x73, 0, B(6, 0));
         B file;
         AppendLe(file, random.size(), 4);      // packed
         AppendLe(file, random.size() * 2, 4);  // unpacked
         file.push_back(2);                     // the system
         AppendLe(file, Crc32(random), 4);
         AppendLe(file, 0x5A215A21, 4);
         file.push_back(29);  // the version needed
         file.push_back(0x33);
         AppendLe(file, 8, 2);
         AppendLe(file, 0x20, 4);
         Append(file, Of("GAME.D88"));
         block(rar, 0x74, 0x8000, file);
         Append(rar, random);
         block(rar, 0x7B, 0x4000, {});
         return rar;
       }},
      // RAR 5: the marker, then each header's CRC-32, its size and itself.
      {"Rar5", OtherFormat::Rar, 6, 8,
       [](const B& random) {
         const auto block = [](B& to, const B& header) {
           B sized = {static_cast<std::uint8_t>(header.size())};
           Append(sized, header);
           AppendLe(to, Crc32(sized), 4);
           Append(to, sized);
         };
         B rar = Of(std::string("Rar!\x1A\x07\x01\x00", 8));
         block(rar, {0x01, 0x00, 0x00});  // main: its type, flags, archive flags
         // A file: type 2, a data area (flag 2) of the random bytes' size
         // (seven bits a byte), then its fields and name.
         B file = {0x02, 0x02};
         for (std::uint64_t size = random.size();; size >>= 7) {
           file.push_back(static_cast<std::uint8_t>((size & 0x7F) | (size > 0x7F ? 0x80 : 0)));
           if (size <= 0x7F) break;
         }
         Append(file, {0x00, 0x00, 0x00, 0x00, 0x08});
         Append(file, Of("GAME.D88"));
         block(rar, file);
         Append(rar, random);
         block(rar, {0x05, 0x00, 0x00});  // the end of the archive
         return rar;
       }},
      // xz: the stream header (a CRC-64 check), blocks, the index, the
      // footer (its CRC, the index's size in fours, the flags, "YZ"), and
      // stream padding.
      {"Xz", OtherFormat::Xz, 6, 8,
       [](const B& random) {
         B xz =
             Of(std::string("\xFD"
                            "7zXZ\x00\x00\x04\xE6\xD6\xB4\x46",
                            12));
         Append(xz, random);
         xz.resize(xz.size() + (4 - xz.size() % 4) % 4, 0);
         const B index = {0x00, 0x01, 0x10, 0x08, 0x00, 0x00, 0x00, 0x00};
         Append(xz, index);
         B footer;
         AppendLe(footer, index.size() / 4 - 1, 4);
         Append(footer, {0x00, 0x04});
         AppendLe(xz, Crc32(footer), 4);
         Append(xz, footer);
         Append(xz, Of("YZ"));
         xz.resize(xz.size() + 8, 0);
         return xz;
       }},
      // bzip2: its header, blocks, and the end mark's 48 bits with the
      // stream's CRC, not on a byte's bounds; five bits fill the last byte.
      {"Bzip2", OtherFormat::Bzip2, 3, 4,
       [](const B& random) {
         B bz = Of("BZh91AY&SY");
         Append(bz, random);
         std::vector<bool> bits;
         for (int k = 2; k >= 0; --k) bits.push_back(((random.empty() ? 0 : random.back()) >> k & 1) != 0);
         for (int k = 47; k >= 0; --k) bits.push_back((0x177245385090ull >> k & 1) != 0);
         for (int k = 31; k >= 0; --k) bits.push_back((0xDEADBEEFull >> k & 1) != 0);
         while (bits.size() % 8 != 0) bits.push_back(false);
         for (std::size_t at = 0; at < bits.size(); at += 8) {
           std::uint8_t byte = 0;
           for (std::size_t k = 0; k < 8; ++k) byte = static_cast<std::uint8_t>(byte << 1 | (bits[at + k] ? 1 : 0));
           bz.push_back(byte);
         }
         return bz;
       }},
      // CAB: its header (its size the file's, version 1.3), a folder, a
      // file's entry, a data block.
      {"Cab", OtherFormat::Cab, 4, 8,
       [](const B& random) {
         B cab = Of("MSCF");
         AppendLe(cab, 0, 4);
         const std::size_t header = 36, folder = 8, file = 16 + 9, block = 8;
         AppendLe(cab, header + folder + file + block + random.size(), 4);
         AppendLe(cab, 0, 4);
         AppendLe(cab, header + folder, 4);  // the files' entries
         AppendLe(cab, 0, 4);
         Append(cab, {3, 1});
         AppendLe(cab, 1, 2);  // folders
         AppendLe(cab, 1, 2);  // files
         AppendLe(cab, 0, 2);  // flags
         AppendLe(cab, 0x1234, 2);
         AppendLe(cab, 0, 2);
         AppendLe(cab, header + folder + file, 4);  // the folder's data
         AppendLe(cab, 1, 2);
         AppendLe(cab, 1, 2);  // MSZIP
         AppendLe(cab, random.size() * 2, 4);
         AppendLe(cab, 0, 4);
         AppendLe(cab, 0, 2);  // its folder
         AppendLe(cab, 0x5A21, 2);
         AppendLe(cab, 0x5A21, 2);
         AppendLe(cab, 0x20, 2);
         Append(cab, Of(std::string("GAME.D88\0", 9)));
         AppendLe(cab, 0, 4);
         AppendLe(cab, random.size(), 2);
         AppendLe(cab, random.size() * 2, 2);
         Append(cab, random);
         return cab;
       }},
      {"LzhLevel0", OtherFormat::Lzh, 5, 1,
       [](const B& random) {
         B header = Of("-lh5-");
         AppendLe(header, random.size(), 4);
         AppendLe(header, random.size() * 2, 4);
         AppendLe(header, 0x5A215A21, 4);
         header.push_back(0x20);  // attribute
         header.push_back(0);     // level
         header.push_back(8);
         Append(header, Of("GAME.D88"));
         AppendLe(header, 0xBEEF, 2);  // the file's CRC-16
         std::uint8_t sum = 0;
         for (const std::uint8_t byte : header) sum = static_cast<std::uint8_t>(sum + byte);
         B lzh = {static_cast<std::uint8_t>(header.size()), sum};
         Append(lzh, header);
         Append(lzh, random);
         lzh.push_back(0);  // the end of the archive
         return lzh;
       }},
      // LZH's level 2 (jlha's default) and level 3: a base header, then
      // extended headers (the common one with the header's CRC, the name),
      // each ending with the next one's size; the data; the terminating 0.
      {"LzhLevel2", OtherFormat::Lzh, 5, 27, [](const B& random) { return LzhOfLevel(2, random); }},
      {"LzhLevel3", OtherFormat::Lzh, 5, 33, [](const B& random) { return LzhOfLevel(3, random); }},
      {"CpcDsk", OtherFormat::CpcDsk, 8, 20,
       [](const B& random) {
         B dsk = Of("MV - CPCEMU Disk-File\r\nDisk-Info\r\n");
         Append(dsk, random);
         return dsk;
       }},
      {"ExtendedCpcDsk", OtherFormat::CpcDsk, 16, 25,
       [](const B& random) {
         B dsk = Of("EXTENDED CPC DSK File\r\nDisk-Info\r\n");
         Append(dsk, random);
         return dsk;
       }},
      {"Nfd", OtherFormat::Nfd, 11, 13,
       [](const B& random) {
         B nfd = Of(std::string("T98FDDIMAGE.R0\0\0", 16));
         Append(nfd, random);
         return nfd;
       }},
      {"Imd", OtherFormat::Imd, 4, 5,
       [](const B& random) {
         B imd = Of("IMD 1.18: 24/12/1998 10:11:12\r\nGame disk 1\r\n\x1A");
         Append(imd, random);
         return imd;
       }},
      {"TeleDisk", OtherFormat::TeleDisk, 3, 10,
       [](const B& random) {
         B td = {'T', 'D', 0x00, 0x3C, 0x15, 0x00, 0x02, 0x00, 0x00, 0x02};
         AppendLe(td, TeleDiskCrc(td), 2);
         Append(td, random);
         return td;
       }},
  };
}

// Every format whose structure holds is named, whatever a D88 reading of
// its random bytes finds; a D88 that carries a format's mark where its name
// stands, whole, cut short after its header or blank, stays a D88; a file
// shorter than a header and of no format is too short.
TEST(OtherFormats, NamedByTheirOwnStructure) {
  EXPECT_EQ(Crc32(Of("123456789")), 0xCBF43926u) << "the CRC-32's check value";
  std::mt19937 random(88);
  for (const Sample& sample : Samples()) {
    for (const std::size_t size : {std::size_t{40}, std::size_t{700}, std::size_t{5000}, std::size_t{300000}}) {
      for (int round = 0; round < 8; ++round) {
        d88test::Bytes bytes(size);
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
        const d88test::Bytes file = sample.make(bytes);
        d88::D88Image image;
        ASSERT_TRUE(image.Open(file)) << sample.name;
        bool damaged = true;
        EXPECT_EQ(d88::OtherFormatOf(image, file.size(), &damaged), sample.format)
            << sample.name << ", " << size << " bytes";
        EXPECT_FALSE(damaged) << sample.name << ", " << size << " bytes";
      }
    }
    // Its structure checked, and broken by one byte.
    d88test::Bytes file = sample.make(d88test::Bytes(5000, 0x5A));
    d88::D88Image whole;
    ASSERT_TRUE(whole.Open(file));
    EXPECT_TRUE(d88::StructureHolds(sample.format, whole, file.size())) << sample.name;
    file[sample.flip] ^= 0x40;
    d88::D88Image broken;
    ASSERT_TRUE(broken.Open(file));
    EXPECT_FALSE(d88::StructureHolds(sample.format, broken, file.size())) << sample.name << " broken";
    // Broken so, or cut short as a download is, of random bytes: that format,
    // damaged, whatever a D88 reading of it finds (it finds some disk nearly
    // always). The image formats hold no mark a D88 reading takes for a disk.
    d88test::Bytes noise(300000);
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random());
    d88test::Bytes whole300k = sample.make(noise);
    d88test::Bytes flipped = whole300k;
    flipped[sample.flip] ^= 0x40;
    for (const std::size_t cut : {std::size_t{0}, std::size_t{3006}, std::size_t{100000}}) {
      if (cut >= whole300k.size()) continue;  // a format that holds no data (an empty ZIP)
      d88test::Bytes damagedFile = cut == 0 ? flipped : d88test::Bytes(whole300k.begin(), whole300k.begin() + cut);
      d88::D88Image image;
      ASSERT_TRUE(image.Open(damagedFile)) << sample.name;
      bool damaged = false;
      const OtherFormat format = d88::OtherFormatOf(image, damagedFile.size(), &damaged);
      // A gzip and the disk-image forms are told by their headers alone: a
      // cut leaves what is checked whole. Every archive's end is checked.
      const bool headerAlone = sample.format == OtherFormat::Gzip || sample.format == OtherFormat::CpcDsk ||
                               sample.format == OtherFormat::Imd || sample.format == OtherFormat::TeleDisk ||
                               sample.format == OtherFormat::Nfd;
      if (cut != 0 && headerAlone && format == sample.format && !damaged) continue;
      EXPECT_EQ(format, sample.format) << sample.name << (cut == 0 ? " broken" : " cut at ") << cut;
      EXPECT_TRUE(damaged) << sample.name << " cut at " << cut;
    }
    // The mark as a D88's name: whole, truncated after its header, blank.
    const d88test::Bytes made = sample.make(d88test::Bytes(64, 0x55));
    const std::string mark =
        std::string(made.begin(), made.begin() + static_cast<std::ptrdiff_t>(sample.mark)) + "GAME";
    d88test::Disk named = d88test::CompleteDisk('1', 1);
    named.name = mark;
    d88test::Bytes truncated = d88test::BuildDisk(named);
    truncated.resize(700);
    d88test::Disk blank{.name = mark};
    for (const d88test::Bytes& d88 : {d88test::BuildDisk(named), truncated, d88test::BuildDisk(blank)}) {
      d88::D88Image image;
      ASSERT_TRUE(image.Open(d88));
      EXPECT_EQ(d88::OtherFormatOf(image, d88.size()), OtherFormat::None) << sample.name << " as a D88's name";
    }
  }
  for (const d88test::Bytes& little : {d88test::Bytes{}, d88test::Bytes(100, 0), Of("PK"), Of(std::string(687, 'x'))}) {
    d88::D88Image image;
    ASSERT_TRUE(image.Open(little));
    EXPECT_EQ(d88::OtherFormatOf(image, little.size()), OtherFormat::TooShort) << little.size();
  }
}

// A structure broken where only its whole walk sees it: named as the
// format, damaged. Each row is a whole archive changed in one place.
TEST(OtherFormats, EveryHeaderOfTheChainIsChecked) {
  const d88test::Bytes data(5000, 0x5A);
  const auto sample = [&](const std::string& name) {
    for (const Sample& each : Samples()) {
      if (each.name == name) return each.make(data);
    }
    return d88test::Bytes{};
  };
  const d88test::Bytes zip = d88test::StoredZip("game.d88", data);
  const std::size_t directory = 30 + 8 + data.size(), record = directory + 46 + 8;
  const auto changed = [](d88test::Bytes bytes, std::size_t at, std::uint32_t value, int width) {
    for (int k = 0; k < width; ++k) bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
    return bytes;
  };
  // xz: the footer's index size one four more, its CRC made again: it
  // points into the data, not at an index.
  d88test::Bytes xz = sample("Xz");
  const std::size_t footer = xz.size() - 8 - 12;
  xz = changed(xz, footer + 4, 2, 4);
  xz = changed(xz, footer, Crc32(d88test::Bytes(xz.begin() + footer + 4, xz.begin() + footer + 10)), 4);
  d88test::Bytes lzh2 = sample("LzhLevel2");
  lzh2[20 + 5] ^= 1;  // a byte the header's CRC covers and no size gives
  d88test::Bytes seven = sample("SevenZip");
  seven.back() ^= 1;  // the next header, whose CRC the start header keeps
  d88test::Bytes bzip = sample("Bzip2");
  bzip.resize(bzip.size() - 11);  // its end mark gone: cut on a block's bounds
  d88test::Bytes rar5 = sample("Rar5");
  rar5.resize(rar5.size() - 8);  // its end block gone
  struct Case {
    const char* what;
    d88test::Bytes bytes;
    OtherFormat format;
  };
  for (const Case& c : {
           Case{"a ZIP whole", zip, OtherFormat::None},
           Case{"a ZIP whose member's local header is not where the directory says", changed(zip, directory + 42, 1, 4),
                OtherFormat::Zip},
           Case{"a ZIP whose member runs into the directory", changed(zip, directory + 20, 5001, 4), OtherFormat::Zip},
           Case{"a ZIP whose end record gives the directory's size wrong", changed(zip, record + 12, 53, 4),
                OtherFormat::Zip},
           Case{"a ZIP whose end record counts two members", changed(changed(zip, record + 8, 2, 2), record + 10, 2, 2),
                OtherFormat::Zip},
           Case{"an xz whose footer points at no index", xz, OtherFormat::Xz},
           Case{"an LZH of level 2 whose header's CRC does not hold", lzh2, OtherFormat::Lzh},
           Case{"a 7z whose next header's CRC does not hold", seven, OtherFormat::SevenZip},
           Case{"a bzip2 without its end mark", bzip, OtherFormat::Bzip2},
           Case{"a RAR 5 without its end block", rar5, OtherFormat::Rar},
       }) {
    d88::D88Image image;
    ASSERT_TRUE(image.Open(c.bytes)) << c.what;
    bool damaged = false;
    const OtherFormat format = d88::OtherFormatOf(image, c.bytes.size(), &damaged);
    if (c.format == OtherFormat::None) {
      EXPECT_EQ(format, OtherFormat::Zip) << c.what;
      EXPECT_FALSE(damaged) << c.what;
      continue;
    }
    EXPECT_EQ(format, c.format) << c.what;
    EXPECT_TRUE(damaged) << c.what;
  }
}

}  // namespace
