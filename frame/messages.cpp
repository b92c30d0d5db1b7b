#include "frame/messages.h"

#include <array>
#include <cerrno>
#include <system_error>

#include "d88/d88_format.h"
#include "platform/os_file.h"
#include "platform/text_encoding.h"

namespace frame {

namespace {

using M = Message;

constexpr MessageText Texts[] = {
    {M::CannotWrite, "{program}: cannot write {file}: {reason}", "{program}: {file} を書き出せません: {reason}"},
    {M::CannotRemove, "{program}: cannot remove {file}: {reason}", "{program}: {file} を削除できません: {reason}"},
    {M::CannotFlushFolder, "{program}: cannot flush the current folder: {reason}",
     "{program}: 現在のフォルダーの内容をディスクに書き込めません: {reason}"},
    {M::CannotReadImage, "{program}: cannot read {image}: {reason}", "{program}: {image} を読み込めません: {reason}"},
    {M::ImageChanged, "{program}: {image}: the image changed while it was read",
     "{program}: {image}: 読み込みの途中でイメージが変わりました"},
    {M::CannotGoToFolder, "{program}: cannot go to the folder of {image}: {reason}",
     "{program}: {image} のフォルダーに移動できません: {reason}"},
    {M::CannotWriteStandardOutput, "{program}: cannot write standard output: {reason}",
     "{program}: 標準出力に書き込めません: {reason}"},
    {M::CannotOpenImage, "{program}: cannot open {image}: {reason}", "{program}: {image} を開けません: {reason}"},
    {M::ImageRefused, "{program}: {image}: {reason}", "{program}: {image}: {reason}"},
    {M::SectorMarkedDamaged,
     "{program}: {file}: sector {sector} is marked in the image as read with {damage} ({status})",
     "{program}: {file}: セクター {sector} は、イメージの中で読み取りエラー ({damage}、{status}) と記録されています"},
    {M::RunBrokeOff, "{program}: {file} not written: its run broke off after {got} of {wanted} bytes",
     "{program}: {file} は書き出していません: セクターの並びが {wanted} バイト中 {got} バイトで途切れています"},
    {M::ReasonIsTheImage, "it is the image being read", "読み込み中のイメージそのものです"},
    {M::ReasonHoldsTheImage, "it holds the image's bytes", "イメージと同じ内容のファイルです"},
    {M::ReasonCannotTellFromTheImage, "it cannot be told from the image ({reason})",
     "イメージと同じファイルかどうか確かめられません ({reason})"},
    {M::ReasonImageFileUnknown, "the image file cannot be told from it ({reason})",
     "イメージのファイルと区別できません ({reason})"},
    {M::ErrorPermissionDenied, "Permission denied", "書き込む権限がありません"},
    {M::ErrorNotPermitted, "Operation not permitted", "この操作は許可されていません"},
    {M::ErrorNoSuchFile, "No such file or directory", "ファイルが見つかりません"},
    {M::ErrorIsADirectory, "Is a directory", "フォルダーです"},
    {M::ErrorNoSpace, "No space left on device", "ディスクの空きが足りません"},
    {M::ErrorReadOnlyFileSystem, "Read-only file system", "読み取り専用のファイルシステムです"},
    {M::ErrorBrokenPipe, "Broken pipe", "パイプの読み手がいなくなりました"},
    {M::ErrorInputOutput, "Input/output error", "入出力エラーが起きました"},
    {M::ErrorNameTooLong, "File name too long", "ファイル名が長すぎます"},
    {M::ErrorFileExists, "File exists", "同じ名前のファイルがあります"},
    {M::ErrorNotARegularFile, "not a regular file", "通常のファイルではありません"},
    {M::ErrorPipe, "a pipe cannot be read by position", "パイプは位置を指定して読み込めません"},
    {M::ErrorOpenElsewhere, "the file is open in another program", "ファイルが別のプログラムで開かれています"},
    {M::DamageDataCrc, "a data CRC error", "データの CRC エラー"},
    {M::DamageIdCrc, "an ID CRC error", "ID の CRC エラー"},
    {M::DamageNoAddressMark, "no address mark", "アドレスマークなし"},
    {M::DamageNoDataMark, "no data mark", "データマークなし"},
    {M::DamageOther, "an error", "エラー"},
    {M::DropOnD88cut,
     "\nDrop D88 image files on d88cut.exe (as many as you like).\n"
     "The files it cuts go into the folder of the image.\n",
     "\nd88cut.exe の上に D88 イメージファイルをドロップしてください (いくつでもかまいません)。\n"
     "切り出したファイルは、イメージと同じフォルダーにできます。\n"},
    {M::DropOnD88info,
     "\nDrop D88 image files on d88info.exe (as many as you like).\n"
     "It shows a report of what each holds, and also writes it as a text file into the folder of the image.\n",
     "\nd88info.exe の上に D88 イメージファイルをドロップしてください (いくつでもかまいません)。\n"
     "中身のレポートを画面に出し、イメージと同じフォルダーにテキストファイルとしても書き出します。\n"},
    {M::PressAKey, "\nPress any key to close this window.\n", "\n何かキーを押すと、このウィンドウを閉じます。\n"},
    {M::SummaryFailed, "  The run failed; the messages above say why.\n",
     "  失敗しました。上のメッセージをご覧ください。\n"},
    {M::SummaryWrittenBeforeFailing, "  Files written: {count} ({folder})\n",
     "  書き出せたファイル: {count} 個 ({folder})\n"},
    {M::SummaryWritten, "  {count} files written: {folder}\n", "  {count} 個のファイルを書き出しました: {folder}\n"},
    {M::SummaryNothingToCut, "  Disks of the set were found, but none has files to cut.\n",
     "  セットのディスクは見つかりましたが、切り出すファイルはありませんでした。\n"},
    {M::SummaryNoDiskOfTheSet,
     "  No disk of the set was found.\n"
     "  Drop the image on d88info.exe to see what it holds.\n",
     "  このセットのディスクは見つかりませんでした。\n"
     "  イメージの中身は、d88info.exe の上にドロップすると分かります。\n"},
    {M::SummaryReportWritten, "  Report written: {file}\n", "  レポートを書き出しました: {file}\n"},
    {M::SummaryReplacedEarlier, "  They replaced the files of the same names that {earlier} gave.\n",
     "  {earlier} から書き出した同じ名前のファイルは、このイメージのものに置き換わりました。\n"},
    {M::RemedyFolderNotWritable,
     "  The folder cannot be written ({files}): copy the image to a folder you can write to, such as the desktop, "
     "and drop it again.\n",
     "  フォルダーに書き込めません ({files})。イメージをデスクトップなど書き込めるフォルダーにコピーして、"
     "もう一度ドロップしてください。\n"},
    {M::RemedyOpenElsewhere, "  Open in another program ({files}): close it there and drop the image again.\n",
     "  別のプログラムで開かれています ({files})。そのプログラムで閉じてから、もう一度ドロップしてください。\n"},
    {M::RemedyFolderDropped, "  This is a folder: drop the image files inside it.\n",
     "  フォルダーがドロップされました。中にあるイメージファイルをドロップしてください。\n"},
    {M::RemedyCannotRead,
     "  The image cannot be read: copy it again from where it came from, or use another dump of the disks.\n",
     "  イメージを読み込めません。元の場所からコピーし直すか、ほかのダンプをお使いください。\n"},
    {M::InfoUsage,
     "Usage: d88info IMAGE\n"
     "       d88info --help | --version\n"
     "Shows every disk of a D88 image: its offset, size, name and media type, whether\n"
     "d88cut recognises it (and why not), the files d88cut would cut from it and\n"
     "whether their runs can be read, and the sector IDs of every track, with\n"
     "what the dump says of its sectors and where the image's structure is odd.\n",
     "使い方: d88info イメージ\n"
     "        d88info --help | --version\n"
     "D88 イメージのディスクごとに、位置、大きさ、名前、メディアの種類、d88cut が\n"
     "認識するかどうか (しない場合はその理由)、d88cut が切り出すファイルと、その\n"
     "セクターを読み込めるかどうかを示し、トラックごとのセクター ID と、ダンプが\n"
     "セクターに残した記録、イメージの構造の変わった点を示します。\n"},
};

static_assert(std::size(Texts) == static_cast<std::size_t>(M::InfoUsage) + 1, "every message has its texts");

constexpr bool InOrder() {
  for (std::size_t k = 0; k < std::size(Texts); ++k) {
    if (static_cast<std::size_t>(Texts[k].id) != k) return false;
  }
  return true;
}
static_assert(InOrder(), "the catalogue lists the messages in the order of Message");

// Text in the voice's character set; as it is where it cannot be converted.
std::string InCharset(const Voice& voice, std::string_view utf8) {
  if (voice.charset == nullptr || std::string_view(voice.charset) == d88os::Utf8) return std::string(utf8);
  return d88os::FromUtf8(utf8, voice.charset).value_or(std::string(utf8));
}

std::string ValueIn(const Voice& voice, const Argument& argument) {
  switch (argument.kind) {
    case Argument::Kind::Path:
      if (!voice.pathsAreUtf8 || !d88os::IsUtf8(argument.value)) return argument.value;  // its bytes
      return InCharset(voice, argument.value);
    case Argument::Kind::SystemText:
#ifdef _WIN32
      // The system's words are in the ANSI code page, Japanese on a Japanese Windows.
      if (voice.charset != nullptr && !d88os::IsUtf8(argument.value)) {
        if (const auto utf8 = d88os::ToUtf8(argument.value, d88os::WindowsAnsi)) return InCharset(voice, *utf8);
        return argument.value;
      }
#endif
      return InCharset(voice, argument.value);
    case Argument::Kind::Text:
      return InCharset(voice, argument.value);
    case Argument::Kind::Composed:
      return argument.value;
  }
  return argument.value;
}

}  // namespace

std::span<const MessageText> Catalogue() { return Texts; }

std::string PathText(const Voice& voice, const std::string& path) { return ValueIn(voice, Path("path", path)); }

std::string Compose(const Voice& voice, Message message, std::span<const Argument> arguments) {
  const MessageText& texts = Texts[static_cast<std::size_t>(message)];
  const std::string_view pattern = voice.language == Language::Japanese ? texts.japanese : texts.english;
  std::string out;
  std::size_t at = 0;
  while (at < pattern.size()) {
    const std::size_t open = pattern.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    if (close == std::string_view::npos) {
      out += InCharset(voice, pattern.substr(at));
      break;
    }
    out += InCharset(voice, pattern.substr(at, open - at));
    const std::string_view name = pattern.substr(open + 1, close - open - 1);
    const Argument* argument = nullptr;
    for (const Argument& candidate : arguments) {
      if (candidate.name == name) argument = &candidate;
    }
    out += argument != nullptr ? ValueIn(voice, *argument) : InCharset(voice, pattern.substr(open, close - open + 1));
    at = close + 1;
  }
  return out;
}

Argument Reason(std::string_view name, const std::error_code& error, Language language) {
  const auto words = [&](Message message) {
    const MessageText& texts = Texts[static_cast<std::size_t>(message)];
    return Argument{name, language == Language::Japanese ? texts.japanese : texts.english};
  };
  if (error.category() == d88os::FileErrorCategory()) {
    switch (static_cast<d88os::FileError>(error.value())) {
      case d88os::FileError::NotRegularFile:
        return words(M::ErrorNotARegularFile);
      case d88os::FileError::Pipe:
        return words(M::ErrorPipe);
      case d88os::FileError::OpenElsewhere:
        return words(M::ErrorOpenElsewhere);
    }
  }
  if (error.category() == std::generic_category()) {
    switch (error.value()) {
      case EACCES:
        return words(M::ErrorPermissionDenied);
      case EPERM:
        return words(M::ErrorNotPermitted);
      case ENOENT:
        return words(M::ErrorNoSuchFile);
      case EISDIR:
        return words(M::ErrorIsADirectory);
      case ENOSPC:
        return words(M::ErrorNoSpace);
      case EROFS:
        return words(M::ErrorReadOnlyFileSystem);
      case EPIPE:
        return words(M::ErrorBrokenPipe);
      case EIO:
        return words(M::ErrorInputOutput);
      case ENAMETOOLONG:
        return words(M::ErrorNameTooLong);
      case EEXIST:
        return words(M::ErrorFileExists);
      default:
        break;
    }
  }
  return {name, error.message(), Argument::Kind::SystemText};
}

Message DamageMessage(std::uint8_t status) {
  switch (status) {
    case d88::SectorStatus::DataCrcError:
      return M::DamageDataCrc;
    case d88::SectorStatus::IdCrcError:
      return M::DamageIdCrc;
    case d88::SectorStatus::NoAddressMark:
      return M::DamageNoAddressMark;
    case d88::SectorStatus::NoDataMark:
      return M::DamageNoDataMark;
    default:
      return M::DamageOther;
  }
}

}  // namespace frame
