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

// The CRC-32 of ZIP, 7z, RAR and xz, from its definition (reflected,
// polynomial 0xEDB88320), and TeleDisk's CRC-16 (polynomial 0xA097).
std::uint32_t Crc32(const d88test::Bytes& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const std::uint8_t byte : bytes) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool low = ((crc ^ (byte >> bit)) & 1) != 0;
      crc = (crc >> 1) ^ (low ? 0xEDB88320u : 0u);
    }
  }
  return ~crc;
}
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

void Append(d88test::Bytes& to, const d88test::Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }
void AppendLe(d88test::Bytes& to, std::uint64_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) to.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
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
         B zip = Of(std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10));
         AppendLe(zip, 0x5A215A21, 4);  // time and date
         AppendLe(zip, Crc32(random), 4);
         AppendLe(zip, random.size(), 4);
         AppendLe(zip, random.size() * 2, 4);
         AppendLe(zip, 8, 2);
         AppendLe(zip, 0, 2);
         Append(zip, Of("game.d88"));
         Append(zip, random);
         const std::size_t directory = zip.size();
         Append(zip, Of(std::string("PK\x01\x02", 4)));
         zip.resize(zip.size() + 42 + 8, 0);
         Append(zip, Of(std::string("PK\x05\x06\0\0\0\0\x01\0\x01\0", 12)));
         AppendLe(zip, zip.size() - directory - 12, 4);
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
         B start;
         AppendLe(start, random.size() - 100, 8);
         AppendLe(start, 90, 8);
         AppendLe(start, 0x12345678, 4);
         B seven = Of(std::string("7z\xBC\xAF\x27\x1C\x00\x04", 8));
         AppendLe(seven, Crc32(start), 4);
         Append(seven, start);
         Append(seven, random);
         return seven;
       }},
      // The main header of RAR 4 archives as they begin, CRC and all.
      {"Rar4", OtherFormat::Rar, 6, 7,
       [](const B& random) {
         B rar = Of(std::string("Rar!\x1A\x07\x00\xCF\x90\x73\x00\x00\x0D\x00\x00\x00\x00\x00\x00\x00", 20));
         Append(rar, random);
         return rar;
       }},
      {"Rar5", OtherFormat::Rar, 6, 8,
       [](const B& random) {
         const B header = {0x03, 0x01, 0x00, 0x00};  // its size, the type (main), flags, archive flags
         B rar = Of(std::string("Rar!\x1A\x07\x01\x00", 8));
         AppendLe(rar, Crc32(header), 4);
         Append(rar, header);
         Append(rar, random);
         return rar;
       }},
      // The stream header of xz files with a CRC-64 check, as they begin.
      {"Xz", OtherFormat::Xz, 6, 8,
       [](const B& random) {
         B xz =
             Of(std::string("\xFD"
                            "7zXZ\x00\x00\x04\xE6\xD6\xB4\x46",
                            12));
         Append(xz, random);
         return xz;
       }},
      {"Bzip2", OtherFormat::Bzip2, 3, 4,
       [](const B& random) {
         B bz = Of("BZh91AY&SY");
         Append(bz, random);
         return bz;
       }},
      {"Cab", OtherFormat::Cab, 4, 8,
       [](const B& random) {
         B cab = Of("MSCF");
         AppendLe(cab, 0, 4);
         AppendLe(cab, 4 + 4 + 4 + random.size(), 4);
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
         return lzh;
       }},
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
        EXPECT_EQ(d88::OtherFormatOf(image, file.size()), sample.format) << sample.name << ", " << size << " bytes";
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
      if (format == sample.format && !damaged) continue;  // a cut that leaves its structure whole (a gzip, say)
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

}  // namespace
