// d88info as a user runs it, on generated images, with its report pinned.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#include "d88/other_formats.h"
#include "info/report_model.h"
#include "info/report_printer.h"
#include "platform/text_encoding.h"
#include "tests/support/d88_writer.h"
#include "tests/support/json_reader.h"
#include "tests/support/report_rules.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

namespace {

using d88test::Bytes;
using d88test::Disk;
using d88test::Record;

// Runs the built d88info as a child process on files made in a scratch directory, and checks its
// exit status, standard output and standard error. A test builds Disk values, bends a field or a
// byte, writes the result under `dir` and calls Run; RunOn joins the writing and the call.
// LinesStartingWith and Count then pick out the lines a test is about, so one test pins a whole
// report and others pin one kind of line. GoogleTest makes a new fixture object for each test, so
// tests share no state through `dir`.
class D88infoTest : public ::testing::Test {
 protected:
  // The program's path goes in as argv[0] and `args` follow unchanged. No process options are
  // passed; a test that needs a locale, a working directory or a special standard output calls
  // RunProcess itself.
  d88test::ProcessResult Run(const std::vector<std::string>& args) {
    std::vector<std::string> argv{D88INFO_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return d88test::RunProcess(argv);
  }
  // The disks are laid end to end in one file, in the order given, so a disk's offset is the sum
  // of the sizes before it. A second call in the same test writes to the same image.d88.
  d88test::ProcessResult RunOn(const std::vector<Disk>& disks) {
    d88test::WriteFile(dir / "image.d88", d88test::BuildImage(disks));
    return Run({(dir / "image.d88").string()});
  }

  d88test::TempDir dir;
};

using d88test::Count;

// The report's lines that start with `prefix`, in order.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // When no newline is left, `end` is npos and the count passed to substr is larger than the
    // rest of the text, which substr clips to the end. A last line without a newline is therefore
    // still looked at.
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    // Searching backwards from position 0 can match only at position 0, so this is a test for
    // "starts with" that doesn't scan the line.
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    // Without this break, npos + 1 would wrap to 0 and the loop would start over from the top for
    // ever.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST_F(D88infoTest, ExplainsEveryDiskAndEveryCut) {
  Disk diskA = d88test::BootOnlyDisk('2');  // track 26 and 28 absent
  diskA.name = "DISK A";
  diskA.mediaType = 0x10;
  // Track numbers are twice the cylinder plus the head, so track 27 is 13/1. Its 18 sectors hold
  // MUS105 to MUS110 whole, 17 sectors in all, and the first sector of MUS111. The rest of MUS111
  // is on the absent track 28, hence its "256 of 512 bytes read".
  diskA.tracks[27] = d88test::StandardTrack(2, 27);

  // The name holds a byte with no valid Shift-JIS partner after it and two double quotes. Both
  // kinds must come out as \x escapes, the quotes because the report prints the name between
  // quotes. Media type 0xFF has no name and is shown as the bare number.
  Disk foreign{.name = "Caf\xE9 \"x\"", .mediaType = 0xFF};
  // R 1 and R 2 follow on with the same size code and are folded into "0/0/1-2/1". R 5 has size
  // code 0, 128 bytes, so it is listed apart.
  foreign.tracks[0] = {Record{.r = 1, .data = Bytes(256)}, Record{.r = 2, .data = Bytes(256)},
                       Record{.r = 5, .n = 0, .data = Bytes(128)}};

  Disk shortBoot = d88test::BootOnlyDisk('1');
  // The record still claims 256 bytes by its size code while it stores 100. The boot sector is
  // thus found but short, a different reason from the missing track 0 of `noBoot`.
  shortBoot.tracks[0][0].data.resize(100);
  Disk noBoot{.name = "NO BOOT"};
  // Track 5 is cylinder 2, head 1, matching the record's own C and H. The map must then grow to
  // three columns, with the one sound cell in the H1 row.
  noBoot.tracks[5] = {Record{.c = 2, .h = 1, .r = 9, .data = Bytes(256)}};
  const Disk unknown = d88test::BootOnlyDisk('6');

  // The order fixes the offsets in the expected text. The first disk is a header of 688 bytes plus
  // 19 records of 16 + 256 bytes, 5856 in all, so the second starts there; the others follow at
  // 7232, 8036 and 8996, and the file ends at 9956.
  const auto result = RunOn({diskA, foreign, shortBoot, noBoot, unknown});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  // The whole text is compared, so a change to a label, a column or a blank line has to be made
  // here too. In the map a column is a cylinder and a row a head. The carets stand under the cells
  // that the cuts need: 13 and 14 in row H0 for tracks 26 and 28, and 13 in row H1 for track 27.
  EXPECT_EQ(
      result.out,
      "5 disks in a file of 9956 bytes\n"
      "  files       6 whole: MUS105-MUS110\n"
      "  files       not written, their sectors not all in the image: MUS100-MUS104, MUS111-MUS113\n"
      "  files       another dump of these disks may mend them, with d88mend\n"
      "\n"
      "disk 0: offset 0, size 5856 bytes, all in the file\n"
      "  name        \"DISK A\"\n"
      "  media type  0x10 (2DD)\n"
      "  protect     0x00 (not protected)\n"
      "  d88cut      Disk A\n"
      "  cut         MUS100    768 bytes: not at all, at 13/0/1/1 of track 26: the track is not read (no entry)\n"
      "  cut         MUS101    768 bytes: not at all, at 13/0/4/1 of track 26: the track is not read (no entry)\n"
      "  cut         MUS102   1792 bytes: not at all, at 13/0/7/1 of track 26: the track is not read (no entry)\n"
      "  cut         MUS103    768 bytes: not at all, at 13/0/14/1 of track 26: the track is not read (no entry)\n"
      "  cut         MUS104    512 bytes: not at all, at 13/0/17/1 of track 26: the track is not read (no entry)\n"
      "  cut         MUS105    512 bytes: full\n"
      "  cut         MUS106    512 bytes: full\n"
      "  cut         MUS107    512 bytes: full\n"
      "  cut         MUS108    768 bytes: full\n"
      "  cut         MUS109   1280 bytes: full\n"
      "  cut         MUS110    768 bytes: full\n"
      "  cut         MUS111    512 bytes: not written: 256 of 512 bytes read, at 14/0/1/1 of track 28: "
      "the track is not read (no entry)\n"
      "  cut         MUS112    512 bytes: not at all, at 14/0/2/1 of track 28: the track is not read (no entry)\n"
      "  cut         MUS113    768 bytes: not at all, at 14/0/4/1 of track 28: the track is not read (no entry)\n"
      "  map         . sound  x marked  d deleted  s short  - unread  ! odd  ^ cut\n"
      "                 0         1\n"
      "                 012345678901234\n"
      "              H0 .--------------\n"
      "                              ^^\n"
      "              H1 -------------.-\n"
      "                              ^\n"
      "  track 0     1 record: 0/0/1/1\n"
      "  track 27    18 records: 13/1/1-18/1\n"
      "\n"
      "disk 1: offset 5856, size 1376 bytes, all in the file\n"
      "  name        \"Caf\\xE9 \\x22x\\x22\"\n"
      "  media type  0xFF\n"
      "  protect     0x00 (not protected)\n"
      "  d88cut      not of the set: signature differs\n"
      "  map         . sound  x marked  d deleted  s short  - unread  ! odd  ^ cut\n"
      "                 0\n"
      "                 0\n"
      "              H0 .\n"
      "  track 0     3 records: 0/0/1-2/1 0/0/5/0\n"
      "\n"
      "disk 2: offset 7232, size 804 bytes, all in the file\n"
      "  name        \"BOOT 1\"\n"
      "  media type  0x00 (2D)\n"
      "  protect     0x00 (not protected)\n"
      "  d88cut      not of the set: boot sector short (100 of 256 bytes)\n"
      "  map         . sound  x marked  d deleted  s short  - unread  ! odd  ^ cut\n"
      "                 0\n"
      "                 0\n"
      "              H0 !\n"
      "  track 0     1 record: 0/0/1/1\n"
      "              0/0/1/1 at offset 7920: short: 100 of 256 bytes\n"
      "\n"
      "disk 3: offset 8036, size 960 bytes, all in the file\n"
      "  name        \"NO BOOT\"\n"
      "  media type  0x00 (2D)\n"
      "  protect     0x00 (not protected)\n"
      "  d88cut      not of the set: no boot sector: track 0 is not read (no entry)\n"
      "  map         . sound  x marked  d deleted  s short  - unread  ! odd  ^ cut\n"
      "                 0\n"
      "                 012\n"
      "              H0 ---\n"
      "              H1 --.\n"
      "  track 5     1 record: 2/1/9/1\n"
      "\n"
      "disk 4: offset 8996, size 960 bytes, all in the file\n"
      "  name        \"BOOT 6\"\n"
      "  media type  0x00 (2D)\n"
      "  protect     0x00 (not protected)\n"
      "  d88cut      not of the set: unknown disk-kind byte 0x36\n"
      "  map         . sound  x marked  d deleted  s short  - unread  ! odd  ^ cut\n"
      "                 0\n"
      "                 0\n"
      "              H0 .\n"
      "  track 0     1 record: 0/0/1/1\n"
      "\n"
      "the directory ends after disk 4: the file ends there\n");
}

TEST_F(D88infoTest, CompleteSetIsRecognisedWithEveryRunReadable) {
  const auto result =
      RunOn({d88test::CompleteDisk('1', 1), d88test::CompleteDisk('2', 2), d88test::CompleteDisk('3', 3),
             d88test::CompleteDisk('4', 4), d88test::CompleteDisk('5', 5), d88test::CompleteDisk('U', 6)});
  EXPECT_EQ(result.status, 0);
  for (const char* kind : {"Program Disk", "Disk A", "Disk B", "Disk C", "Disk D", "Data Disk"}) {
    // The label's padding and the newline are part of the search, so "Disk A" can't be matched by
    // a disk name or by a longer kind.
    EXPECT_EQ(Count(result.out, std::string("  d88cut      ") + kind + "\n"), 1u) << kind;
  }
  EXPECT_EQ(Count(result.out, " bytes: full\n"), 26u);
  // As many full cuts as cut lines means that no file is reported in another state. The count of
  // 26 alone would not show that. The map's legend also ends in "cut", but without the two spaces
  // after it, so it isn't counted.
  EXPECT_EQ(Count(result.out, " bytes: full\n"), Count(result.out, "  cut  "));
  // Each complete disk has 80 tracks of 18 records, so 480 track lines must give that count.
  EXPECT_EQ(Count(result.out, "18 records: "), 6u * 80u);
}

TEST_F(D88infoTest, MediaTypesAreNamed) {
  std::vector<Disk> disks;
  // The first five values have names. 0x50 has none, and its line must stop after the number
  // rather than borrow a neighbour's name.
  for (const int type : {0x00, 0x10, 0x20, 0x30, 0x40, 0x50}) {
    disks.push_back(d88test::BootOnlyDisk('3'));
    disks.back().mediaType = static_cast<std::uint8_t>(type);
  }
  const auto result = RunOn(disks);
  EXPECT_EQ(LinesStartingWith(result.out, "  media type"),
            (std::vector<std::string>{"  media type  0x00 (2D)", "  media type  0x10 (2DD)", "  media type  0x20 (2HD)",
                                      "  media type  0x30 (1D)", "  media type  0x40 (1DD)", "  media type  0x50"}));
}

// Under a UTF-8 locale the report is UTF-8 throughout: a disk name stored in
// Shift-JIS is converted, and bytes that are no Shift-JIS stay escapes. Under
// C the names are their bytes, as ever.
TEST_F(D88infoTest, UnderAUtf8LocaleTheReportIsUtf8) {
  Disk disk = d88test::BootOnlyDisk('3');
  disk.name = "\x83Q\x81[\x83\x80\xB6\xE9";  // ゲーム, a half-width カ, a lone lead byte
  d88test::WriteFile(dir / "image.d88", d88test::BuildDisk(disk));
  d88test::ProcessOptions utf8;
  // D88_LANG keeps the words English while the locale asks for UTF-8, so the "  name" label can
  // still be searched for and the encoding is what varies.
  utf8.environment = {{"D88_LANG", "en"}, {"LC_ALL", "ja_JP.UTF-8"}};
  const auto converted = d88test::RunProcess({D88INFO_PATH, (dir / "image.d88").string()}, utf8);
  // The first bytes are the raw Shift-JIS ones. The last is not a byte but the four characters
  // \xE9, because a lead byte with nothing after it is no character in either form of the report.
  const std::vector<std::string> asBytes{"  name        \"\x83Q\x81[\x83\x80\xB6\\xE9\""};
  EXPECT_EQ(converted.status, 0);
#ifdef _WIN32  // there the report is CP932 whatever the locale
  EXPECT_EQ(LinesStartingWith(converted.out, "  name"), asBytes);
#else
  EXPECT_EQ(LinesStartingWith(converted.out, "  name"),
            std::vector<std::string>{"  name        \"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\xEF\xBD\xB6\\xE9\""});
  EXPECT_TRUE(d88os::IsUtf8(converted.out));
#endif
  EXPECT_EQ(LinesStartingWith(Run({(dir / "image.d88").string()}).out, "  name"), asBytes);

  // Under the C locale the Japanese words go out as the catalogue holds
  // them, UTF-8, and the name with them.
  d88test::ProcessOptions japanese;
  // The reverse of the pair above: Japanese words under a locale that doesn't ask for UTF-8. The
  // name has to follow the words here, since raw Shift-JIS beside them would make a report in two
  // encodings.
  japanese.environment = {{"D88_LANG", "ja"}, {"LC_ALL", "C"}};
  const auto inJapanese = d88test::RunProcess({D88INFO_PATH, (dir / "image.d88").string()}, japanese);
  EXPECT_EQ(inJapanese.status, 0);
#ifndef _WIN32
  EXPECT_EQ(LinesStartingWith(inJapanese.out, "  名前"),
            std::vector<std::string>{"  名前        \"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\xEF\xBD\xB6\\xE9\""});
  EXPECT_TRUE(d88os::IsUtf8(inJapanese.out));
#endif
}

// A file that is no D88 image gets one line: what it is, and what to do.
TEST_F(D88infoTest, AFileThatIsNoD88IsNamed) {
  // The length 6 is given because the mark ends in a zero byte, at which a plain C string would
  // stop. With the name and the filler the file has 2014 bytes, more than a disk header, so its
  // size is not what rules it out.
  const std::string zip = std::string("PK\x03\x04\x14\x00", 6) + "game.d88" + std::string(2000, 'z');
  d88test::WriteFile(dir / "game.zip", Bytes(zip.begin(), zip.end()));
  const std::string path = (dir / "game.zip").string();
  const auto archive = Run({path});
  // Its mark, and no ZIP's structure after it (no end record): a download cut short.
  EXPECT_EQ(
      archive.out,
      path + " is not a D88 image: it looks like a ZIP archive, damaged or cut short; get it again, then unpack it\n");
  EXPECT_EQ(archive.err, "");
  EXPECT_EQ(archive.status, 0);
  // Plain text has no mark of a known format, so the message falls back to what the D88 reading
  // itself says of the first header.
  d88test::WriteFile(dir / "notes.txt", Bytes(3000, 'a'));
  EXPECT_EQ(Run({(dir / "notes.txt").string()}).out,
            (dir / "notes.txt").string() + " is not a D88 image: its first header reads as no disk\n");
  // A ZIP that stores an image as it is, where a D88 reading finds a track
  // too (its extra field a table entry): both are said, the format first.
  const Bytes stored = d88test::BuildDisk(d88test::CompleteDisk('1', 1));
  Bytes entry(4);  // the local header's extra field, where track 0's entry stands
  // A ZIP local header is 30 bytes and the name "xy" takes 2, so the extra field begins at 32,
  // where a D88 header has its track table. The stored image begins at 30 + 2 + 4 = 36 and its
  // first record 688 bytes later. The entry is therefore 724, and a D88 reading of the ZIP lands
  // on a real boot sector.
  d88test::SetLe32(entry, 0, static_cast<std::uint32_t>(30 + 2 + entry.size() + d88::DiskHeaderSize));
  const Bytes both = d88test::StoredZip("xy", stored, entry);
  d88test::WriteFile(dir / "stored.zip", both);
  const auto read = Run({(dir / "stored.zip").string()});
  // Only the start of the output is compared, because a report of the disk follows it here. The
  // check after it looks for that report.
  EXPECT_EQ(read.out.rfind((dir / "stored.zip").string() +
                               " is not a D88 image but a ZIP archive: unpack it and give the .d88 file inside\n",
                           0),
            0u)
      << read.out.substr(0, 400);
  EXPECT_NE(read.out.find("\ndisk 0: offset 0"), std::string::npos) << read.out.substr(0, 400);
  // The same ZIP of bytes that are no image (compressed data), in which the
  // D88 reading still finds a track but d88cut recognises no disk: the
  // format's line alone, not a report of garbage after it.
  Bytes packed = both;
  std::uint32_t seed = 12345;
  // Only the stored image's bytes, from 36 on, are replaced. The ZIP's own header and the planted
  // entry before them stay, so the file is still known as a ZIP and track 0 still points into the
  // data.
  for (std::size_t at = 36; at < 36 + stored.size(); ++at) {
    // A fixed seed and unsigned arithmetic that wraps at 2^32 give the same bytes in each run. The
    // top byte is taken because the low bits of such a generator repeat after a short cycle.
    seed = seed * 1103515245u + 12345u;
    packed[at] = static_cast<std::uint8_t>(seed >> 24);
  }
  d88::D88Image reading;
  // These two assertions guard the case itself: if the scrambled bytes no longer gave the reader a
  // track, the check on the output would pass without testing anything.
  ASSERT_TRUE(reading.Open(packed));
  ASSERT_TRUE(d88::ReaderFindsATrack(reading, packed.size())) << "the case that used to get a report";
  d88test::WriteFile(dir / "packed.zip", packed);
  EXPECT_EQ(Run({(dir / "packed.zip").string()}).out,
            (dir / "packed.zip").string() +
                " is not a D88 image but a ZIP archive: unpack it and give the .d88 file inside\n");
  d88test::WriteFile(dir / "empty.d88", Bytes{});
  EXPECT_EQ(Run({(dir / "empty.d88").string()}).out,
            (dir / "empty.d88").string() + " is too short to be a D88 image (0 bytes)\n");
  // As data: what the file is, and no disk where a D88 reading finds none.
  for (const auto& [file, format, disks] : {std::tuple{"empty.d88", "too_short", 0u}, {"stored.zip", "zip", 1u}}) {
    const auto data = Run({"--json", (dir / file).string()});
    EXPECT_EQ(data.status, 0);
    const std::optional<d88test::JsonValue> document = d88test::ReadJson(data.out);
    ASSERT_TRUE(document.has_value()) << data.out;
    EXPECT_EQ(document->Member("image")->Member("format")->text, format);
    EXPECT_EQ(document->Member("disks")->items.size(), disks) << file;
  }
}

TEST_F(D88infoTest, UsageAndOpenFailures) {
  // The text printed here is kept and compared with the standard error of the wrong calls below.
  // Asked for, the usage goes to standard output with status 0; after a mistake the same text goes
  // to standard error with status 1.
  const auto help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: d88info IMAGE\n", 0), 0u);
  EXPECT_EQ(help.err, "");

  const auto none = Run({});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, help.out);

  const auto missing = Run({(dir / "missing.d88").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "d88info: cannot open " + (dir / "missing.d88").string() + ": No such file or directory\n");

#ifndef _WIN32
  // A path through a file: the reason in the catalogue's words.
  d88test::WriteFile(dir / "plain", d88test::Bytes{1});
  const auto through = Run({(dir / "plain" / "x.d88").string()});
  EXPECT_EQ(through.status, 1);
  EXPECT_EQ(through.err, "d88info: cannot open " + (dir / "plain" / "x.d88").string() + ": Not a directory\n");
#endif

  // A directory exists and yet can't be read as an image, so it needs its own reason and must not
  // pass for an empty file.
  const auto folder = Run({d88test::Utf8(dir.path())});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, "d88info: cannot open " + d88test::Utf8(dir.path()) + ": Is a directory\n");

  const auto version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("d88info ") + D88CUT_VERSION + "\n");
  EXPECT_EQ(version.err, "");

  // An option no one knows is named before the usage; "--" ends the
  // options, so a file may be named like one.
  const auto unknown = Run({"-x"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err, "d88info: unknown option -x\n" + help.out);
  const auto endOnly = Run({"--"});
  EXPECT_EQ(endOnly.status, 1);
  EXPECT_EQ(endOnly.err, help.out) << "the end of the options, and no image";
  d88test::WriteFile(dir / "-x", d88test::BuildDisk(d88test::BootOnlyDisk('3')));
  d88test::ProcessOptions there;
  // Running inside the directory lets the argument be the bare "-x". A full path would not begin
  // with a dash, and the test would show nothing about "--".
  there.workingDirectory = dir.path();
  const auto named = d88test::RunProcess({D88INFO_PATH, "--", "-x"}, there);
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.out.rfind("1 disk in a file of ", 0), 0u) << named.out;

  // The forms of the report come first, one of them, then the image.
  const auto asData = d88test::RunProcess({D88INFO_PATH, "--json", "--", "-x"}, there);
  EXPECT_EQ(asData.status, 0) << asData.err;
  EXPECT_EQ(asData.out.rfind("{\"schema\":1,", 0), 0u) << asData.out.substr(0, 100);
  const auto asPage = d88test::RunProcess({D88INFO_PATH, "--html", "-x"}, there);
  EXPECT_EQ(asPage.status, 1) << "-x is an option there";
  EXPECT_EQ(asPage.err, "d88info: unknown option -x\n" + help.out);
  // A form with no image, a form with "--" and still no image, and two images. None of them has an
  // unknown option to name, so the usage stands alone.
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"--json"}, {"--html", "--"}, {"--json", "a.d88", "b.d88"}}) {
    const auto refused = Run(wrong);
    EXPECT_EQ(refused.status, 1) << wrong[0];
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, help.out);
  }
  // Once one form has been taken, a second is no longer accepted as a form and is named like any
  // unknown option, even though the image exists.
  const auto both = Run({"--json", "--html", (dir / "-x").string()});
  EXPECT_EQ(both.err, "d88info: unknown option --html\n" + help.out);
  // Standard output stays empty on failure in this form too, so a program reading the data never
  // gets the beginning of a document.
  const auto missingData = Run({"--json", (dir / "missing.d88").string()});
  EXPECT_EQ(missingData.status, 1);
  EXPECT_EQ(missingData.out, "");
  EXPECT_EQ(missingData.err,
            "d88info: cannot open " + (dir / "missing.d88").string() + ": No such file or directory\n");
}

// Paging a report is its normal use: a reader that stops early (head, a
// pager left) ends it quietly. Any other failed write is an error.
TEST_F(D88infoTest, ClosedPipeEndsTheReportQuietlyAndAFullDiskFailsIt) {
  d88test::WriteFile(dir / "image.d88", d88test::BuildDisk(d88test::CompleteDisk('2', 2)));
  const auto closed = d88test::RunProcess({D88INFO_PATH, (dir / "image.d88").string()}, {.stdoutClosedPipe = true});
  EXPECT_EQ(closed.err, "");
  EXPECT_EQ(closed.status, 0);
#ifndef _WIN32
  for (const char* form : {"--json", "--html"}) {
    const auto data =
        d88test::RunProcess({D88INFO_PATH, form, (dir / "image.d88").string()}, {.stdoutClosedPipe = true});
    EXPECT_EQ(data.err, "") << form;
    EXPECT_EQ(data.status, 0) << form;
  }
  // The empty string stands for the plain report. It is erased from argv below, or d88info would
  // be handed an empty argument as well as the image.
  for (const char* form : {"", "--json", "--html"}) {
    std::vector<std::string> argv = {D88INFO_PATH, form, (dir / "image.d88").string()};
    if (*form == '\0') argv.erase(argv.begin() + 1);
    // /dev/full is the Linux device on which writes fail with "no space left". Unlike the closed
    // pipe, this means that the report is lost, so it must be named and must change the status.
    const auto full = d88test::RunProcess(argv, {.stdoutPath = "/dev/full"});
    EXPECT_EQ(full.err, "d88info: cannot write standard output: No space left on device\n") << form;
    EXPECT_EQ(full.status, 1) << form;
  }
#endif
}

}  // namespace

namespace {

TEST_F(D88infoTest, SaysWhyEveryCutAndTrackIsNotRead) {
  Disk diskC = d88test::BootOnlyDisk('4');
  diskC.name = "DISK C";
  diskC.tracks[25] = d88test::StandardTrack(4, 25);
  // A record with a sector count of 0 is put before 18 good ones. The cuts on this track must fail
  // because of it, while the track line still lists all 19 records. The offset in the expected
  // text, 1920, counts from the start of the file: 960 for the first disk, then 688 + 272 for this
  // disk's header and boot record.
  diskC.tracks[25].insert(diskC.tracks[25].begin(), Record{.c = 12, .h = 1, .r = 99, .sectorCount = 0});
  diskC.tracks[73] = d88test::StandardTrack(4, 73);
  diskC.tracks[73][3].data.resize(100);  // R 4
  // Track 74 is stored last and its one record claims five: the walk runs
  // off the end of the file.
  diskC.tracks[74] = {Record{.c = 37, .h = 0, .r = 2, .data = Bytes(256), .sectorCount = 5}};
  diskC.trackOffsetEntries[26] = 100000;       // beyond the disk size
  diskC.trackOffsetEntries[27] = 0x80000000u;  // top bit set

  Disk unreadBoot = d88test::BootOnlyDisk('1');
  // The disk is 960 bytes long, so an entry of 5000 points outside it. The report must give that
  // as the reason rather than call the boot sector absent.
  unreadBoot.trackOffsetEntries[0] = 5000;

  // The disk under test goes last so that track 74's record ends the file. The disk before it is
  // 960 bytes, the base used for the track table below.
  Bytes bytes = d88test::BuildImage(std::vector{unreadBoot, diskC});
  // Track 100 starts where track 73 does.
  const std::size_t diskCTable = 960 + 32;
  // Copies track 73's table entry into track 100's. Two bytes are enough: the entry is 688 + 272
  // for the header and track 0, plus 4912 for track 25 with its extra record, 5872 in all. If
  // tracks were added until it reached 65536, the higher bytes would have to be copied too.
  d88test::SetLe32(bytes, diskCTable + 4 * 100,
                   static_cast<std::uint32_t>(bytes[diskCTable + 4 * 73]) |
                       static_cast<std::uint32_t>(bytes[diskCTable + 4 * 73 + 1]) << 8);
  d88test::WriteFile(dir / "image.d88", bytes);
  const auto result = Run({(dir / "image.d88").string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(
      LinesStartingWith(result.out, "  d88cut"),
      (std::vector<std::string>{
          "  d88cut      not of the set: no boot sector: track 0 is not read (entry 5000 is beyond the disk size)",
          "  d88cut      Disk C"}));
  // Track 73 shows how one bad record touches two files. MUS304 reads R 1 to R 3, 768 bytes, and
  // stops at R 4; MUS305 starts at R 4 and so gets nothing. MUS306 lies wholly behind it and is
  // full.
  EXPECT_EQ(
      LinesStartingWith(result.out, "  cut"),
      (std::vector<std::string>{
          "  cut         MUS300    896 bytes: not at all, at 12/1/1/1 of track 25: "
          "a record with sectorCount 0 comes first, at offset 1920",
          "  cut         MUS301    384 bytes: not at all, at 12/1/4/1 of track 25: "
          "a record with sectorCount 0 comes first, at offset 1920",
          "  cut         MUS302   1664 bytes: not at all, at 12/1/6/1 of track 25: "
          "a record with sectorCount 0 comes first, at offset 1920",
          "  cut         MUS303   1920 bytes: not at all, at 12/1/12/1 of track 25: "
          "a record with sectorCount 0 comes first, at offset 1920",
          "  cut         MUS304    896 bytes: not written: 768 of 896 bytes read, at 36/1/4/1 of track 73: "
          "its record holds 100 of 256 bytes",
          "  cut         MUS305    384 bytes: not at all, at 36/1/4/1 of track 73: its record holds 100 of 256 bytes",
          "  cut         MUS306   1664 bytes: full",
          "  cut         MUS307   1920 bytes: not written: 1792 of 2048 bytes read, at 37/0/1/1 of track 74: "
          "no such record before the end of the file"}));
  // Tracks whose entry is zero, such as 28, get no line of their own. Those with an entry that
  // can't be used do, with the number as stored.
  EXPECT_EQ(LinesStartingWith(result.out, "  track 2"),
            (std::vector<std::string>{"  track 25    19 records, mixed counts: 12/1/99/1 12/1/1-18/1",
                                      "  track 26    not read: entry 100000 is beyond the disk size",
                                      "  track 27    not read: entry 2147483648 has the top bit set"}));
  EXPECT_EQ(LinesStartingWith(result.out, "  track 100"),
            (std::vector<std::string>{"  track 100   the same records as track 73"}));
  EXPECT_EQ(
      LinesStartingWith(result.out, "  track 74"),
      (std::vector<std::string>{"  track 74    1 record: 37/0/2/1; its count says 5, but 1 lies before the end of "
                                "the file"}));
}

// One image and the lines its report must have. The last element of `lines` is also required to
// end the report, so order matters there; the others are looked for anywhere.
struct DirectoryCase {
  std::string name;
  Bytes image;
  std::vector<std::string> lines;  // the first line, each disk line, the last line
};

// GoogleTest finds this by the argument's type and uses it when it prints a parameter. Without it
// a failure would show the raw bytes of the struct.
void PrintTo(const DirectoryCase& c, std::ostream* out) { *out << c.name; }

std::vector<DirectoryCase> DirectoryCases() {
  const Disk bare{.name = "BARE"};
  // Changes the size field in the header and nothing else. The disk still takes up 688 bytes in
  // the file, so the header's claim and the file disagree.
  const auto withSize = [&](std::uint32_t size) {
    Disk disk = bare;
    disk.size = size;
    return disk;
  };
  Bytes trailing = d88test::BuildDisk(bare);
  trailing.resize(688 + 100, 0);
  Bytes cutShort = d88test::BuildDisk(d88test::CompleteDisk('2', 2));
  // Keeps the header, tracks 0 to 26 whole, nine records of track 27, then the 16-byte header of R
  // 10 and 100 of its 256 bytes: 135444 in all. MUS109 begins at R 10, so it is the file that
  // loses its first sector.
  d88test::Truncate(cutShort, 688 + 27 * 18 * 272 + 9 * 272 + 16 + 100);  // within R 10 of track 27
  // The expected numbers follow from the 688-byte header. A size of 0x7FFFFFFF from offset 688
  // puts the next disk at 2147484335, past 2^31, though the size itself has no top bit. Seventy
  // headers make 48160 bytes, and the six beyond the limit of 64 disks leave 4128 unread.
  return {
      {"TrailingBytes",
       trailing,
       {"1 disk in a file of 788 bytes", "disk 0: offset 0, size 688 bytes, all in the file",
        "the directory ends after disk 0: only 100 bytes follow, fewer than a disk header (688)"}},
      {"TopBitSize",
       d88test::BuildImage(std::vector{bare, withSize(0x80000000u), bare}),
       {"2 disks in a file of 2064 bytes", "disk 0: offset 0, size 688 bytes, all in the file",
        "disk 1: offset 688, size 2147483648 bytes, its top bit set: read as negative, no track of it is read",
        "the directory ends after disk 1: its size has the top bit set; 688 bytes of the file follow unread"}},
      {"PastTheSignedRange",
       d88test::BuildImage(std::vector{bare, withSize(0x7FFFFFFFu), bare}),
       {"2 disks in a file of 2064 bytes", "disk 0: offset 0, size 688 bytes, all in the file",
        "disk 1: offset 688, size 2147483647 bytes, of which 1376 in the file",
        "the directory ends after disk 1: the next disk would start at 2147484335, at 2^31 or beyond"}},
      {"SeventyDisks",
       d88test::BuildImage(std::vector<Disk>(70, bare)),
       {"64 disks in a file of 48160 bytes",
        "the directory ends after disk 63: it lists at most 64 disks; "
        "4128 bytes of the file follow unread"}},
      {"CutShortWithinASector",
       cutShort,
       {"1 disk in a file of 135444 bytes", "disk 0: offset 0, size 392368 bytes, of which 135444 in the file",
        "  cut         MUS109   1280 bytes: not at all, at 13/1/10/1 of track 27: the file ends within its data",
        "the directory ends after disk 0: the file ends there"}},
  };
}

// Takes Run and `dir` from the fixture and adds the parameter, so each case gets a scratch
// directory of its own.
class DirectoryEndTest : public D88infoTest, public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(DirectoryEndTest, SaysWhereTheDirectoryEndsAndWhatIsLeftUnread) {
  d88test::WriteFile(dir / "image.d88", GetParam().image);
  const auto result = Run({(dir / "image.d88").string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  for (const std::string& line : GetParam().lines) {
    EXPECT_EQ(Count(result.out, line + "\n"), 1u) << line << "\n--- in ---\n" << result.out.substr(0, 4000);
  }
  // Searches for the line with a newline on each side and requires the match to end exactly where
  // the output does. If the line is missing, npos can't equal that position, so the check fails as
  // well.
  EXPECT_EQ(result.out.rfind("\n" + GetParam().lines.back() + "\n"),
            result.out.size() - GetParam().lines.back().size() - 2)
      << "the last line";
}

// The case's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Images, DirectoryEndTest, ::testing::ValuesIn(DirectoryCases()),
                         [](const auto& param) { return param.param.name; });

// The largest sound image: 64 whole disks. Every disk has its own block, and
// the report stays far below its limit.
TEST_F(D88infoTest, SoundImageOfSixtyFourDisksIsListedInFull) {
  const auto result = RunOn(std::vector<Disk>(64, d88test::CompleteDisk('2', 2)));
  EXPECT_EQ(result.status, 0);
  EXPECT_LT(result.out.size(), d88info::MaxReportBytes / 2);
  EXPECT_EQ(Count(result.out, "  d88cut      Disk A\n"), 64u);
  EXPECT_EQ(Count(result.out, "\ndisk 63: offset "), 1u);
  EXPECT_EQ(Count(result.out, " bytes: full\n"), 64u * 14u);
  // These are words of a shortened report. None may appear, so the size below half the limit was
  // not reached by leaving something out.
  for (const char* summary : {"distinct", "not listed", "cut short"}) {
    EXPECT_EQ(Count(result.out, summary), 0u) << summary;
  }
}

// 64 disk headers chained by their sizes, then a megabyte of zeros. Every
// track of every disk starts at its own place in the headers and walks on
// through whatever follows: some end soon, many run on into the zeros. The
// report keeps its limit: every disk's summary is written, and its last line
// says how many disks' track lines it leaves out.
TEST_F(D88infoTest, ReportOfAHostileImageStaysShort) {
  Bytes image;
  for (int k = 0; k < 64; ++k) {
    Disk disk{.name = "CHAIN", .size = 688};
    // Every entry lies within the disk's claimed 688 bytes, so none is refused as out of range.
    // They run from 688 for track 0, which is where the next header starts, down to 36 for track
    // 163, inside the table itself. Being 4 apart, no two are the same, so no track can be
    // dismissed as a repeat of another.
    for (int t = 0; t < 164; ++t) disk.trackOffsetEntries[t] = static_cast<std::uint32_t>(688 - 4 * t);
    const Bytes header = d88test::BuildDisk(disk);
    image.insert(image.end(), header.begin(), header.end());
  }
  image.resize(image.size() + (1 << 20), 0);
  d88test::WriteFile(dir / "image.d88", image);

  const auto result = Run({(dir / "image.d88").string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_LE(result.out.size(), d88info::MaxReportBytes);
  // Some walks into the zeros must have been given up with a count in place of a full listing;
  // otherwise the image would not have put the limit to the test.
  EXPECT_GT(Count(result.out, " records in all, not followed past offset "), 0u);
  // Every disk's summary is written; the track lines of some are left out.
  for (int k = 0; k < 64; ++k) {
    EXPECT_EQ(Count(result.out, "\ndisk " + std::to_string(k) + ": offset "), 1u) << k;
  }
  EXPECT_NE(result.out.find("\nthe directory ends after disk 63: "), std::string::npos);
  const std::string last = "\nthe track lines of ";
  const std::size_t at = result.out.rfind(last);
  // It has to stop the test here: the searches below start from `at`, and with npos `at + 1` would
  // wrap to 0.
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(result.out.find('\n', at + 1), result.out.size() - 1) << "the last line";
  EXPECT_NE(result.out.find(" disks are left out, to keep the report within 1048576 bytes; every disk's summary "
                            "above is whole\n",
                            at),
            std::string::npos);
  EXPECT_EQ(Count(result.out, "cut short"), 0u);

  // As data: within its own bound, every disk's summary, and the count of
  // the disks whose tracks it leaves out as the disks whose tracks are null.
  const auto data = Run({"--json", (dir / "image.d88").string()});
  EXPECT_EQ(data.status, 0);
  EXPECT_LE(data.out.size(), d88info::MaxDataBytes);
  std::string why;
  const std::optional<d88test::JsonValue> document = d88test::ReadJson(data.out, &why);
  ASSERT_TRUE(document.has_value()) << why;
  const std::vector<d88test::JsonValue>& disks = document->Member("disks")->items;
  ASSERT_EQ(disks.size(), 64u);
  std::size_t leftOut = 0;
  for (const d88test::JsonValue& disk : disks) {
    EXPECT_NE(disk.Member("summary"), nullptr);
    // A null in place of a list tells a disk whose tracks were left out from one that has none.
    // The total must agree with the document's own count, which is compared as the number's text.
    if (disk.Member("tracks")->kind == d88test::JsonValue::Kind::Null) ++leftOut;
  }
  EXPECT_EQ(document->Member("left_out")->Member("disks")->text, std::to_string(leftOut));
}

}  // namespace
