// Files that are no D88 images: the marks at their start, and the rule that
// names one only where the reader finds no D88 either.
#include "d88/other_formats.h"

#include <gtest/gtest.h>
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

}  // namespace
