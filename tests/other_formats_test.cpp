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

#include "tests/support/archive_samples.h"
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
using Sample = d88test::ArchiveSample;
std::vector<Sample> Samples() { return d88test::ArchiveSamples(); }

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
  // Two members of zeros: the directory points the second into the
  // first's data, where its sizes would fit but no local header stands.
  const d88test::Bytes zeros(5000, 0);
  const d88test::Bytes two = d88test::StoredZip({{"a.d88", zeros, {}}, {"b.d88", zeros, {}}});
  const std::size_t twoDirectory = 2 * (30 + 5 + zeros.size());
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
           Case{"a ZIP of two members whole", two, OtherFormat::None},
           Case{"a ZIP whose member's local header is not where the directory says", changed(zip, directory + 42, 1, 4),
                OtherFormat::Zip},
           Case{"a ZIP whose member runs into the directory", changed(zip, directory + 20, 5001, 4), OtherFormat::Zip},
           Case{"a ZIP whose end record gives the directory's size wrong", changed(zip, record + 12, 53, 4),
                OtherFormat::Zip},
           Case{"a ZIP whose end record counts two members", changed(changed(zip, record + 8, 2, 2), record + 10, 2, 2),
                OtherFormat::Zip},
           Case{"a ZIP of two members whose second is not where the directory says",
                changed(two, twoDirectory + 46 + 5 + 42, 100, 4), OtherFormat::Zip},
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
