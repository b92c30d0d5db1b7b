// Archives made at run time by Debian's own archivers, of an image of the
// set and of random bytes (as compressed data is), whole and cut short as a
// download is: d88info names each as what it is, damaged where it is cut;
// d88cut cuts nothing from any of them; d88mend refuses each, naming it.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/archive_samples.h"
#include "tests/support/d88_writer.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace {

using d88test::Bytes;

#ifndef _WIN32  // the archivers are Debian's
struct Archiver {
  std::string file;               // the archive's name; ".IN" in an argument is the input's
  std::string says;               // what d88info's line calls it
  std::vector<std::string> argv;  // the command, run in the folder of the input
  std::string stdoutTo;           // where the command's standard output goes (empty: nowhere)
  bool cutIsTold = true;          // false where a cut leaves what is checked whole
};

// The archivers and their forms: stored and compressed, each format's
// headers as its own tool writes them (LZH levels 0 to 2, a ZIP written to a
// pipe with a data descriptor and a ZIP64 end, a bzip2 of two streams).
std::vector<Archiver> Archivers() {
  return {
      {"stored.zip", "a ZIP archive", {"zip", "-q", "-X", "-0", "stored.zip", ".IN"}},
      {"packed.zip", "a ZIP archive", {"zip", "-q", "-X", "-9", "packed.zip", ".IN"}},
      {"piped.zip", "a ZIP archive", {"sh", "-c", "cat .IN | zip -q -X"}, "piped.zip"},
      {"by7z.zip", "a ZIP archive", {"7z", "a", "-bd", "-tzip", "by7z.zip", ".IN"}},
      {"stored.7z", "a 7z archive", {"7z", "a", "-bd", "-mx0", "stored.7z", ".IN"}},
      {"packed.7z", "a 7z archive", {"7z", "a", "-bd", "packed.7z", ".IN"}},
      {"level0.lzh", "an LZH archive", {"jlha", "c0q", "level0.lzh", ".IN"}},
      {"level1.lzh", "an LZH archive", {"jlha", "c1q", "level1.lzh", ".IN"}},
      {"level2.lzh", "an LZH archive", {"jlha", "c2q", "level2.lzh", ".IN"}},
      {"stored.lzh", "an LZH archive", {"jlha", "cz2q", "stored.lzh", ".IN"}},
      {"stored.cab", "a CAB archive", {"gcab", "-c", "stored.cab", ".IN"}},
      {"packed.cab", "a CAB archive", {"gcab", "-z", "-c", "packed.cab", ".IN"}},
      {"file.gz", "a gzip file", {"gzip", "-n", "-c", ".IN"}, "file.gz", false},
      {"file.bz2", "a bzip2 file", {"bzip2", "-c", ".IN"}, "file.bz2"},
      {"two.bz2", "a bzip2 file", {"sh", "-c", "bzip2 -c .IN; bzip2 -c .IN"}, "two.bz2"},
      {"file.xz", "an xz file", {"xz", "-c", ".IN"}, "file.xz"},
      {"fast.xz", "an xz file", {"xz", "-0", "--check=none", "-c", ".IN"}, "fast.xz"},
      {"file.tar",
       "a tar archive",
       {"tar", "--format=gnu", "--mtime=@0", "--owner=0", "--group=0", "-cf", "file.tar", ".IN"},
       "",
       false},
  };
}

// Where Debian installs `tool`; empty where it is not.
std::string Installed(const std::string& tool) {
  for (const char* folder : {"/usr/bin/", "/bin/"}) {
    if (std::filesystem::exists(std::string(folder) + tool)) return std::string(folder) + tool;
  }
  return "";
}

#endif

Bytes Noise(std::size_t size) {
  Bytes noise(size);
  std::uint32_t seed = 7;
  for (std::uint8_t& byte : noise) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(seed >> 24);
  }
  return noise;
}

class ArchivesTest : public ::testing::Test {
 protected:
  d88test::ProcessResult Info(const std::filesystem::path& file) {
    return d88test::RunProcess({D88INFO_PATH, file.string()});
  }

  d88test::TempDir dir;
};

TEST_F(ArchivesTest, EveryArchiveOfTheRealToolsIsNamedAndNoneIsCut) {
#ifdef _WIN32
  GTEST_SKIP() << "the archives are made with Debian's archivers";
#else
  // The inputs, dated at the start of DOS time so every format can store it.
  const std::filesystem::path made = dir / "made";
  std::filesystem::create_directories(made);
  d88test::WriteFile(made / "game.d88", d88test::BuildDisk(d88test::CompleteDisk('1', 1)));
  d88test::WriteFile(made / "noise.bin", Noise(50000));
  for (const char* input : {"game.d88", "noise.bin"}) {
    std::filesystem::last_write_time(
        made / input, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(315532800))));
  }
  const std::filesystem::path out = dir / "out";
  std::filesystem::create_directories(out);
  for (const char* tool : {"zip", "7z", "jlha", "gcab", "gzip", "bzip2", "xz", "tar"}) {
    ASSERT_NE(Installed(tool), "") << tool << " is not installed (the README's apt-get line installs it)";
  }
  for (const Archiver& archiver : Archivers()) {
    for (const std::string input : {"game.d88", "noise.bin"}) {
      std::vector<std::string> argv = archiver.argv;
      argv[0] = Installed(argv[0]);
      for (std::string& arg : argv) {
        for (std::size_t at; (at = arg.find(".IN")) != std::string::npos;) arg.replace(at, 3, input);
      }
      d88test::ProcessOptions in;
      in.workingDirectory = made;
      if (!archiver.stdoutTo.empty()) in.stdoutPath = made / archiver.stdoutTo;
      std::filesystem::remove(made / archiver.file);
      const auto result = d88test::RunProcess(argv, in);
      ASSERT_EQ(result.status, 0) << archiver.file << ": " << result.err;
      const Bytes archive = d88test::ReadFile(made / archiver.file);
      const std::filesystem::path name = dir / (input + "." + archiver.file);
      // Whole, then cut short as a download is: early, in the middle, one
      // byte before its end (not where a stream of several ends).
      for (const std::size_t cut : {archive.size(), std::size_t{3006}, archive.size() * 2 / 5, archive.size() - 1}) {
        if (cut > archive.size()) continue;
        d88test::WriteFile(name, Bytes(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(cut)));
        const bool whole = cut == archive.size() || !archiver.cutIsTold;
        const std::string where = archiver.file + " of " + input + ", " + std::to_string(cut) + " of " +
                                  std::to_string(archive.size()) + " bytes";
        std::string line = name.string() + (whole ? " is not a D88 image but " + archiver.says
                                                  : " is not a D88 image: it looks like " + archiver.says +
                                                        ", damaged or cut short; get it again, then unpack it\n");
        const auto info = Info(name);
        EXPECT_EQ(info.status, 0) << where;
        if (whole) {
          EXPECT_EQ(info.out.rfind(line, 0), 0u) << where << "\n" << info.out.substr(0, 300);
          EXPECT_EQ(info.out.find('\n'), info.out.size() - 1) << where << ": a report follows\n"
                                                              << info.out.substr(0, 300);
        } else {
          EXPECT_EQ(info.out, line) << where;
        }
        // Nothing cut, nothing said; a mend refused, naming the format.
        const auto cutRun = d88test::RunProcess({D88CUT_PATH, name.string()}, {.workingDirectory = out});
        EXPECT_EQ(cutRun.status, 0) << where;
        EXPECT_EQ(cutRun.out, "") << where;
        EXPECT_TRUE(std::filesystem::is_empty(out)) << where << ": d88cut cut from it";
        const auto mend = d88test::RunProcess(
            {D88MEND_PATH, "-o", (dir / "m.d88").string(), name.string(), (made / "game.d88").string()});
        EXPECT_EQ(mend.status, 1) << where << ": " << mend.out;
        EXPECT_NE(mend.err.find(archiver.says.substr(archiver.says.find(' ') + 1)), std::string::npos)
            << where << ": " << mend.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "m.d88")) << where;
      }
    }
  }
#endif
}

// RAR has no free maker: its archives (RAR 4 and 5, a member of random
// bytes and one of an image, each block's header with its CRC) are built
// from their layout, and go through the programs as the others do.
TEST_F(ArchivesTest, RarArchivesBuiltFromTheirLayoutAreNamedAndNoneIsCut) {
  const Bytes image = d88test::BuildDisk(d88test::CompleteDisk('1', 1));
  const std::filesystem::path out = dir / "out";
  std::filesystem::create_directories(out);
  for (const d88test::ArchiveSample& sample : d88test::ArchiveSamples()) {
    if (sample.format != d88::OtherFormat::Rar) continue;
    for (const Bytes& data : {image, Noise(50000)}) {
      const Bytes archive = sample.make(data);
      const std::filesystem::path name = dir / (sample.name + ".rar");
      for (const std::size_t cut : {archive.size(), std::size_t{3006}, archive.size() - 1}) {
        d88test::WriteFile(name, Bytes(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(cut)));
        const std::string where = sample.name + ", " + std::to_string(cut) + " of " + std::to_string(archive.size());
        EXPECT_EQ(
            Info(name).out,
            name.string() + (cut == archive.size() ? " is not a D88 image but a RAR archive: unpack it and give the "
                                                     ".d88 file inside\n"
                                                   : " is not a D88 image: it looks like a RAR archive, damaged or "
                                                     "cut short; get it again, then unpack it\n"))
            << where;
        const auto cutRun = d88test::RunProcess({D88CUT_PATH, name.string()}, {.workingDirectory = out});
        EXPECT_EQ(cutRun.out, "") << where;
        EXPECT_TRUE(std::filesystem::is_empty(out)) << where;
        const auto mend =
            d88test::RunProcess({D88MEND_PATH, "-o", (dir / "m.d88").string(), name.string(), name.string()});
        EXPECT_EQ(mend.status, 1) << where;
        EXPECT_NE(mend.err.find("RAR archive"), std::string::npos) << where << ": " << mend.err;
      }
    }
  }
}

// A tar made by Debian's own tar, in its POSIX and its GNU form, of an image
// and of bytes that are none: named as a tar, the image's offset said, no
// report; d88cut cuts nothing from it, d88mend refuses it.
TEST_F(ArchivesTest, ATarIsNamedAndWhereItsImageStarts) {
#ifdef _WIN32
  GTEST_SKIP() << "the archives are made with Debian's tar";
#else
  const std::filesystem::path tar = "/usr/bin/tar";
  if (!std::filesystem::exists(tar)) GTEST_SKIP() << "tar is not installed";
  d88test::WriteFile(dir / "game.d88", d88test::BuildDisk(d88test::CompleteDisk('1', 1)));
  d88test::WriteFile(dir / "noise.bin", Noise(50000));
  d88::Disk blank;  // a disk not yet formatted: its header alone, its table all zero
  blank.name = "BLANK";
  d88test::WriteFile(dir / "blank.d88", d88test::BuildDisk(blank));
  for (const char* format : {"ustar", "gnu"}) {
    for (const char* member : {"game.d88", "blank.d88", "noise.bin"}) {
      const std::filesystem::path archive = dir / (std::string(format) + "-" + member + ".tar");
      d88test::ProcessOptions in;
      in.workingDirectory = dir.path();
      const auto made = d88test::RunProcess({tar.string(), std::string("--format=") + format, "--mtime=@0", "--owner=0",
                                             "--group=0", "--numeric-owner", "-cf", archive.string(), member},
                                            in);
      ASSERT_EQ(made.status, 0) << made.err;
      const bool image = std::string_view(member) != "noise.bin";
      const auto result = Info(archive);
      EXPECT_EQ(result.out, archive.string() + (image ? " is not a D88 image but a tar archive; the D88 image in it "
                                                        "starts at offset 512: unpack it\n"
                                                      : " is not a D88 image but a tar archive: unpack it and give "
                                                        "the .d88 file inside\n"))
          << format << " " << member;
      const auto data = d88test::RunProcess({D88INFO_PATH, "--json", archive.string()});
      EXPECT_NE(data.out.find("\"format\":\"tar\""), std::string::npos) << data.out.substr(0, 300);
      d88test::ProcessOptions elsewhere;
      elsewhere.workingDirectory = dir / "out";
      std::filesystem::create_directories(elsewhere.workingDirectory);
      const auto cut = d88test::RunProcess({D88CUT_PATH, archive.string()}, elsewhere);
      EXPECT_EQ(cut.status, 0);
      EXPECT_EQ(cut.out, "");
      EXPECT_TRUE(std::filesystem::is_empty(dir / "out")) << "d88cut cut from a tar";
      const auto mend = d88test::RunProcess(
          {D88MEND_PATH, "-o", (dir / "m.d88").string(), archive.string(), (dir / "game.d88").string()});
      EXPECT_EQ(mend.status, 1) << mend.out;
      EXPECT_NE(mend.err.find("tar archive"), std::string::npos) << mend.err;
    }
  }
#endif
}

}  // namespace
