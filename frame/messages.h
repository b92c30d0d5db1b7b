// The catalogue of messages: every text the programs write beyond the disk
// set's fixed lines (the recognition lines, "cutting ... NAME", the usage
// line and the Shift-JIS open-failure line, which stay byte for byte what
// they are in every language). Each message has an identity, an English and
// a Japanese template, and named parameters, "{file}", filled in as a whole:
// no sentence is put together across functions. The printing calls of the
// programs take a message identity (frame::Say, frame::Compose); a text that
// is not in here has no way out but the fixed lines'.
//
// Templates are UTF-8; frame::Voice says in which character set they reach
// the user. The Japanese is written as a careful Japanese software writer
// would: polite form for sentences addressed to the user, and one term for
// one thing, one thing for each term (the glossary; a new text takes its
// words from here, and a word that is not here is added here first):
//
//   image       イメージ (the D88 file; an image file: イメージファイル)
//   disk        ディスク (the floppy in the image, never the computer's own
//               storage, which is ドライブ: "ドライブの空きが足りません")
//   disk set    ディスクセット ("the set": セット)
//   track       トラック        sector     セクター
//   record      レコード: one stored copy of a sector in a track (its
//               header and data); never 記録, which is only the verb
//               (記録されている, "the dump records")
//   file        ファイル        folder     フォルダー
//   write       書き出す (an output file), 書き込む (a folder, a stream)
//   read        読み込む (the program reads); 読み取る (the drive read the
//               floppy, when the dump was made)
//   cut         切り出す        report     レポート
//   page        ページ: d88info's report as an HTML file
//   drop        ドロップする (on a program's icon; never 指定する)
//   dump        ダンプ (one image made from the floppies)
//   mend        修復する: make one image of several dumps; choosing a copy
//               of a sector is 選ぶ, not 修復
//   marked      読み取りエラー: a sector whose record the dump marks as badly
//               read ("読み取りエラーのセクター"); never 損傷
//   status      ステータス (the FDC status byte a record carries); never 状態
//   density     密度 (FM, MFM)
//   offset      位置: a byte offset in the image file ("位置 392368"),
//               and only that; bytes within a file: "MUS001 の 1024～1279
//               バイト目"
//   size        大きさ: the bytes a thing takes ("大きさ 392368 バイト",
//               "ディスクの大きさの欄"); never サイズ, but in サイズコード,
//               the name of a sector's size code N
//   top bit     最上位ビットが 1 (never 立っている)
//   order       順番: a place in a sequence ("ディスクを順番で組み合わせる"),
//               never 位置
//   directory   ディスクの並び: the chain of disks a D88 file holds; 並び
//               alone for nothing else
//   run         連続セクター: the sectors a cut reads one after another
//   hidden disk 隠れたディスク: a disk header the directory does not reach
//               (inside a disk's size, past padding, past the 64th); never
//               未到達
//   protection  書き込み禁止: a disk that cannot be written (never 書込禁止);
//               the header's byte that says so, as a label: 保護
//   exit status 終了ステータス (never 終了コード)
//   standard stream  標準ストリーム: 標準入力, 標準出力, 標準エラー出力;
//               the null device: ヌルデバイス
//   labels      nouns, as a column's heading is ("データ不足:", "隠れたディスク",
//               the map's "レコード不足", "読み込みなし", "構造の不整合"),
//               never an adjective
//   counters    ディスク N 枚; ファイル・レコード N 個 (never 件); tracks and sectors
//               are their own counters ("80 トラック", "18 セクター"); one
//               thing: 1 つ. Digits always, a space between a number and
//               the words around it (never ひとつ or 一つ)
//   a range     MUS100～MUS113, ディスク A～D, トラック 80～163: the full-width
//               tilde (U+FF5E),
//               which CP932 holds on every platform (U+301C does not
//               survive Windows' conversion); ranges in English: MUS100-MUS113.
//               A sector ID run is a notation, the same in every language:
//               3/1/1-18/1
//   lists       、 between the items of a list, one separator a list; the
//               details of an item in one pair of parentheses after it
#ifndef D88CUT_FRAME_MESSAGES_H
#define D88CUT_FRAME_MESSAGES_H

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "d88/other_formats.h"
#include "frame/language.h"

namespace frame {

enum class Message {
  // Diagnostics of every program.
  CannotWrite,
  CannotRemove,
  CannotFlushFolder,
  CannotReadImage,
  ImageChanged,
  CannotGoToFolder,
  CannotWriteStandardOutput,
  CannotOpenImage,
  ImageRefused,
  OutOfMemory,
  CannotGuardStandardStream,
  UnknownOption,
  // d88cut's warnings.
  SectorMarkedDamaged,
  SectorOfDiskMarkedDamaged,
  RunBrokeOff,
  // Why an output's name is left alone ({reason} of CannotWrite).
  ReasonIsTheImage,
  ReasonHoldsTheImage,
  ReasonHoldsADump,
  ReasonCannotTellFromTheImage,
  ReasonImageFileUnknown,
  // The reasons the programs name themselves (the error-word table).
  ErrorPermissionDenied,
  ErrorNotPermitted,
  ErrorNoSuchFile,
  ErrorIsADirectory,
  ErrorNoSpace,
  ErrorReadOnlyFileSystem,
  ErrorBrokenPipe,
  ErrorInputOutput,
  ErrorNameTooLong,
  ErrorFileExists,
  ErrorNotADirectory,
  ErrorLinkLoop,
  ErrorNotARegularFile,
  ErrorPipe,
  ErrorOpenElsewhere,
  // What the dump says of a damaged sector ({damage}).
  DamageDataCrc,
  DamageIdCrc,
  DamageNoAddressMark,
  DamageNoDataMark,
  DamageOther,
  // The same, of several sectors in a row.
  DamagesDataCrc,
  DamagesIdCrc,
  DamagesNoAddressMark,
  DamagesNoDataMark,
  DamagesOther,
  // Runs from Explorer.
  DropOnD88cut,
  DropOnD88info,
  PressAKey,
  SummaryFailed,
  SummaryOutOfMemory,
  SummaryWrittenBeforeFailing,
  SummaryWritten,
  SummaryNothingToCut,
  SummaryNoDiskOfTheSet,
  SummaryReportWritten,
  SummaryReplacedEarlier,
  SummaryDamaged,
  SummaryMissed,
  SummaryReplacedByDamaged,
  SummaryMendRemedy,
  SummaryNameMore,
  SummaryInfoWhole,
  SummaryInfoDamaged,
  SummaryInfoMissed,
  SummaryInfoHidden,
  SummaryInfoNothing,
  SummaryMendStillMarked,
  SummaryMendNoneMarked,
  SummaryMendTouches,
  SummaryMendNext,
  SummaryMendOneDropped,
  MendedNameSuffix,
  RemedyFolderNotWritable,
  RemedyDriveFull,
  RemedyOpenElsewhere,
  RemedyFolderDropped,
  RemedyCannotRead,
  // d88info's usage.
  InfoUsage,
  // d88info's report, word for word.
  RCutShort,
  RDetailLeftOut,
  RPlaceFirstLine,
  RPlaceDisk,
  RPlaceTrack,
  RPlaceDirectoryEnd,
  RNotProtected,
  RWriteProtected,
  RNoImage,
  RNoSuchTrackIndex,
  RNoEntry,
  REntryTopBit,
  REntryBeyondDisk,
  RRanOnPast,
  RComplete,
  RNoSuchSizeCode,
  RNoSuchNumber,
  RTrackNotRead,
  RNoSuchRecord,
  RNoSuchRecordBeforeEnd,
  RCountZeroFirst,
  RRecordHolds,
  RFileEndsInData,
  RReadFailed,
  RAtSector,
  RNotOfSetNoBootSector,
  RNotOfSetBootShort,
  RNotOfSetTrack0,
  RNotOfSetNoBootBecause,
  RNotOfSetSignature,
  RNotOfSetKind,
  RBootSectorMarked,
  RBootSectorCopyOfSet,
  RAllInFile,
  RPartInFile,
  RDirectoryEmpty,
  RDirectoryEndsAfter,
  RFileEndsThere,
  ROnlyBytesFollow,
  RHeaderUnreadable,
  RListsAtMost,
  RSizeTopBit,
  RNextBeyondRange,
  RUnreadFollow,
  RPastTheLimit,
  RDamagedList,
  RDamagedItem,
  RBytesOf,
  RDeletedList,
  RDeletedItem,
  RDamagedItemRead,
  RStoredList,
  RStoredItem,
  RStoredTwice,
  RStoredTimes,
  RCutLine,
  RCutFull,
  RCutFullDamaged,
  RCutNotAtAll,
  RCutPartly,
  RNotRead,
  RUnused,
  RSameRecords,
  RSameRecordsOfDisk,
  RTrackLine,
  RTracksLine,
  RShortTable,
  RHidden,
  RHiddenReach,
  RHiddenReachOfDisk,
  RHiddenAfterTheDisks,
  RHiddenMore,
  RHiddenMoreOfTheSet,
  RUnreachedCosts,
  RUnreachedCutsNothing,
  RDiskHeaderLost,
  RDiskLine,
  RNameLine,
  RMediaLine,
  RProtectLine,
  RVerdictLine,
  RTableLine,
  RMapLegend,
  RFilesWhole,
  RFileWithSectors,
  RFilesDamaged,
  RFilesMissed,
  RFilesRemedy,
  RFilesOnHiddenDisks,
  RHiddenDiskFiles,
  NameRange,  // of cut files: MUS100-MUS113, MUS100～MUS113
  RBeyondSignedRange,
  RHiddenLine,
  RDisks,
  RDistinct,
  // A listing of one disk says where it starts; of several, how each does:
  // two sentences of their own, not a count's forms (which PluralForm
  // chooses, as RSameStart's).
  RDiskSingle,
  RDiskRange,
  RSameStart,
  RInsideHeaderAt,
  RInsideHeadersInTurn,
  RInsideTracksAt,
  RInsideTracksEach,
  RInsideLastTrack,
  RZeros,
  RNoDisk,
  RRecords,
  RNoRecord,
  RMixedCounts,
  RListingMore,
  RShort,
  RLong,
  RCopiesDiffer,
  RCopiesAlike,
  RMarkLine,
  RMoreMarked,
  RDiskEndAt,
  RTrackStartAt,
  RFileEnd,
  RDeletedDataStatusMark,
  RStatusWords,
  RStatusOnly,
  RDeletedMark,
  RDeletedData,
  RFm,
  RDensity,
  RNoRecordReadFailed,
  RNoRecordBeyondFile,
  RNoRecordFirstHeader,
  RCountSays,
  RSwapped,
  RIt,
  RRunsOnPastFor,
  RRunsOnPastThrough,
  RRunsOnPastWithin,
  RMoreThanRecords,
  RNotFollowedPast,
  RWalkEndsReadFailedAt,
  RWalkEndsReadFailed,
  RFileEndsInLastRecord,
  RToTheEndOfTheFile,
  RRunsToTheEndOfTheFile,
  RToOffset,
  ListSeparator,
  RSizeNegative,
  RNegativeSize,
  RDoesNotMove,
  // What a file is that is no D88 image.
  RFormatZip,
  RFormatLzh,
  RFormatSevenZip,
  RFormatRar,
  RFormatGzip,
  RFormatBzip2,
  RFormatXz,
  RFormatCab,
  RFormatTar,
  RFormatCpcDsk,
  RFormatImd,
  RFormatTeleDisk,
  RFormatNfd,
  RNotD88Archive,
  RNotD88Damaged,
  RNotD88TarOfAnImage,
  RNotD88Image,
  RNotD88AtAll,
  RNotD88TooShort,
  // d88mend: its usage, its refusals, and what it says of each disk.
  MendUsage,
  MendDropTwo,
  MendNeedsTwoDumps,
  MendNoDisk,
  MendNotAD88,
  MendOneDump,
  MendOutputNoFile,
  MendNoDiskInCommon,
  MendSameBytes,
  MendTooManyDisks,
  MendPastTheRange,
  MendRead,
  MendDiskOfSet,
  MendDiskNotOfSet,
  MendDiskLine,
  MendFromRead,
  MendOneRead,
  MendStillMarkedCount,
  MendTakenFrom,
  MendTally,
  MendMendedCount,
  MendIdRun,
  MendMoreRuns,
  MendDumpLine,
  MendDumpCutShort,
  MendSectorLine,
  MendMended,
  MendMarkedIn,
  MendMarkDamage,
  MendMarkShort,
  MendMarkLong,
  MendMarkNoSize,
  MendMajority,
  MendConflict,
  MendByteMajority,
  MendStillMarked,
  MendStatusDiffers,
  MendMissing,
  MendWritten,
  SummaryMendWritten,
  // d88info's page, and the summary that names it.
  SummaryPageWritten,
  PageTitle,
  PageVerdict,
  PageNothingCut,
  PageDisk,
  PageTracksLeftOut,
  PageLegend,
  PageSound,
  PageMissing,
  PageOtherStatus,
  PageOdd,
  PageCut,
  PageHint,
  PageId,
  PageStatus,
  PageOffset,
  PageTrack,
  // d88mend's page.
  MendPageTitle,
  MendPageNothingWritten,
  MendPageDumps,
  MendPageMended,
  MendPageStatusDiffers,
  MendPageMajority,
  MendPageConflict,
  MendPageByteMajority,
  MendPageStillMarked,
  MendPageHint,
  MendPageLeftOut,
  MendPageCut,
  EndOfMessages  // not a message: how many there are
};

// How many messages there are.
inline constexpr std::size_t MessageCount = static_cast<std::size_t>(Message::EndOfMessages);

// A message's words in one language: its template, or, for a message that
// counts something, a template for each plural form of the language, the
// form a count takes (PluralForm). Every template of a message names the
// same parameters.
inline constexpr std::size_t MaxPluralForms = 2;
struct Wording {
  Message id;
  std::array<const char*, MaxPluralForms> forms;  // [0] always; null past the last
};

// A language's catalogue: every message, in the order of Message. Each
// language has a table of its own (catalogue_*.cpp), checked whole when it
// is compiled; adding a language is adding its table, its plural rule and
// its language rule (doc/development.md).
std::span<const Wording> CatalogueOf(Language language);

// The plural form a count takes in `language`: an index of Wording::forms
// (a message with fewer forms takes its last). English and Japanese: one,
// and any other count; Japanese words most counts alike, and a message
// then has one form only.
std::size_t PluralForm(Language language, std::uint64_t count);

// A parameter's value. A path is converted as paths are (Voice); a system
// text is the system's own words for an error (platform/system_words.h),
// UTF-8, or in the ANSI code page where Windows gave no other; a composed one is a message already in the voice's
// character set; any other text is UTF-8.
struct Argument {
  enum class Kind { Text, Path, SystemText, Composed };
  std::string_view name;
  std::string value;
  Kind kind = Kind::Text;
  // For a number that chooses the message's plural form (Counted).
  std::optional<std::uint64_t> count = std::nullopt;
};
// A count: the number as text, and the plural form it takes. A message
// whose form hangs on a number its template does not show takes one too.
inline Argument Counted(std::string_view name, std::uint64_t count) {
  return {name, std::to_string(count), Argument::Kind::Text, count};
}
inline Argument Path(std::string_view name, std::string value) {
  return {name, std::move(value), Argument::Kind::Path};
}
inline Argument Composed(std::string_view name, std::string value) {
  return {name, std::move(value), Argument::Kind::Composed};
}

// What separates the items of a list in the voice's language.
std::string ListSeparator(const Voice& voice);

// The message with its parameters filled in, in the voice's character set.
// A template's "{name}" without an argument stays as it is.
std::string Compose(const Voice& voice, Message message, std::span<const Argument> arguments);
inline std::string Compose(const Voice& voice, Message message, std::initializer_list<Argument> arguments = {}) {
  return Compose(voice, message, std::span(arguments.begin(), arguments.size()));
}
// The same message appended to `out`: a text of several messages (a line of
// a report) is made in one string, not in a string for each.
void ComposeTo(std::string& out, const Voice& voice, Message message, std::span<const Argument> arguments);
inline void ComposeTo(std::string& out, const Voice& voice, Message message,
                      std::initializer_list<Argument> arguments = {}) {
  ComposeTo(out, voice, message, std::span(arguments.begin(), arguments.size()));
}

// A path as a message carries it in this voice (the usage line's program
// name too).
std::string PathText(const Voice& voice, const std::string& path);

// The words for an error: the catalogue's where it names the error, else
// the system's own.
Argument Reason(std::string_view name, const std::error_code& error, Language language);

// What a file that is no D88 image is, and what to do ("PATH is not a D88
// image but a ZIP archive: unpack it ..."), `image` naming it; empty for None.
std::string NotAD88(const Voice& voice, d88::OtherFormat format, const Argument& image, std::uint64_t length,
                    bool damaged = false);

// A sector's ID and a byte as every message gives them: "3/1/5/1", "0xB0".
std::string SectorIdText(std::int64_t c, std::int64_t h, std::int64_t r, std::int64_t n);
std::string HexByte(std::uint8_t byte);

// The words for what the dump says of a damaged sector: its FDC status
// (d88_format.h), "an error" for a value that has no name; of `sectors` in a
// row that all carry it ("data CRC errors") when there are more than one.
Message DamageMessage(std::uint8_t status, std::int64_t sectors = 1);

}  // namespace frame

#endif  // D88CUT_FRAME_MESSAGES_H
