// Replacing an output file, step by step, through a fault-injecting
// OutputFiles: each step failing in turn, the order of a sound replacement,
// what a replaced file keeps, and what the image guard refuses. The same
// tests run on Linux and under wine.
#include "frame/output_file.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/file_source.h"
#include "tests/support/captured_stream.h"
#include "tests/support/d88_writer.h"
#include "tests/support/faulty_output_files.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using d88test::Bytes;
using d88test::FaultyOutputFiles;
using d88test::Step;

const Bytes Older = {'o', 'l', 'd'};
const Bytes Newer(300, 0x5A);

std::string Words(std::errc error) { return std::make_error_code(error).message(); }

class OutputFileTest : public ::testing::Test {
 protected:
  // WriteOutput of `Newer` as PROG, where PROG holds `Older`, then the
  // flush at the end of the run; what went to the error stream.
  std::string Replace(frame::ImageGuard guard = {}) {
    const d88test::CapturedStream out;
    const d88test::CapturedStream err;
    const frame::RunFrame run{"d88cut", "image", guard, out.Stream(), err.Stream(), &files};
    frame::RunTally tally;
    written = frame::WriteOutput(run, tally, "PROG", Newer);
    finished = frame::FinishOutputs(run, tally);
    EXPECT_EQ(tally.filesWritten, written ? 1 : 0);
    return err.Contents();
  }
  std::vector<std::string> Entries() const { return d88test::NamesIn(dir.path()); }
#ifndef _WIN32
  // Keeps the mode bits the temporary file has before `step` in `mode`.
  void ModeOfTheTemporaryBefore(Step step, mode_t& mode) {
    files.Before(step, [this, &mode](const std::string&) {
      struct stat status {};
      ASSERT_EQ(::stat(files.Created().back().c_str(), &status), 0);
      mode = status.st_mode & 07777;
    });
  }
#endif
  void SetUp() override { d88test::WriteFile(dir / "PROG", Older); }

  d88test::TempDir dir;
  d88test::CurrentDirectory inDir{dir.path()};
  FaultyOutputFiles files;
  bool written = false;
  bool finished = false;
};

TEST_F(OutputFileTest, SoundReplacementFlushesAndSetsTheModeBeforeTheRename) {
  EXPECT_EQ(Replace(), "");
  EXPECT_TRUE(written);
  EXPECT_TRUE(finished);
  EXPECT_EQ(files.Calls(), (std::vector{Step::Status, Step::CreateNew, Step::Write, Step::Flush, Step::SetMode,
                                        Step::Close, Step::RenameOver, Step::FlushFolder}));
  EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Newer);
  EXPECT_EQ(Entries(), std::vector<std::string>{"PROG"});
}

// Each step failing in turn: the diagnostic names the file and the reason,
// the older file is untouched, and no temporary file is left.
TEST_F(OutputFileTest, EveryFailedStepKeepsTheOlderFileAndLeavesNoTemporary) {
  struct Case {
    Step step;
    std::errc error;
  };
  for (const Case c : {Case{Step::Status, std::errc::io_error}, Case{Step::CreateNew, std::errc::no_space_on_device},
                       Case{Step::Write, std::errc::no_space_on_device}, Case{Step::Flush, std::errc::io_error},
                       Case{Step::SetMode, std::errc::operation_not_permitted}, Case{Step::Close, std::errc::io_error},
                       Case{Step::RenameOver, std::errc::permission_denied}}) {
    files = FaultyOutputFiles();
    files.Fail(c.step, c.error);
    EXPECT_EQ(Replace(), "d88cut: cannot write PROG: " + Words(c.error) + "\n") << d88test::NameOf(c.step);
    EXPECT_FALSE(written) << d88test::NameOf(c.step);
    EXPECT_TRUE(finished) << "nothing was renamed, so the folder needs no flush";
    EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Older) << d88test::NameOf(c.step);
    EXPECT_EQ(Entries(), std::vector<std::string>{"PROG"}) << d88test::NameOf(c.step);
  }
}

TEST_F(OutputFileTest, TakenTemporaryNameIsRetriedAndAFailedRemovalIsSaid) {
  files.Fail(Step::CreateNew, std::errc::file_exists);
  EXPECT_EQ(Replace(), "");
  EXPECT_TRUE(written);
  ASSERT_EQ(files.Created().size(), 1u);
  EXPECT_EQ(std::count(files.Calls().begin(), files.Calls().end(), Step::CreateNew), 2);

  files = FaultyOutputFiles();
  files.Fail(Step::Write, std::errc::no_space_on_device);
  files.Fail(Step::Remove, std::errc::permission_denied);
  const std::string err = Replace();
  ASSERT_EQ(files.Created().size(), 1u);
  const std::string temporary = files.Created()[0];
  EXPECT_EQ(err, "d88cut: cannot write PROG: " + Words(std::errc::no_space_on_device) + "\nd88cut: cannot remove " +
                     temporary + ": " + Words(std::errc::permission_denied) + "\n");
  EXPECT_EQ(temporary.rfind(frame::TemporaryPrefix, 0), 0u);
  EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Newer) << "the earlier replacement";
  fs::remove(dir / temporary);
}

TEST_F(OutputFileTest, FailedFolderFlushFailsTheRun) {
  files.Fail(Step::FlushFolder, std::errc::io_error);
  EXPECT_EQ(Replace(), "d88cut: cannot flush the current folder: " + Words(std::errc::io_error) + "\n");
  EXPECT_TRUE(written);
  EXPECT_FALSE(finished);
}

// Outputs that are one result: both are written whole before either takes
// its name; when the second cannot be, neither replaces its older file, no
// temporary is left, and both are tallied as not written.
TEST_F(OutputFileTest, OutputsWrittenTogetherReplaceTheirOlderFilesOnlyBoth) {
  const Bytes page(200, 0x33);
  const auto writeBoth = [&](std::string& err) {
    const d88test::CapturedStream out;
    const d88test::CapturedStream errors;
    const frame::RunFrame run{"d88info", "image", {}, out.Stream(), errors.Stream(), &files};
    frame::RunTally tally;
    const std::array outputs = {frame::WholeOutput{"PROG", Newer}, frame::WholeOutput{"PAGE", page}};
    const bool both = frame::WriteOutputsTogether(run, tally, outputs);
    err = errors.Contents();
    std::vector<std::string> failed;
    for (const frame::Failure& failure : tally.failures) failed.push_back(failure.name);
    EXPECT_EQ(tally.filesWritten, both ? 2 : 0);
    return std::make_pair(both, failed);
  };
  std::string err;
  EXPECT_EQ(writeBoth(err), std::make_pair(true, std::vector<std::string>{}));
  const std::vector<Step>& calls = files.Calls();
  const auto firstRename = std::find(calls.begin(), calls.end(), Step::RenameOver);
  EXPECT_EQ(std::count(calls.begin(), firstRename, Step::Close), 2) << "both are closed before either is renamed";
  EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Newer);
  EXPECT_EQ(d88test::ReadFile(dir / "PAGE"), page);

  struct Case {
    Step step;
    int occurrence;  // of the step: 1 is the second output's
  };
  for (const Case c : {Case{Step::Status, 1}, Case{Step::CreateNew, 1}, Case{Step::Write, 1}, Case{Step::Flush, 1},
                       Case{Step::Close, 1}, Case{Step::Write, 0}}) {
    const std::string where = std::string(d88test::NameOf(c.step)) + " of output " + std::to_string(c.occurrence);
    d88test::WriteFile(dir / "PROG", Older);
    d88test::WriteFile(dir / "PAGE", Older);
    files = FaultyOutputFiles();
    files.Fail(c.step, std::errc::no_space_on_device, c.occurrence);
    EXPECT_EQ(writeBoth(err), std::make_pair(false, std::vector<std::string>{c.occurrence == 1 ? "PAGE" : "PROG",
                                                                             c.occurrence == 1 ? "PROG" : "PAGE"}))
        << where;
    EXPECT_EQ(err, "d88info: cannot write " + std::string(c.occurrence == 1 ? "PAGE" : "PROG") + ": " +
                       Words(std::errc::no_space_on_device) + "\n")
        << where;
    EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Older) << where;
    EXPECT_EQ(d88test::ReadFile(dir / "PAGE"), Older) << where;
    EXPECT_EQ(Entries(), (std::vector<std::string>{"PAGE", "PROG"})) << where;
    EXPECT_EQ(std::count(files.Calls().begin(), files.Calls().end(), Step::RenameOver), 0) << where;
  }
  // A name held by a folder is refused before anything is made.
  fs::remove(dir / "PAGE");
  fs::create_directory(dir / "PAGE");
  files = FaultyOutputFiles();
  EXPECT_FALSE(writeBoth(err).first);
  EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Older);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"PAGE", "PROG"}));
}

// A batch (a disk's cuts) of PROG, which holds `Older`, and two new names,
// each `Newer`, then the flush at the end of the run; what went to the error
// stream. `named` says which took their names.
struct BatchRun {
  std::string err;
  std::vector<bool> named;
  bool finished = false;
};
BatchRun WriteBatch(FaultyOutputFiles& files, bool abandon = false) {
  const d88test::CapturedStream out;
  const d88test::CapturedStream err;
  const frame::RunFrame run{"d88cut", "image", {}, out.Stream(), err.Stream(), &files};
  frame::RunTally tally;
  BatchRun result;
  {
    frame::OutputBatch batch(run, tally);
    for (const char* name : {"PROG", "MUS000", "MUS001"}) static_cast<void>(batch.Add(name, Newer));
    if (!abandon) static_cast<void>(batch.Finish());
    for (std::size_t k = 0; k < 3; ++k) result.named.push_back(batch.Named(k));
  }
  result.finished = frame::FinishOutputs(run, tally);
  EXPECT_EQ(tally.filesWritten, std::count(result.named.begin(), result.named.end(), true));
  result.err = err.Contents();
  return result;
}

// Where the system cannot start a write-back, a batch writes each output as
// WriteOutput does, at once.
TEST_F(OutputFileTest, ABatchWithoutWriteBackWritesEachAtOnce) {
  files.SayStartsWriteBack(false);
  const BatchRun run = WriteBatch(files);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.named, (std::vector{true, true, true}));
  const std::vector<Step> one = {Step::Status,  Step::CreateNew, Step::Write,     Step::Flush,
                                 Step::SetMode, Step::Close,     Step::RenameOver};
  std::vector<Step> expected;
  for (int k = 0; k < 3; ++k) expected.insert(expected.end(), one.begin(), one.end());
  expected.push_back(Step::FlushFolder);
  EXPECT_EQ(files.Calls(), expected);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"MUS000", "MUS001", "PROG"}));
}

#ifndef _WIN32
// Linux: a batch's outputs are each written and closed with their
// write-back started, then each flushed, then each named, then the folder
// flushed once; until the first rename every name holds what it held, and
// every temporary is there.
TEST_F(OutputFileTest, ABatchFlushesEveryOutputBeforeItNamesAny) {
  files.SayStartsWriteBack(true);
  bool checked = false;
  files.Before(Step::RenameOver, [&](const std::string&) {
    if (checked) return;
    checked = true;
    EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Older);
    EXPECT_EQ(Entries().size(), 4u) << "PROG and three temporaries";
  });
  const BatchRun run = WriteBatch(files);
  EXPECT_TRUE(checked);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.named, (std::vector{true, true, true}));
  const std::vector<Step> one = {Step::Status,         Step::CreateNew, Step::Write,
                                 Step::StartWriteBack, Step::SetMode,   Step::Close};
  std::vector<Step> expected;
  for (int k = 0; k < 3; ++k) expected.insert(expected.end(), one.begin(), one.end());
  expected.insert(expected.end(), {Step::FlushClosed, Step::FlushClosed, Step::FlushClosed, Step::RenameOver,
                                   Step::RenameOver, Step::RenameOver, Step::FlushFolder});
  EXPECT_EQ(files.Calls(), expected);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"MUS000", "MUS001", "PROG"}));
  for (const char* name : {"PROG", "MUS000", "MUS001"}) EXPECT_EQ(d88test::ReadFile(dir / name), Newer) << name;
}

// Each step failing for the batch's first output, PROG: it alone is not
// written, said once, its older file untouched; the others are named; no
// temporary is left. A batch given up before Finish names none.
TEST_F(OutputFileTest, AFailedStepInABatchCostsThatOutputAlone) {
  struct Case {
    Step step;
    std::errc error;
  };
  for (const Case c :
       {Case{Step::Status, std::errc::io_error}, Case{Step::CreateNew, std::errc::no_space_on_device},
        Case{Step::Write, std::errc::no_space_on_device}, Case{Step::StartWriteBack, std::errc::io_error},
        Case{Step::SetMode, std::errc::operation_not_permitted}, Case{Step::Close, std::errc::io_error},
        Case{Step::FlushClosed, std::errc::io_error}, Case{Step::RenameOver, std::errc::permission_denied}}) {
    for (const std::string name : {"MUS000", "MUS001"}) fs::remove(dir / name);
    files = FaultyOutputFiles();
    files.SayStartsWriteBack(true);
    files.Fail(c.step, c.error);
    const BatchRun run = WriteBatch(files);
    const char* step = d88test::NameOf(c.step);
    EXPECT_EQ(run.err, "d88cut: cannot write PROG: " + Words(c.error) + "\n") << step;
    EXPECT_EQ(run.named, (std::vector{false, true, true})) << step;
    EXPECT_TRUE(run.finished) << step;
    EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Older) << step;
    EXPECT_EQ(Entries(), (std::vector<std::string>{"MUS000", "MUS001", "PROG"})) << step;
  }
  for (const std::string name : {"MUS000", "MUS001"}) fs::remove(dir / name);
  files = FaultyOutputFiles();
  files.SayStartsWriteBack(true);
  const BatchRun abandoned = WriteBatch(files, true);
  EXPECT_EQ(abandoned.named, (std::vector{false, false, false}));
  EXPECT_EQ(Entries(), std::vector<std::string>{"PROG"});
  EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Older);
}
#endif

// The image guard: an image whose identity is unknown refuses every output;
// a file under the image's own name, ignoring case, with the image's size and
// modification time is the image whatever its identity.
TEST_F(OutputFileTest, ImageGuardFailsClosed) {
  frame::ImageGuard unknown{.kind = frame::ImageGuard::Kind::Unknown, .why = std::make_error_code(std::errc::io_error)};
  EXPECT_EQ(Replace(unknown),
            "d88cut: cannot write PROG: the image file cannot be told from it (" + Words(std::errc::io_error) + ")\n");
  EXPECT_FALSE(written);
  EXPECT_EQ(files.Calls(), std::vector{Step::Status}) << "nothing is created";

  std::error_code error;
  frame::ImageGuard sameName{
      .kind = frame::ImageGuard::Kind::File, .file = d88os::StatusOf("PROG", error), .nameHere = {'p', 'r', 'o', 'g'}};
  ASSERT_FALSE(error);
  sameName.file.reaches->file += 1;  // as a case-insensitive file system may report it
  EXPECT_EQ(Replace(sameName), "d88cut: cannot write PROG: it is the image being read\n");
  EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Older);

  sameName.file.modified += 1;  // another file of that name
  EXPECT_EQ(Replace(sameName), "");
  EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Newer);
}

// A share that gives every file the identity 0 tells nothing by it: the
// outputs are written, as long as nothing else says one is the image.
TEST_F(OutputFileTest, IdentitiesOfZeroRefuseNothing) {
  const auto noIdentity = [](d88os::EntryStatus& status) {
    if (status.reaches) status.reaches->file = 0;
  };
  std::error_code error;
  frame::ImageGuard share{.kind = frame::ImageGuard::Kind::File, .file = d88os::StatusOf("PROG", error)};
  ASSERT_FALSE(error);
  noIdentity(share.file);
  share.file.size += 1;  // the image is another file
  files.Altering(noIdentity);
  EXPECT_EQ(Replace(share), "");
  EXPECT_TRUE(written);
  EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Newer);
}

// A file of the image's size whose bytes are the image's is the image under
// another name as far as the writer can tell (a case-folding file system that
// numbers each spelling, a share): refused whatever identities say. One of
// the same size with other bytes is replaced; one whose bytes cannot be read
// is left alone.
TEST_F(OutputFileTest, AFileThatHoldsTheImagesBytesIsRefused) {
  const Bytes image(Older.size() * 1000, 0x42);
  fs::create_directory(dir / "elsewhere");
  d88test::WriteFile(dir / "elsewhere" / "game.d88", image);
  d88::FileSource file;
  std::error_code error;
  ASSERT_TRUE(file.Open(d88test::Utf8(dir / "elsewhere" / "game.d88").c_str(), error));
  const frame::ImageGuard guard = frame::GuardOf(file, d88test::Utf8(dir / "elsewhere" / "game.d88").c_str());
  ASSERT_EQ(guard.kind, frame::ImageGuard::Kind::File);
  // Identities that lie: every name its own (on a device of its own, so that
  // no lie happens to be the image's true identity).
  files.Altering([](d88os::EntryStatus& status) {
    if (status.reaches) status.reaches->device += 1000;
  });

  d88test::WriteFile(dir / "PROG", image);
  EXPECT_EQ(Replace(guard), "d88cut: cannot write PROG: it holds the image's bytes\n");
  EXPECT_EQ(d88test::ReadFile(dir / "PROG"), image);

  files.FailReads(std::errc::io_error);
  EXPECT_EQ(Replace(guard),
            "d88cut: cannot write PROG: it cannot be told from the image (" + Words(std::errc::io_error) + ")\n");
  EXPECT_EQ(d88test::ReadFile(dir / "PROG"), image);

  files = FaultyOutputFiles();
  Bytes other = image;
  other.back() ^= 1;
  d88test::WriteFile(dir / "PROG", other);
  EXPECT_EQ(Replace(guard), "");
  EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Newer);
}

// A run that reads several inputs (d88mend's dumps) guards every one: an
// output named as the second input, or holding its bytes, is refused.
TEST_F(OutputFileTest, EveryInputOfTheRunIsGuarded) {
  d88test::WriteFile(dir / "first.d88", Bytes(100, 0x11));
  d88test::WriteFile(dir / "second.d88", Bytes(200, 0x22));
  d88::FileSource first;
  d88::FileSource second;
  std::error_code error;
  ASSERT_TRUE(first.Open("first.d88", error));
  ASSERT_TRUE(second.Open("second.d88", error));
  const std::vector<frame::ImageGuard> more{frame::GuardOf(second, "second.d88")};
  const d88test::CapturedStream out;
  const d88test::CapturedStream err;
  frame::RunFrame run{"d88mend", "first.d88", frame::GuardOf(first, "first.d88"), out.Stream(), err.Stream(), &files};
  run.moreInputs = more;
  frame::RunTally tally;
  EXPECT_FALSE(frame::WriteOutput(run, tally, "second.d88", Newer));
  d88test::WriteFile(dir / "copy.d88", Bytes(200, 0x22));
  EXPECT_FALSE(frame::WriteOutput(run, tally, "copy.d88", Newer));
  EXPECT_EQ(err.Contents(),
            "d88mend: cannot write second.d88: it is the image being read\n"
            "d88mend: cannot write copy.d88: it holds the bytes of the dump second.d88 (an earlier output?): choose "
            "another name, or remove that file\n");
  EXPECT_EQ(d88test::ReadFile(dir / "second.d88"), Bytes(200, 0x22));
  EXPECT_TRUE(frame::WriteOutput(run, tally, "out.d88", Newer));
}

// An output made piece by piece: written whole when every piece arrives;
// when its maker gives up, nothing takes the name, no temporary is left, and
// the maker's own diagnostic stands alone.
TEST_F(OutputFileTest, AnOutputMadeInPiecesIsWrittenWholeOrNotAtAll) {
  class Pieces final : public frame::OutputContent {
   public:
    explicit Pieces(int last) : giveUpAfter(last) {}
    bool WriteTo(frame::OutputSink& sink) override {
      for (int piece = 0; piece < 3; ++piece) {
        if (piece == giveUpAfter) return false;
        if (!sink.Put(std::span(Newer).subspan(static_cast<std::size_t>(piece) * 100, 100))) return false;
      }
      return true;
    }

   private:
    int giveUpAfter;
  };
  const d88test::CapturedStream out;
  const d88test::CapturedStream err;
  const frame::RunFrame run{"d88mend", "image", {}, out.Stream(), err.Stream(), &files};
  frame::RunTally tally;
  Pieces givesUp(2);
  EXPECT_FALSE(frame::WriteOutput(run, tally, "PROG", givesUp));
  EXPECT_EQ(err.Contents(), "");
  EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Older);
  EXPECT_EQ(Entries(), std::vector<std::string>{"PROG"});
  ASSERT_EQ(tally.failures.size(), 1u);

  files = FaultyOutputFiles();
  files.Fail(Step::Write, std::errc::no_space_on_device, 1);  // the second piece
  Pieces whole(-1);
  EXPECT_FALSE(frame::WriteOutput(run, tally, "PROG", whole));
  EXPECT_EQ(err.Contents(), "d88mend: cannot write PROG: " + Words(std::errc::no_space_on_device) + "\n");
  EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Older);

  files = FaultyOutputFiles();
  EXPECT_TRUE(frame::WriteOutput(run, tally, "PROG", whole));
  EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Newer);
}

// A mode the file system cannot keep (FAT through FUSE says ENOSYS; a
// kernel FAT mount EPERM) is passed over, and the file is written; EPERM
// where modes are kept is a failure, as any other.
TEST_F(OutputFileTest, AModeTheFileSystemCannotKeepIsPassedOver) {
  struct Case {
    std::errc error;
    bool keepsModes;
    bool written;
  };
  for (const Case& c :
       {Case{std::errc::function_not_supported, true, true}, Case{std::errc::not_supported, true, true},
        Case{std::errc::operation_not_permitted, false, true}, Case{std::errc::operation_not_permitted, true, false},
        Case{std::errc::io_error, false, false}}) {
    d88test::WriteFile(dir / "PROG", Older);
    files = FaultyOutputFiles();
    files.Fail(Step::SetMode, c.error);
    files.SayKeepsModes(c.keepsModes);
    const std::string said = Replace();
    EXPECT_EQ(written, c.written) << Words(c.error) << (c.keepsModes ? ", modes kept" : ", no modes");
    EXPECT_EQ(said, c.written ? "" : "d88cut: cannot write PROG: " + Words(c.error) + "\n");
    EXPECT_EQ(d88test::ReadFile(dir / "PROG"), c.written ? Newer : Older);
    EXPECT_EQ(Entries(), std::vector<std::string>{"PROG"}) << "no temporary left";
  }
}

// Temporary names carry a random part that no one who knows the process can
// guess, and keep it whatever the output name's length.
TEST_F(OutputFileTest, TemporaryNamesCannotBeGuessedAndKeepTheirRandomPart) {
  Replace();
  files.Fail(Step::CreateNew, std::errc::file_exists);  // the first name is taken: another
  Replace();
  const std::vector<std::string> names = files.Created();
  ASSERT_EQ(names.size(), 2u);
  const auto randomPart = [](const std::string& name) { return name.substr(name.rfind('-') + 1); };
  // The prefix, the name and 16 hex digits, nothing else: no field of the
  // process number. (The digits may hold the number's by chance: that tells
  // nothing, and a test that looked for them would fail now and then.)
  for (const std::string& name : names) {
    EXPECT_EQ(name.rfind(".d88cut-PROG-", 0), 0u) << name;
    const std::string part = randomPart(name);
    EXPECT_EQ(part.size(), 16u) << name;
    EXPECT_EQ(part.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
    EXPECT_EQ(name.size(), std::string(".d88cut-PROG-").size() + 16) << name;
  }
  EXPECT_NE(randomPart(names[0]), randomPart(names[1]));

  // A long Japanese name: cut short at a character's start, the random part whole.
  std::string longName;
  for (int k = 0; k < 70; ++k) longName += "\xE3\x83\xAC";  // レ, 210 bytes
  longName += ".d88info.txt";
  files = FaultyOutputFiles();
  const d88test::CapturedStream out;
  const d88test::CapturedStream err;
  const frame::RunFrame run{"d88info", "image", {}, out.Stream(), err.Stream(), &files};
  frame::RunTally tally;
  EXPECT_TRUE(frame::WriteOutput(run, tally, longName.c_str(), Newer)) << err.Contents();
  ASSERT_EQ(files.Created().size(), 1u);
  const std::string temporary = files.Created()[0];
  EXPECT_LE(temporary.size(), 255u);
  EXPECT_EQ(randomPart(temporary).size(), 16u);
  const std::string base = temporary.substr(8, temporary.rfind('-') - 8);
  EXPECT_EQ(base.size() % 3, 0u) << "whole characters";
  EXPECT_EQ(longName.rfind(base, 0), 0u);
  EXPECT_EQ(d88test::ReadFile(dir / d88test::PathOf(longName)), Newer);
}

#ifndef _WIN32
// POSIX permission bits: the temporary file is private while it is written;
// a replaced file keeps its mode, a new name gets 0666 less the umask.
TEST_F(OutputFileTest, ReplacedFileKeepsItsModeAndTheTemporaryIsPrivate) {
  fs::permissions(dir / "PROG", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  mode_t whileWritten = 0;
  ModeOfTheTemporaryBefore(Step::Write, whileWritten);
  EXPECT_EQ(Replace(), "");
  EXPECT_EQ(whileWritten, 0600u);
  struct stat status {};
  ASSERT_EQ(::stat("PROG", &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);

  fs::remove(dir / "PROG");
  const mode_t mask = ::umask(022);
  ::umask(mask);
  files = FaultyOutputFiles();
  Replace();
  ASSERT_EQ(::stat("PROG", &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0666u & ~mask) << "a new name: 0666 less the umask";
}

// A replaced file keeps its group where the user may set it: root may set
// any, another user one of the groups it is in.
TEST_F(OutputFileTest, ReplacedFileKeepsItsGroup) {
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
  groups.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
  const auto other = std::find_if(groups.begin(), groups.end(), [](gid_t g) { return g != ::getegid(); });
  const gid_t group = ::geteuid() == 0 ? 4242 : other != groups.end() ? *other : ::getegid();
  if (group == ::getegid()) GTEST_SKIP() << "the user is in no group but its own";
  ASSERT_EQ(::chown("PROG", static_cast<uid_t>(-1), group), 0);
  EXPECT_EQ(Replace(), "");
  struct stat status {};
  ASSERT_EQ(::stat("PROG", &status), 0);
  EXPECT_EQ(status.st_gid, group);
}

// Only the permission bits of the user's own older file are kept: never a
// setuid, setgid or sticky bit, and nothing of a file someone else planted.
TEST_F(OutputFileTest, ModesComeOnlyFromTheUsersOwnFileAndNeverWiden) {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  struct stat status {};
  ASSERT_EQ(::chmod("PROG", 04755), 0);
  EXPECT_EQ(Replace(), "");
  ASSERT_EQ(::stat("PROG", &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0755u) << "the permission bits alone";
  if (::geteuid() != 0) GTEST_SKIP() << "a stranger's file can be planted only by root";
  ASSERT_EQ(::chown("PROG", 4242, 4242), 0);
  ASSERT_EQ(::chmod("PROG", 06777), 0);
  files = FaultyOutputFiles();
  mode_t whileWritten = 0;
  ModeOfTheTemporaryBefore(Step::Close, whileWritten);
  EXPECT_EQ(Replace(), "");
  EXPECT_EQ(whileWritten, 0666u & ~mask) << "the temporary file takes nothing from a stranger's";
  ASSERT_EQ(::stat("PROG", &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0666u & ~mask);
  EXPECT_EQ(status.st_uid, ::geteuid());
}

// A test's own process, forked, so that a signal ends only it; the child's
// exit status or the signal that ended it.
template <typename Body>
int InChild(Body body) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

// A signal that arrives between the temporary file's creation and the
// recording of its name waits until the name is recorded: the file is then
// removed, not left behind.
TEST_F(OutputFileTest, InterruptBetweenCreateAndRecordLeavesNoTemporary) {
  const int ended = InChild([] {
    d88os::RemoveTemporaryOnInterrupt();
    d88os::SetCreationHookForTesting([] { ::raise(SIGINT); });
    const frame::RunFrame run{"d88cut", "image", {}, stdout, stderr};
    frame::RunTally tally;
    static_cast<void>(frame::WriteOutput(run, tally, "PROG", Newer));
  });
  EXPECT_EQ(ended, -SIGINT);
  EXPECT_EQ(Entries(), std::vector<std::string>{"PROG"});
  EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Older);
}

// An interruption while a batch's outputs wait for their names removes
// every one of their temporaries; the older file stays as it was.
TEST_F(OutputFileTest, InterruptedBatchLeavesNoTemporary) {
  const int ended = InChild([&] {
    d88os::RemoveTemporaryOnInterrupt();
    files.SayStartsWriteBack(true);
    files.Before(Step::FlushClosed, [](const std::string&) { ::raise(SIGINT); });
    WriteBatch(files);  // not done: the signal ends it
  });
  EXPECT_EQ(ended, -SIGINT);
  EXPECT_EQ(Entries(), std::vector<std::string>{"PROG"});
  EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Older);
}

// A signal ignored when the program started (nohup, a script's background
// job) stays ignored; one left at its default ends the program.
TEST(InterruptCleanup, ASignalIgnoredAtTheStartStaysIgnored) {
  for (const bool ignoredAtStart : {true, false}) {
    const int ended = InChild([ignoredAtStart] {
      if (ignoredAtStart) ::signal(SIGHUP, SIG_IGN);
      d88os::RemoveTemporaryOnInterrupt();
      ::raise(SIGHUP);
    });
    EXPECT_EQ(ended, ignoredAtStart ? 0 : -SIGHUP) << (ignoredAtStart ? "ignored" : "default");
  }
}

// An interruption while a file is written removes its temporary file and
// ends the program by that signal; the older file stays as it was.
TEST_F(OutputFileTest, InterruptedWriteLeavesNoTemporaryAndEndsByTheSignal) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const int ended = InChild([&] {
      d88os::RemoveTemporaryOnInterrupt();
      files.Before(Step::Write, [signal](const std::string&) { ::raise(signal); });
      Replace();  // not done: the signal ends it
    });
    EXPECT_EQ(ended, -signal) << "ended by the signal";
    EXPECT_EQ(Entries(), std::vector<std::string>{"PROG"}) << "signal " << signal;
    EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Older);
  }
}
#endif

#ifdef _WIN32
constexpr wchar_t InterruptFolder[] = L"D88CUT_TEST_INTERRUPT_FOLDER";
constexpr wchar_t InterruptPlace[] = L"D88CUT_TEST_INTERRUPT_AT";

// The child of the tests below, in a process of its own: replaces PROG in the
// folder it is given, and sends a Ctrl-C to a console of its own while the
// file is written, or between its creation and the recording of its handle;
// the control handler ends it from its own thread.
TEST(OutputFileInterrupt, DISABLED_ChildInterrupted) {
  std::array<wchar_t, 1024> folder{};
  std::array<wchar_t, 16> place{};
  if (::GetEnvironmentVariableW(InterruptFolder, folder.data(), static_cast<DWORD>(folder.size())) == 0 ||
      ::GetEnvironmentVariableW(InterruptPlace, place.data(), static_cast<DWORD>(place.size())) == 0) {
    GTEST_SKIP() << "run by the CtrlC tests";
  }
  const d88test::CurrentDirectory inDir{fs::path(folder.data())};
  ::FreeConsole();
  ASSERT_TRUE(::AllocConsole());
  d88os::RemoveTemporaryOnInterrupt();
  FaultyOutputFiles files;
  const bool atCreation = std::wstring(place.data()) == L"create";
  if (atCreation) {
    // The handler waits until the handle is recorded, then removes the file.
    d88os::SetCreationHookForTesting([] {
      ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
      ::Sleep(3000);
    });
  }
  files.Before(Step::Write, [atCreation](const std::string&) {
    if (!atCreation) ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    ::Sleep(20000);  // the handler ends the process first
  });
  const frame::RunFrame run{"d88cut", "image", {}, stdout, stderr, &files};
  frame::RunTally tally;
  static_cast<void>(frame::WriteOutput(run, tally, "PROG", Newer));
  ADD_FAILURE() << "not interrupted";
}

TEST_F(OutputFileTest, CtrlCWhileWritingOrJustAfterTheCreateLeavesNoTemporary) {
  std::array<wchar_t, MAX_PATH> self{};
  ASSERT_GT(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())), 0u);
  for (const wchar_t* place : {L"write", L"create"}) {
    ASSERT_TRUE(::SetEnvironmentVariableW(InterruptFolder, dir.path().c_str()));
    ASSERT_TRUE(::SetEnvironmentVariableW(InterruptPlace, place));
    const auto child = d88test::RunProcess({d88test::Utf8(fs::path(self.data())), "--gtest_also_run_disabled_tests",
                                            "--gtest_filter=OutputFileInterrupt.DISABLED_ChildInterrupted"});
    ::SetEnvironmentVariableW(InterruptFolder, nullptr);
    ::SetEnvironmentVariableW(InterruptPlace, nullptr);
    const std::string at = d88test::Utf8(fs::path(place));
    EXPECT_EQ(static_cast<DWORD>(child.status), static_cast<DWORD>(STATUS_CONTROL_C_EXIT)) << at << "\n"
                                                                                           << child.out << child.err;
    EXPECT_EQ(Entries(), std::vector<std::string>{"PROG"}) << at;
    EXPECT_EQ(d88test::ReadFile(dir / "PROG"), Older) << at;
  }
}
#endif

}  // namespace
