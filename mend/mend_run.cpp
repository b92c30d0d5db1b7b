#include "mend/mend_run.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "d88/d88_format.h"
#include "d88/d88_image.h"
#include "d88/d88_writer.h"
#include "frame/diagnostic.h"
#include "frame/explorer_run.h"
#include "frame/language.h"
#include "frame/messages.h"
#include "frame/output_file.h"
#include "mend/disk_copy.h"
#include "mend/dump_file.h"
#include "mend/mend_data.h"
#include "mend/mend_disk.h"
#include "mend/mend_page.h"
#include "mend/mend_report.h"
#include "mend/mend_summary.h"
#include "mend/pairing.h"
#include "platform/file_source.h"
#include "platform/locale_facts.h"
#include "platform/os_file.h"
#include "platform/text_output.h"

namespace d88mend {

namespace {

namespace fs = std::filesystem;
using frame::Composed;
using frame::ExitFailure;
using frame::ExitSuccess;
using frame::Message;

// How d88mend speaks: the user's language, the terminal's character set.
const frame::Voice& TheVoice() {
  // Made on the first call and kept, so the locale is read once in a run.
  static const frame::Voice voice = frame::TerminalVoice(d88os::ReadLocaleFacts());
  return voice;
}

// Goes through char8_t because a path made from plain char is taken in the platform's narrow
// encoding, which on Windows need not be UTF-8. Utf8Of is the way back.
fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
std::string Utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// One dump, open for reading while the image is made.
struct Dump : DumpFile {
  std::string path;      // as given
  std::string absolute;  // the same file once the output's folder is the current one
  std::vector<DumpDisk> disks;
  // Kept apart from `disks`, which Mend moves out for the pairing before SayDumps tells this
  // count.
  std::size_t diskCount = 0;
  std::optional<CutShort> cutShort;
  std::string name;  // as the report calls it (ShortNames)
};

using Dumps = std::vector<std::unique_ptr<Dump>>;

// Whether the first `length` bytes of `a` and `b` are the same; a failed
// read sets `error`.
bool SameBytes(d88::ByteSource& a, d88::ByteSource& b, std::uint64_t length, std::error_code& error) {
  constexpr std::size_t Chunk = 1 << 16;
  std::vector<std::uint8_t> x(Chunk);
  std::vector<std::uint8_t> y(Chunk);
  for (std::uint64_t at = 0; at < length; at += Chunk) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(Chunk, length - at));
    const std::size_t gotA = a.ReadAt(at, std::span(x).first(want), error);
    const std::size_t gotB = b.ReadAt(at, std::span(y).first(want), error);
    if (error) return false;
    if (gotA != want || gotB != want ||
        !std::equal(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(want), y.begin())) {
      return false;
    }
  }
  return true;
}

// The run's frame for a diagnostic that concerns no output.
frame::RunFrame Plain(const char* image = "") {
  // The guard stays empty here. The frame that the image is written with is made in Mend and
  // carries the guards of the dumps.
  return {ProgramName, image, {}, stdout, stderr, &d88os::SystemOutputFiles(), TheVoice()};
}

struct CommandLine {
  std::string output;
  bool outputGiven = false;
  std::vector<std::string> dumps;
  bool help = false;
  bool version = false;
  bool verbose = false;
  bool json = false;  // the account as data, in place of the text
  bool html = false;  // the account as a page, in place of the text
  bool wrong = false;
  std::string unknown;  // an option no one knows, said before the usage
};

CommandLine Parse(int argc, char** argv) {
  CommandLine line;
  bool options = true;
  for (int k = 1; k < argc; ++k) {
    const std::string argument = argv[k];
    if (options && argument == "--") {
      options = false;
    } else if (options && (argument == "--help" || argument == "-h")) {
      line.help = true;
    } else if (options && argument == "--version") {
      line.version = true;
    } else if (options && argument == "--verbose") {
      line.verbose = true;
    } else if (options && argument == "--json") {
      line.json = true;
    } else if (options && argument == "--html") {
      line.html = true;
    } else if (options && argument == "-o") {
      if (k + 1 >= argc || line.outputGiven) {
        line.wrong = true;
        break;
      }
      line.output = argv[++k];
      line.outputGiven = true;
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      line.wrong = true;
      line.unknown = argument;
      break;
    } else {
      line.dumps.push_back(argument);
    }
  }
  return line;
}

void SayUsage(std::FILE* stream) { d88os::WriteText(stream, frame::Compose(TheVoice(), Message::MendUsage)); }

// What a run gives beside the image: the text on standard output, or in its
// place (`quiet`) the account as data or a page, made of `data`; from
// Explorer, the text and, beside the image, its page (`page`, the page's
// file name), written with the image or not at all.
struct Forms {
  MendData* data = nullptr;
  bool quiet = false;
  std::string page;
};

// The page of the run's data, made once the image is: written after it.
class PageOfTheMend final : public frame::OutputContent {
 public:
  PageOfTheMend(const MendData& of, frame::Language in) : data(of), language(in) {}
  bool WriteTo(frame::OutputSink& sink) override {
    const std::string page = MendPage(data, language);
    return sink.Put(std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()));
  }

 private:
  const MendData& data;
  frame::Language language;
};

// The mended image, made disk by disk as it is written: one disk of each
// dump in memory at a time.
class MendedImage final : public frame::OutputContent {
 public:
  MendedImage(Dumps& from, const Pairing& paired, const frame::RunFrame& frame, std::span<const frame::ImageGuard> of,
              bool everyLine, const Forms& forms)
      : dumps(from), pairing(paired), run(frame), guards(of), verbose(everyLine), data(forms.data), quiet(forms.quiet) {
    for (const auto& dump : dumps) names.push_back(dump->name);
  }

  bool WriteTo(frame::OutputSink& sink) override {
    std::vector<DumpImage> images;
    for (const auto& dump : dumps) images.push_back(dump->View());
    for (std::size_t k = 0; k < pairing.disks.size(); ++k) {
      const DiskToMend& plan = pairing.disks[k];
      MendedFromDumps disk;
      int failed = -1;
      if (!MendFromDumps(images, plan, disk, failed)) {
        readFailed = true;
        if (data != nullptr) data->Refuse(Refusal::CannotRead, failed);
        const Dump& dump = *dumps[static_cast<std::size_t>(failed)];
        frame::Say(
            Plain(), Message::CannotReadImage,
            {frame::Path("image", dump.path), frame::Reason("reason", dump.image.IoError(), TheVoice().language)});
        return false;
      }
      if (data != nullptr) data->AddDisk(k, plan, disk.mended);
      if (!quiet) {
        for (const std::string& line : DiskLines(TheVoice(), k, plan, disk.mended, names, verbose)) {
          d88os::WriteText(stdout, line + "\n");
        }
      }
      d88::Bytes bytes;
      try {
        bytes = d88::BuildDisk(disk.mended.disk);
      } catch (const d88::Unwritable&) {
        // Its counts and sizes come from 16-bit fields and a bounded walk:
        // only its size can be past what the format holds.
      }
      if (bytes.empty() || !WithinTheRange(start, bytes.size())) {
        if (data != nullptr) data->Refuse(Refusal::PastTheRange);
        frame::Say(Plain(), Message::MendPastTheRange, {{"disk", std::to_string(k)}});
        return false;
      }
      if (!sink.Put(bytes)) return false;
      start += bytes.size();
      answer.stillMarked += disk.mended.stillMarked;
      d88::D88Image written;
      if (written.Open(bytes) && written.SelectDisk(0)) diskset::AddOutcomesOfDisk(written, answer.files);
    }
    // What was read of a dump that changed meanwhile may not be one dump:
    // told before the image takes its name, so that an older one stays.
    bool unchanged = true;
    for (std::size_t d = 0; d < dumps.size(); ++d) {
      frame::RunFrame of = run;
      of.imageName = dumps[d]->path.c_str();
      of.imageGuard = guards[d];
      if (frame::SayIfImageChanged(of)) {
        unchanged = false;
        if (data != nullptr) data->Refuse(Refusal::DumpChanged, static_cast<int>(d));
      }
    }
    readFailed = !unchanged;
    // The answer, the run's last lines: made before the image takes its name,
    // after which nothing but the folder's flush may fail the run.
    if (unchanged) answerText = MendAnswerLines(answer, TheVoice());
    // Known before the image takes its name, so that its page, written
    // with it, shows it.
    if (unchanged && data != nullptr) data->Made(answer);
    return unchanged;
  }

  bool readFailed = false;
  MendAnswer answer;
  std::string answerText;  // what is still marked, and the files it touches

 private:
  std::uint64_t start = 0;  // of the next disk in the image
  Dumps& dumps;
  const Pairing& pairing;
  const frame::RunFrame& run;
  std::span<const frame::ImageGuard> guards;  // one for each dump
  bool verbose = false;
  MendData* data;                  // the account as data, or null
  bool quiet;                      // no text
  std::vector<std::string> names;  // of the dumps, as the report calls them
};

// The dump of `path` among those opened ahead, taken from them; null when
// it is not there.
std::unique_ptr<Dump> TakeOpened(Dumps& opened, const std::string& path) {
  for (auto it = opened.begin(); it != opened.end(); ++it) {
    if ((*it)->path != path) continue;
    std::unique_ptr<Dump> dump = std::move(*it);
    opened.erase(it);
    return dump;
  }
  return nullptr;
}

// Opens every dump and lists its disks; false after a diagnostic. A dump
// `opened` ahead (to order the dumps by their content) is taken as it is,
// not read again.
bool OpenDumps(const std::vector<std::string>& paths, Dumps& dumps, frame::RunTally& tally, MendData* data,
               Dumps& opened) {
  std::uint64_t room = DumpFile::HeldRoom;
  for (const auto& dump : opened) room -= dump->held ? std::min(room, dump->Length()) : 0;
  const auto refuse = [&](Refusal why, d88::OtherFormat format = d88::OtherFormat::None, bool damaged = false) {
    if (data != nullptr) data->Refuse(why, static_cast<int>(dumps.size()), format, damaged);
  };
  for (const std::string& path : paths) {
    std::unique_ptr<Dump> dump = TakeOpened(opened, path);  // open already, when it was opened ahead
    std::error_code error;
    if (dump == nullptr) {
      dump = std::make_unique<Dump>();
      if (!dump->Open(path.c_str(), error, room)) {
        refuse(Refusal::CannotOpen);
        frame::Say(Plain(), Message::CannotOpenImage,
                   {frame::Path("image", path), frame::Reason("reason", error, TheVoice().language)});
        tally.failures.push_back({frame::FailureKindOf(error, true), path});
        return false;
      }
    }
    dump->path = path;
    // Its guard is made once the output's folder is the current one: by a
    // name that does not depend on the current folder.
    dump->absolute = Utf8Of(fs::absolute(PathOf(path), error));
    if (error) {
      refuse(Refusal::CannotOpen);
      frame::Say(Plain(), Message::CannotOpenImage,
                 {frame::Path("image", path), frame::Reason("reason", error, TheVoice().language)});
      tally.failures.push_back({frame::FailureKindOf(error, true), path});
      return false;
    }
    for (const auto& earlier : dumps) {
      if (earlier->file.OpenedStatus().reaches &&
          earlier->file.OpenedStatus().reaches == dump->file.OpenedStatus().reaches) {
        refuse(Refusal::OneDumpTwice);
        frame::Say(Plain(), Message::MendOneDump, {frame::Path("first", earlier->path), frame::Path("other", path)});
        tally.failures.push_back({frame::FailureKind::Other, path});
        return false;
      }
    }
    bool damaged = false;
    if (const d88::OtherFormat format = d88::OtherFormatOf(dump->image, dump->Length(), &damaged);
        format != d88::OtherFormat::None) {
      refuse(Refusal::NotAD88, format, damaged);
      frame::Say(
          Plain(), Message::MendNotAD88,
          {Composed("why", frame::NotAD88(TheVoice(), format, frame::Path("image", path), dump->Length(), damaged))});
      tally.failures.push_back({frame::FailureKind::Other, path});
      return false;
    }
    dump->disks = DisksOf(dump->View(), static_cast<int>(dumps.size()));
    dump->diskCount = dump->disks.size();
    dump->cutShort = WhereCutShort(dump->image, dump->Length());
    if (dump->image.IoError()) {
      refuse(Refusal::CannotRead);
      frame::Say(Plain(), Message::CannotReadImage,
                 {frame::Path("image", path), frame::Reason("reason", dump->image.IoError(), TheVoice().language)});
      tally.failures.push_back({frame::FailureKind::ImageUnreadable, path});
      return false;
    }
    if (dump->disks.empty()) {
      refuse(Refusal::NoDisk);
      frame::Say(Plain(), Message::MendNoDisk, {frame::Path("image", path)});
      tally.failures.push_back({frame::FailureKind::Other, path});
      return false;
    }
    dumps.push_back(std::move(dump));
  }
  const std::vector<std::string> names = ShortNames(paths);
  for (std::size_t k = 0; k < dumps.size(); ++k) dumps[k]->name = names[k];
  return true;
}

// The dumps as the data lists them: those opened, named as the text names
// them once all are.
void AddDumps(const Dumps& dumps, MendData& data) {
  for (const auto& dump : dumps) {
    data.AddDump(
        {dump->path, dump->name.empty() ? dump->path : dump->name, dump->Length(), dump->diskCount, dump->cutShort});
  }
}

// The dumps' lines: each name and path, and where one is cut short.
void SayDumps(const Dumps& dumps) {
  for (const auto& dump : dumps) {
    d88os::WriteText(stdout, frame::Compose(TheVoice(), Message::MendDumpLine,
                                            {frame::Path("name", dump->name), frame::Path("path", dump->path),
                                             frame::Counted("count", static_cast<std::uint64_t>(dump->diskCount))}) +
                                 "\n");
  }
  // A second pass, so that the dumps are all listed before the first line on one cut short.
  for (const auto& dump : dumps) {
    if (!dump->cutShort) continue;
    d88os::WriteText(stdout, frame::Compose(TheVoice(), Message::MendDumpCutShort,
                                            {frame::Path("name", dump->name),
                                             {"disk", std::to_string(dump->cutShort->disk)},
                                             {"track", std::to_string(dump->cutShort->track)}}) +
                                 "\n");
  }
}

// Says which dumps hold the same bytes: two reads that agree everywhere,
// mended as any others. False after a diagnostic when a read failed.
bool SaySameBytes(Dumps& dumps, frame::RunTally& tally, MendData* data, bool quiet) {
  for (std::size_t a = 0; a < dumps.size(); ++a) {
    for (std::size_t b = a + 1; b < dumps.size(); ++b) {
      if (dumps[a]->Length() != dumps[b]->Length()) continue;
      std::error_code error;
      const bool same = SameBytes(dumps[a]->Source(), dumps[b]->Source(), dumps[a]->Length(), error);
      if (error) {
        if (data != nullptr) data->Refuse(Refusal::CannotRead, static_cast<int>(a));
        frame::Say(Plain(), Message::CannotReadImage,
                   {frame::Path("image", dumps[a]->path + ", " + dumps[b]->path),
                    frame::Reason("reason", error, TheVoice().language)});
        tally.failures.push_back({frame::FailureKind::ImageUnreadable, dumps[a]->path});
        return false;
      }
      if (same && !quiet) {
        d88os::WriteText(stdout,
                         frame::Compose(TheVoice(), Message::MendSameBytes,
                                        {frame::Path("first", dumps[a]->name), frame::Path("other", dumps[b]->name)}) +
                             "\n");
      }
    }
  }
  return true;
}

// Whether the output names a file in a folder that is there; false after a
// diagnostic. Told before any dump is read.
bool OutputCanBeNamed(const std::string& output, frame::RunTally& tally, MendData* data) {
  const fs::path target = PathOf(output);
  std::error_code error;
  const bool folderName = output.empty() || target.filename().empty() || target.filename() == "." ||
                          target.filename() == ".." ||
                          d88os::StatusOf(output.c_str(), error).kind == d88os::EntryKind::Directory;
  if (folderName) {
    if (data != nullptr) data->Refuse(Refusal::OutputNotAFile);
    frame::Say(Plain(), Message::MendOutputNoFile, {frame::Path("image", output)});
    tally.failures.push_back({frame::FailureKind::Other, output});
    return false;
  }
  if (const fs::path folder = target.parent_path(); !folder.empty()) {
    const d88os::EntryStatus status = d88os::StatusOf(Utf8Of(folder).c_str(), error);
    if (!error && status.kind == d88os::EntryKind::Missing)
      error = std::make_error_code(std::errc::no_such_file_or_directory);
    if (error) {
      if (data != nullptr) data->Refuse(Refusal::OutputFolder);
      frame::Say(Plain(), Message::CannotGoToFolder,
                 {frame::Path("image", output), frame::Reason("reason", error, TheVoice().language)});
      tally.failures.push_back({frame::FailureKindOf(error, false), output});
      return false;
    }
  }
  return true;
}

// The mend of `paths` into `output`; the exit status, and with `answer` what
// the image holds.
int Mend(const std::string& output, const std::vector<std::string>& paths, bool verbose, frame::RunTally& tally,
         MendAnswer* answer = nullptr, const Forms& forms = {}, Dumps openedAhead = {}) {
  MendData* data = forms.data;
  if (!OutputCanBeNamed(output, tally, data)) return ExitFailure;
  Dumps dumps;
  const bool opened = OpenDumps(paths, dumps, tally, data, openedAhead);
  if (data != nullptr) AddDumps(dumps, *data);
  if (!opened) return ExitFailure;
  std::vector<std::vector<DumpDisk>> disks;
  for (const auto& dump : dumps) disks.push_back(std::move(dump->disks));
  const Pairing pairing = PairDisks(disks);
  if (!pairing.inCommon) {
    if (data != nullptr) data->Refuse(Refusal::NoDiskInCommon);
    frame::Say(Plain(), Message::MendNoDiskInCommon);
    tally.failures.push_back({frame::FailureKind::Other, output});
    return ExitFailure;
  }
  if (!forms.quiet) SayDumps(dumps);
  if (!SaySameBytes(dumps, tally, data, forms.quiet)) return ExitFailure;

  // A directory lists no more disks than this: one more would be lost.
  if (pairing.disks.size() > static_cast<std::size_t>(d88::MaxDisks)) {
    if (data != nullptr) data->Refuse(Refusal::TooManyDisks);
    frame::Say(Plain(), Message::MendTooManyDisks,
               {{"count", std::to_string(pairing.disks.size())}, {"max", std::to_string(d88::MaxDisks)}});
    tally.failures.push_back({frame::FailureKind::Other, output});
    return ExitFailure;
  }

  // The output is written in its own folder, under its own name.
  const fs::path target = PathOf(output);
  const std::string name = Utf8Of(target.filename());
  if (const fs::path folder = target.parent_path(); !folder.empty()) {
    std::error_code error;
    if (!d88os::SetCurrentFolder(Utf8Of(folder).c_str(), error)) {
      if (data != nullptr) data->Refuse(Refusal::OutputFolder);
      frame::Say(Plain(), Message::CannotGoToFolder,
                 {frame::Path("image", output), frame::Reason("reason", error, TheVoice().language)});
      tally.failures.push_back({frame::FailureKindOf(error, false), output});
      return ExitFailure;
    }
  }
  std::vector<frame::ImageGuard> guards;
  for (const auto& dump : dumps) {
    // Told from the output by its absolute path, named as the user gave it.
    guards.push_back(frame::GuardOf(dump->file, dump->absolute.c_str()));
    guards.back().path = dump->path.c_str();
  }
  frame::RunFrame run{ProgramName, paths.front().c_str(),       guards.front(), stdout,
                      stderr,      &d88os::SystemOutputFiles(), TheVoice()};
  run.moreInputs = std::span(guards).subspan(1);

  // Made first: once the image has its name, nothing but the folder's
  // flush may fail the run.
  const std::string written =
      frame::Compose(TheVoice(), Message::MendWritten,
                     {frame::Path("image", output), frame::Counted("count", pairing.disks.size())}) +
      "\n";
  if (data != nullptr) data->ExpectDisks(pairing.disks.size());
  MendedImage image(dumps, pairing, run, guards, verbose, forms);
  bool wrote = false;
  if (forms.page.empty() || data == nullptr) {
    wrote = frame::WriteOutput(run, tally, name.c_str(), image, output.c_str());
  } else {
    // The page beside the image: both or neither take their names.
    PageOfTheMend page(*data, TheVoice().language);
    const std::string pageShown = frame::PathIn(frame::FolderOf(output), forms.page);
    const frame::MadeOutput outputs[] = {{name.c_str(), &image, output.c_str()},
                                         {forms.page.c_str(), &page, pageShown.c_str()}};
    wrote = frame::WriteOutputsTogether(run, tally, outputs);
  }
  if (!wrote || !frame::FinishOutputs(run, tally)) {
    if (image.readFailed) tally.failures.back().kind = frame::FailureKind::ImageUnreadable;
    if (data != nullptr) data->Refuse(Refusal::NotWritten);
    return ExitFailure;
  }
  if (data != nullptr) data->Written();
  if (!forms.quiet) {
    d88os::WriteText(stdout, written);
    d88os::WriteText(stdout, image.answerText);
  }
  if (answer != nullptr) *answer = image.answer;
  return frame::FinishStandardOutput(run) ? ExitSuccess : ExitFailure;
}

}  // namespace

std::string MendedNameFor(const std::string& dump, frame::Language language) {
  const std::string file = frame::FileNameOf(dump);
  const std::size_t dot = file.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
  // In UTF-8, as every path of a run from Explorer is.
  return stem + frame::Compose(frame::ConsoleVoice(language), Message::MendedNameSuffix) + ".d88";
}

namespace {

// The dumps in the order InContentOrder says; each that opens is kept open
// in `opened`, held whole as the mend holds it, so that the mend reads it no
// more.
std::vector<std::string> InContentOrder(const std::vector<std::string>& dumps, Dumps& opened) {
  struct Ranked {
    std::string path;
    std::int64_t marked;
  };
  std::vector<Ranked> ranked;
  std::uint64_t room = DumpFile::HeldRoom;
  for (const std::string& path : dumps) {
    auto dump = std::make_unique<Dump>();
    std::error_code error;
    std::int64_t marked = 0;
    // One that does not open is opened again by the mend, which says why.
    if (dump->Open(path.c_str(), error, room)) {
      marked = MarkedSectors(dump->image, dump->Length());
      dump->path = path;
      opened.push_back(std::move(dump));
    }
    ranked.push_back({path, marked});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return a.marked != b.marked ? a.marked < b.marked : frame::FileNameOf(a.path) < frame::FileNameOf(b.path);
  });
  std::vector<std::string> paths;
  for (const Ranked& dump : ranked) paths.push_back(dump.path);
  return paths;
}

}  // namespace

std::vector<std::string> InContentOrder(const std::vector<std::string>& dumps) {
  Dumps opened;
  return InContentOrder(dumps, opened);
}

int Run(int argc, char** argv) {
  const CommandLine line = Parse(argc, argv);
  if (line.wrong || (line.json && line.html) || (!line.help && !line.version && !line.outputGiven)) {
    if (!line.unknown.empty()) frame::Say(Plain(), Message::UnknownOption, {{"option", line.unknown}});
    SayUsage(stderr);
    return ExitFailure;
  }
  if (line.help) {
    SayUsage(stdout);
    return ExitSuccess;
  }
  if (line.version) {
    d88os::PrintText(stdout, "%s %s\n", ProgramName, D88CUT_VERSION);
    return ExitSuccess;
  }
  if (line.dumps.size() < 2) {
    frame::Say(Plain(), Message::MendNeedsTwoDumps);
    return ExitFailure;
  }
  frame::RunTally tally;
  if (!line.json && !line.html) return Mend(line.output, line.dumps, line.verbose, tally);
  // The account as data or a page, whatever the run's end: a refused run's too.
  MendData data(line.output);
  int status = Mend(line.output, line.dumps, line.verbose, tally, nullptr, {&data, true, ""});
  d88os::WriteText(stdout, line.json ? data.Document() : MendPage(data, TheVoice().language));
  if (!frame::FinishStandardOutput(Plain()) && status == ExitSuccess) status = ExitFailure;
  return status;
}

int RunFromExplorer(int argc, char** argv) {
  const frame::Language language = TheVoice().language;
  if (argc < 3) {
    SayUsage(stderr);
    const frame::Voice voice = frame::ConsoleVoice(language);
    // One file dropped is a mistake to name; a double click, none.
    std::string text = argc == 2 ? frame::Compose(voice, Message::SummaryMendOneDropped, {frame::Path("file", argv[1])})
                                 : std::string();
    frame::SayAndWait(text + frame::Compose(voice, Message::MendDropTwo), language);
    return ExitFailure;
  }
  std::vector<std::string> dropped(argv + 1, argv + argc);
  Dumps opened;
  const std::vector<std::string> paths = InContentOrder(dropped, opened);
  const std::string output = frame::PathIn(frame::FolderOf(paths.front()), MendedNameFor(paths.front(), language));
  frame::RunTally tally;
  MendAnswer answer;
  // Its page beside it, named after it: the image's file name and ".d88mend.html".
  MendData data(output);
  const std::string page = frame::FileNameOf(output) + ".d88mend.html";
  const int status = Mend(output, paths, false, tally, &answer, {&data, false, page}, std::move(opened));
  const std::string summary = status == ExitSuccess
                                  ? MendSummary(output, frame::PathIn(frame::FolderOf(output), page), answer, language)
                                  : frame::FailureSummary(output, tally, language);
  frame::SayAndWait(summary, language);
  return status;
}

}  // namespace d88mend
