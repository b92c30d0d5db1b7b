#include "frame/messages.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "d88/d88_format.h"
#include "platform/os_file.h"
#include "platform/system_words.h"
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
    {M::OutOfMemory, "{program}: out of memory: the run stopped, and no file is left half-written",
     "{program}: メモリーが足りないため、中止しました。書きかけのファイルは残っていません"},
    {M::UnknownOption, "{program}: unknown option {option}", "{program}: {option} というオプションはありません"},
    {M::SectorMarkedDamaged,
     "{program}: {file}: sector {sector} is marked in the image as read with {damage} ({status})",
     "{program}: {file}: セクター {sector} は、イメージの中で読み取りエラー ({damage}、{status}) と記録されています"},
    {M::SectorOfDiskMarkedDamaged,
     "{program}: {file}: sector {sector} of disk {disk} ({kind}) is marked in the image as read with {damage} "
     "({status})",
     "{program}: {file}: ディスク {disk} ({kind}) のセクター {sector} は、イメージの中で読み取りエラー ({damage}、"
     "{status}) と記録されています"},
    {M::RunBrokeOff, "{program}: {file} not written: its run broke off after {got} of {wanted} bytes",
     "{program}: {file} は書き出していません: セクターの並びが {wanted} バイト中 {got} バイトで途切れています"},
    {M::ReasonIsTheImage, "it is the image being read", "読み込み中のイメージそのものです"},
    {M::ReasonHoldsTheImage, "it holds the image's bytes", "イメージと同じ内容のファイルです"},
    {M::ReasonCannotTellFromTheImage, "it cannot be told from the image ({reason})",
     "イメージと同じファイルかどうか確かめられません ({reason})"},
    {M::ReasonImageFileUnknown, "the image file cannot be told from it ({reason})",
     "イメージのファイルと区別できません ({reason})"},
    {M::ErrorPermissionDenied, "Permission denied", "アクセスが拒否されました"},
    {M::ErrorNotPermitted, "Operation not permitted", "この操作は許可されていません"},
    {M::ErrorNoSuchFile, "No such file or directory", "見つかりません"},
    {M::ErrorIsADirectory, "Is a directory", "フォルダーです"},
    {M::ErrorNoSpace, "No space left on device", "ドライブの空きが足りません"},
    {M::ErrorReadOnlyFileSystem, "Read-only file system", "読み取り専用のファイルシステムです"},
    {M::ErrorBrokenPipe, "Broken pipe", "パイプの読み取り側が閉じられました"},
    {M::ErrorInputOutput, "Input/output error", "入出力エラーが起きました"},
    {M::ErrorNameTooLong, "File name too long", "ファイル名が長すぎます"},
    {M::ErrorFileExists, "File exists", "同じ名前のファイルがあります"},
    {M::ErrorNotADirectory, "Not a directory", "パスの途中にフォルダーではないファイルがあります"},
    {M::ErrorLinkLoop, "Too many levels of symbolic links", "シンボリックリンクが多すぎるか、循環しています"},
    {M::ErrorNotARegularFile, "not a regular file", "通常のファイルではありません"},
    {M::ErrorPipe, "a pipe cannot be read by position", "パイプは位置を指定して読み込めません"},
    {M::ErrorOpenElsewhere, "the file is open in another program", "ファイルが別のプログラムで開かれています"},
    {M::DamageDataCrc, "a data CRC error", "データの CRC エラー"},
    {M::DamageIdCrc, "an ID CRC error", "ID の CRC エラー"},
    {M::DamageNoAddressMark, "no address mark", "アドレスマークなし"},
    {M::DamageNoDataMark, "no data mark", "データマークなし"},
    {M::DamageOther, "an error", "エラー"},
    {M::DamagesDataCrc, "data CRC errors", "データの CRC エラー"},
    {M::DamagesIdCrc, "ID CRC errors", "ID の CRC エラー"},
    {M::DamagesNoAddressMark, "no address marks", "アドレスマークなし"},
    {M::DamagesNoDataMark, "no data marks", "データマークなし"},
    {M::DamagesOther, "errors", "エラー"},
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
    {M::SummaryOutOfMemory,
     "\n  The run stopped: there was not enough memory. Close other programs, then drop the files again.\n",
     "\n  メモリーが足りないため、中止しました。ほかのプログラムを閉じてから、もう一度ドロップしてください。\n"},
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
    {M::SummaryDamaged, "  Written with badly read sectors: {names}\n", "  読み取りエラーを含むファイル: {names}\n"},
    {M::SummaryMissed, "  Not written, sectors missing: {names}\n",
     "  セクターが欠けて書き出せなかったファイル: {names}\n"},
    {M::SummaryReplacedByDamagedOne, "  Of those, {count} was whole from {earlier} and holds badly read sectors now.\n",
     "  そのうち {count} 個は、{earlier} では読み取りエラーがありませんでした。\n"},
    {M::SummaryReplacedByDamaged, "  Of those, {count} were whole from {earlier} and hold badly read sectors now.\n",
     "  そのうち {count} 個は、{earlier} では読み取りエラーがありませんでした。\n"},
    {M::SummaryMendRemedy, "  Another dump may mend them: drop it on d88mend.exe with this image.\n",
     "  ほかのダンプと一緒に d88mend.exe にドロップすると、直せることがあります。\n"},
    {M::SummaryNameMore, " and {count} more", " ほか {count} 個"},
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
     "セクターについて記録していること、イメージの構造の変わった点を示します。\n"},
    {M::RCutShort,
     "\nthe report is cut short here, in {place}, after {bytes} bytes: a report holds at most {max} bytes",
     "\nレポートはここで打ち切りました ({place}、{bytes} バイトの後): レポートは最大 {max} バイトです"},
    {M::RDetailLeftOutOne,
     "the track lines of {count} disk are left out, to keep the report within {max} bytes; every disk's summary above "
     "is whole",
     "レポートを {max} バイト以内に収めるため、ディスク {count} 枚分のトラックの行を省きました。どのディスクも、"
     "要約は省かずに示しています"},
    {M::RDetailLeftOut,
     "the track lines of {count} disks are left out, to keep the report within {max} bytes; every disk's summary "
     "above is whole",
     "レポートを {max} バイト以内に収めるため、ディスク {count} 枚分のトラックの行を省きました。どのディスクも、"
     "要約は省かずに示しています"},
    {M::RPlaceFirstLine, "its first line", "最初の行"},
    {M::RPlaceDisk, "disk {disk}", "ディスク {disk}"},
    {M::RPlaceTrack, "disk {disk}, track {track}", "ディスク {disk} のトラック {track}"},
    {M::RPlaceDirectoryEnd, "the end of the directory", "ディスクの並びの終わり"},
    {M::RNotProtected, " (not protected)", " (書き込み禁止なし)"},
    {M::RWriteProtected, " (write-protected)", " (書き込み禁止)"},
    {M::RNoImage, "no image", "イメージなし"},
    {M::RNoSuchTrackIndex, "no such track index", "そのトラック番号はありません"},
    {M::RNoEntry, "no entry", "エントリーなし"},
    {M::REntryTopBit, "entry {entry} has the top bit set", "エントリー {entry} は最上位ビットが立っています"},
    {M::REntryBeyondDisk, "entry {entry} is beyond the disk size",
     "エントリー {entry} はディスクの大きさを超えています"},
    {M::RRanOnPast, ", after the walk ran on past {end}", " (読み進むうちに{end}を越えています)"},
    {M::RComplete, "complete", "最後まで読めます"},
    {M::RNoSuchSizeCode, "no sector has that size code", "そのサイズコードのセクターはありません"},
    {M::RNoSuchNumber, "no sector has that number", "その番号のセクターはありません"},
    {M::RTrackNotRead, "the track is not read ({reason})", "トラックを読み込みません ({reason})"},
    {M::RNoSuchRecord, "no such record", "そのレコードはありません"},
    {M::RNoSuchRecordBeforeEnd, "no such record before the end of the file",
     "ファイルの終わりまでにそのレコードはありません"},
    {M::RCountZeroFirst, "a record with sectorCount 0 comes first, at offset {offset}",
     "sectorCount が 0 のレコードが先にあります (位置 {offset})"},
    {M::RRecordHolds, "its record holds {got} of {size} bytes",
     "そのレコードには {size} バイト中 {got} バイトしかありません"},
    {M::RFileEndsInData, "the file ends within its data", "データの途中でファイルが終わっています"},
    {M::RReadFailed, "a read of the image failed ({reason})", "イメージの読み込みに失敗しました ({reason})"},
    {M::RAtSector, "at {id} of track {track}", "トラック {track} の {id} で止まります"},
    {M::RNotOfSetNoBootSector, "not of the set: no boot sector (0/0/1/1 on track 0)",
     "セットのディスクではありません: ブートセクター (トラック 0 の 0/0/1/1) がありません"},
    {M::RNotOfSetBootShort, "not of the set: boot sector short ({got} of {size} bytes)",
     "セットのディスクではありません: ブートセクターが短すぎます ({size} バイト中 {got} バイト)"},
    {M::RNotOfSetTrack0, "not of the set: no boot sector: track 0 is not read ({reason})",
     "セットのディスクではありません: ブートセクターがありません: トラック 0 を読み込みません ({reason})"},
    {M::RNotOfSetNoBootBecause, "not of the set: no boot sector: {why}",
     "セットのディスクではありません: ブートセクターがありません: {why}"},
    {M::RNotOfSetSignature, "not of the set: signature differs",
     "セットのディスクではありません: シグネチャーが違います"},
    {M::RNotOfSetKind, "not of the set: unknown disk-kind byte {byte}",
     "セットのディスクではありません: ディスク種別のバイト {byte} はセットにありません"},
    {M::RBootSectorMarked, "; its boot sector {id} is marked in the image as read with {damage} ({status})",
     "。ブートセクター {id} は、イメージの中で読み取りエラー ({damage}、{status}) と記録されています"},
    {M::RBootSectorCopyOfSet, "; of its {count} copies, d88cut reads the first; copy {n} is the boot sector of {kind}",
     "。ブートセクターのレコードは {count} 個あり、d88cut が読み込むのは最初のレコードです。{n} 番目のレコードは "
     "{kind} "
     "のブートセクターです"},
    {M::RAllInFile, "all in the file", "すべてファイル内"},
    {M::RPartInFile, "of which {count} in the file", "うち {count} バイトがファイル内"},
    {M::RDirectoryEmpty, "the directory holds no disk: {why}", "ディスクの並びにディスクがありません: {why}"},
    {M::RDirectoryEndsAfter, "the directory ends after disk {disk}: {why}",
     "ディスクの並びはディスク {disk} で終わります: {why}"},
    {M::RFileEndsThere, "the file ends there", "そこでファイルが終わっています"},
    {M::ROnlyBytesFollow, "only {count} bytes follow, fewer than a disk header ({size})",
     "続きは {count} バイトだけで、ディスクヘッダー ({size}) に足りません"},
    {M::RHeaderUnreadable, "the disk header at offset {offset} cannot be read ({reason})",
     "位置 {offset} のディスクヘッダーを読み込めません ({reason})"},
    {M::RListsAtMost, "it lists at most {max} disks", "並びに入るディスクは {max} 枚までです"},
    {M::RSizeTopBit, "its size has the top bit set", "ディスクの大きさの最上位ビットが立っています"},
    {M::RNextBeyondRange, "the next disk would start at {offset}, at 2^31 or beyond",
     "次のディスクは位置 {offset} (2^31 以上) から始まることになります"},
    {M::RUnreadFollow, "; {count} bytes of the file follow unread", "。ファイルの残り {count} バイトは読み込みません"},
    {M::RPastTheLimit,
     "a disk header at offset {offset}, past the {max} disks the directory lists: \"{name}\", size {size} "
     "bytes{cost}; in a file of its own, d88cut would read it",
     "ディスクの並びに入る {max} 枚より後ろ、位置 {offset} にディスクヘッダーがあります: \"{name}\"、大きさ "
     "{size} バイト{cost}。別のファイルに分ければ、d88cut はこのディスクを読み込みます"},
    {M::RDamagedList, "; damaged: {list}", "。読み取りエラー: {list}"},
    {M::RDamagedItem, "{id}: {damage} ({status}), {bytes}", "{id}: {damage} ({status})、{bytes}"},
    {M::RBytesOf, "bytes {first}-{last} of {file}", "{file} のバイト {first}-{last}"},
    {M::RDeletedList, "; deleted data, which is no damage: {list}",
     "。削除データ (読み取りエラーではありません): {list}"},
    {M::RDeletedItem, "{id}, {bytes}", "{id} ({bytes})"},
    {M::RDamagedItemRead, "{id}: {damage} ({status})", "{id}: {damage} ({status})"},
    {M::RStoredList, "; {list}; the first copy is read", "。{list}。最初のレコードを読み込みます"},
    {M::RStoredItem, "{id} {stored}", "{id} ({stored})"},
    {M::RStoredTwice, "stored twice", "レコード 2 個"},
    {M::RStoredTimes, "stored {count} times", "レコード {count} 個"},
    {M::RCutLine, "  cut         {name} {count} bytes: {state}", "  切り出し    {name} {count} バイト: {state}"},
    {M::RCutFull, "full", "すべて読めます"},
    {M::RCutNotAtAll, "not at all, {where}: {why}", "読めません。{where}: {why}"},
    {M::RCutPartly, "not written: {got} of {wanted} bytes read, {where}: {why}",
     "書き出せません。{wanted} バイトのうち {got} バイトまで読めます。{where}: {why}"},
    {M::RNotRead, "not read: {reason}", "読み込みません: {reason}"},
    {M::RUnused, "unused: its entry {entry} is the disk's end", "未使用: エントリー {entry} はディスクの終わりです"},
    {M::RSameRecords, "the same records as track {track}", "トラック {track} と同じレコード"},
    {M::RSameRecordsOfDisk, "the same records as track {track} of disk {disk}",
     "ディスク {disk} のトラック {track} と同じレコード"},
    {M::RTrackLine, "  track {track} {text}", "  トラック {track} {text}"},
    {M::RTracksLine, "  tracks {first}-{last} {text}", "  トラック {first}-{last} {text}"},
    {M::RShortTable,
     "{entries} entries, not {count}: track data starts at offset {offset}, where entry {entries} would stand",
     "エントリーは {count} ではなく {entries}: エントリー {entries} があるはずの位置 {offset} "
     "から、トラックのデータが始まっています"},
    {M::RHidden,
     "a disk header at offset {offset}, inside this disk's size: \"{name}\", size {size} bytes; the directory does not "
     "reach it, and d88cut passes it by",
     "このディスクの大きさの中、位置 {offset} にディスクヘッダーがあります: \"{name}\"、大きさ {size} "
     "バイト。ディスクの並びはそこまで届かず、d88cut は読み飛ばします"},
    {M::RHiddenReach, "; this disk's size field, {size}, would reach it as {fix}",
     "。このディスクの大きさの欄 ({size}) が {fix} なら、ディスクの並びはそこに届きます"},
    {M::RHiddenReachOfDisk, "; disk {disk}'s size field, {size}, would reach it as {fix}",
     "。ディスク {disk} の大きさの欄 ({size}) が {fix} なら、ディスクの並びはそこに届きます"},
    {M::RHiddenAfterTheDisks,
     "a disk header at offset {offset}, in bytes no disk of the directory holds: \"{name}\", size {size} bytes; the "
     "directory does not reach it, and d88cut passes it by{cost}",
     "ディスクの並びのどのディスクにも入らないバイトの中、位置 {offset} にディスクヘッダーがあります: \"{name}\"、"
     "大きさ {size} バイト。ディスクの並びはそこまで届かず、d88cut は読み飛ばします{cost}"},
    {M::RHiddenMoreOne, "{count} more disk header after these, not a disk of the set",
     "この後にもディスクヘッダーが {count} つあります (ディスクセットのディスクではありません)"},
    {M::RHiddenMore, "{count} more disk headers after these, none of them a disk of the set",
     "この後にもディスクヘッダーが {count} 個あります (どれもディスクセットのディスクではありません)"},
    {M::RHiddenMoreOfTheSet,
     "{count} more disk headers after these, {set} of them disks of the set, not named to keep the report short",
     "この後にもディスクヘッダーが {count} 個あります (うち {set} 個はディスクセットのディスク)。レポートを短く"
     "保つため、ここには挙げません"},
    {M::RUnreachedCosts, "; it is {kind}, so d88cut does not cut {files}",
     "。これは {kind} なので、d88cut は {files} を切り出しません"},
    {M::RUnreachedCutsNothing, "; it is {kind}, from which d88cut cuts nothing",
     "。これは {kind} ですが、d88cut が切り出すファイルはありません"},
    {M::RDiskHeaderLost, "\ndisk {disk}: offset {offset}, its header can no longer be read",
     "\nディスク {disk}: 位置 {offset}、ヘッダーをもう読み込めません"},
    {M::RDiskLine, "\ndisk {disk}: offset {offset}, size {size} bytes, {extent}",
     "\nディスク {disk}: 位置 {offset}、大きさ {size} バイト、{extent}"},
    {M::RNameLine, "  name        \"{name}\"", "  名前        \"{name}\""},
    {M::RMediaLine, "  media type  {hex}{media}", "  メディア    {hex}{media}"},
    {M::RProtectLine, "  protect     {hex}{words}", "  書込禁止    {hex}{words}"},
    {M::RVerdictLine, "  d88cut      {verdict}", "  d88cut      {verdict}"},
    {M::RTableLine, "  table       {text}", "  テーブル    {text}"},
    {M::RMapLegend, "  map         . sound  x marked  d deleted  s short  - unread  ! odd  ^ cut",
     "  マップ      . 正常  x 読み取りエラー  d 削除データ  s 欠け  - 読まない  ! 変則  ^ 切り出し"},
    {M::RFilesWholeOne, "  files       {count} whole: {names}",
     "  ファイル    {count} 個は読み取りエラーなし: {names}"},
    {M::RFilesWhole, "  files       {count} whole: {names}", "  ファイル    {count} 個は読み取りエラーなし: {names}"},
    {M::RFileWithSectors, "{name} ({sectors})", "{name} ({sectors})"},
    {M::RFilesDamaged, "  files       with badly read sectors: {items}", "  ファイル    読み取りエラーを含む: {items}"},
    {M::RFilesMissed, "  files       not written, their sectors not all in the image: {names}",
     "  ファイル    セクターが欠けて書き出せない: {names}"},
    {M::RFilesRemedy, "  files       another dump of these disks may mend them, with d88mend",
     "  ファイル    同じディスクのほかのダンプがあれば、d88mend で直せることがあります"},
    {M::RFilesOnHiddenDisks, "  files       not cut, on hidden disks: {items}",
     "  ファイル    隠れたディスクにあるため切り出せない: {items}"},
    {M::RHiddenDiskFiles, "{kind} at offset {offset} ({names})", "位置 {offset} の {kind} ({names})"},
    {M::NameRange, "{first}-{last}", "{first}～{last}"},
    {M::RBeyondSignedRangeOne,
     "  range       track {tracks} starts at 2^31 or beyond in the file, past the range the format's fields are sure "
     "to reach: it is read as any other, but other D88 tools may not read it",
     "  範囲        トラック {tracks} はファイルの 2^31 以降から始まり、D88 形式の 32 ビットの欄で確実に扱える範囲を"
     "超えています。ほかのトラックと同じように読み込みますが、ほかの D88 ツールでは読めないことがあります"},
    {M::RBeyondSignedRange,
     "  range       tracks {tracks} start at 2^31 or beyond in the file, past the range the format's fields are sure "
     "to reach: they are read as any other, but other D88 tools may not read them",
     "  範囲        トラック {tracks} はファイルの 2^31 以降から始まり、D88 形式の 32 ビットの欄で確実に扱える範囲を"
     "超えています。ほかのトラックと同じように読み込みますが、ほかの D88 ツールでは読めないことがあります"},
    {M::RHiddenLine, "  hidden      {text}", "  隠れた      {text}"},
    {M::ROneDisk, "{count} disk in a file of {size} bytes", "{size} バイトのファイルにディスク {count} 枚"},
    {M::RDisks, "{count} disks in a file of {size} bytes", "{size} バイトのファイルにディスク {count} 枚"},
    {M::RDistinct, ", {count} of them distinct", "、うち異なるもの {count} 枚"},
    {M::RDiskOne, "disk {disk}", "ディスク {disk}"},
    {M::RDiskRange, "disks {first}-{last}", "ディスク {first}-{last}"},
    {M::RSameStartOne,
     "{disks}: starts at offset {offset}, where disk {reference} does (a disk size of 0): the same bytes, not listed "
     "again",
     "{disks}: ディスク {reference} と同じ位置 {offset} から始まります (ディスクの大きさが 0): "
     "同じ内容なので、繰り返し示しません"},
    {M::RSameStartMany,
     "{disks}: start at offset {offset}, where disk {reference} does (a disk size of 0): the same bytes, not listed "
     "again",
     "{disks}: ディスク {reference} と同じ位置 {offset} から始まります (ディスクの大きさが 0): "
     "同じ内容なので、繰り返し示しません"},
    {M::RInsideHeaderOne,
     "{disks}: starts at offset {offset}, inside the header of disk {before} (a disk size below {size} bytes): not "
     "listed; d88cut passes it silently",
     "{disks}: ディスク {before} のヘッダーの中、位置 {offset} から始まります (ディスクの大きさが {size} バイト未満): "
     "示しません。d88cut は何も出さずに読み飛ばします"},
    {M::RInsideHeaderMany,
     "{disks}: each starts inside the header of the disk before it (a disk size below {size} bytes): not listed; "
     "d88cut passes them silently",
     "{disks}: どれも前のディスクのヘッダーの中から始まります (ディスクの大きさが {size} バイト未満): "
     "示しません。d88cut は何も出さずに読み飛ばします"},
    {M::RInsideTracksOne,
     "{disks}: offset {offset}, inside track {track} of disk {owner}: disk {owner}'s size field, {size}, is smaller "
     "than where its tracks lie; read as a disk from there, it is none: not listed; d88cut passes it silently",
     "{disks}: 位置 {offset}、ディスク {owner} のトラック {track} の中です。ディスク {owner} の大きさの欄 ({size}) "
     "が、トラックのある位置より小さいためです。そこから読んだディスクは本物ではないので、示しません。d88cut "
     "は何も出さずに読み飛ばします"},
    {M::RInsideTracksMany,
     "{disks}: each starts inside the tracks of disk {owner}: disk {owner}'s size field, {size}, is smaller than "
     "where its tracks lie; read as disks from there, they are none: not listed; d88cut passes them silently",
     "{disks}: どれもディスク {owner} のトラックの中から始まります。ディスク {owner} の大きさの欄 ({size}) "
     "が、トラックのある位置より小さいためです。そこから読んだディスクは本物ではないので、示しません。d88cut "
     "は何も出さずに読み飛ばします"},
    {M::RZeros, "{disks}: offset {offset}, {size} bytes of zeros where a header would be: no disk",
     "{disks}: 位置 {offset}、ヘッダーがあるはずの場所が {size} バイトのゼロです: ディスクではありません"},
    {M::RNoDisk,
     "{disks}: offset {offset}, the last {bytes} bytes of the file, read as a disk header whose size runs past the "
     "file and whose tracks all lie outside it or are not read: no disk; d88cut passes it silently",
     "{disks}: 位置 {offset}、ファイルの最後の {bytes} "
     "バイト。ディスクヘッダーとして読むと大きさがファイルを越え、トラックはすべてファイルの外にあるか読み込めません: "
     "ディスクではありません。d88cut は何も出さずに読み飛ばします"},
    {M::RRecordOne, "{count} record", "{count} レコード"},
    {M::RRecordMany, "{count} records", "{count} レコード"},
    {M::RNoRecord, "no record", "レコードなし"},
    {M::RMixedCounts, ", mixed counts", "、セクター数の欄がまちまち"},
    {M::RListingMore, " ... and {count} more", " … ほか {count} 件"},
    {M::RShort, "short: {got} of {size} bytes", "短い: {size} バイト中 {got} バイト"},
    {M::RLong, "long: {got} bytes for {size}", "長い: {size} バイトのところ {got} バイト"},
    {M::RCopiesDiffer, "{stored}, the copies differ", "{stored}、内容が違います"},
    {M::RCopiesAlike, "{stored}, the copies alike", "{stored}、内容は同じです"},
    {M::RMarkLine, "{id} at offset {offset}: {marks}", "{id} (位置 {offset}): {marks}"},
    {M::RMoreMarkedOne, "... and {count} more record of that kind", "… ほかに同様のレコード {count} 件"},
    {M::RMoreMarkedMany, "... and {count} more records of that kind", "… ほかに同様のレコード {count} 件"},
    {M::RDiskEndAt, "the disk's end at offset {offset}", "位置 {offset} のディスクの終わり"},
    {M::RTrackStartAt, "the start of track {track} at offset {offset}", "位置 {offset} のトラック {track} の始まり"},
    {M::RFileEnd, "the end of the file", "ファイルの終わり"},
    {M::RDeletedDataStatusMark, "deleted data (status 0x10, mark {mark})",
     "削除データ (ステータス 0x10、マーク {mark})"},
    {M::RStatusWords, "{words} (status {status})", "{words} (ステータス {status})"},
    {M::RStatusOnly, "status {status}", "ステータス {status}"},
    {M::RDeletedMark, "deleted data (mark {mark})", "削除データ (マーク {mark})"},
    {M::RDeletedData, "deleted data", "削除データ"},
    {M::RFm, "FM", "FM"},
    {M::RDensity, "density {density}", "密度 {density}"},
    {M::RNoRecordReadFailed, "no record: a read of the image failed", "レコードなし: イメージの読み込みに失敗しました"},
    {M::RNoRecordBeyondFile, "no record: the track would start at {offset}, beyond the end of the file",
     "レコードなし: トラックは位置 {offset} から始まるはずですが、ファイルの終わりより先です"},
    {M::RNoRecordFirstHeader, "no record: the file ends within its first header, at offset {offset}",
     "レコードなし: 最初のヘッダーの途中、位置 {offset} でファイルが終わっています"},
    {M::RCountSaysOne, "; its count says {count}{swapped}, but {kept} lies before {end}",
     "。セクター数は {count}{swapped} と記録されていますが、{end}より前にあるのは {kept} 個です"},
    {M::RCountSaysMany, "; its count says {count}{swapped}, but {kept} lie before {end}",
     "。セクター数は {count}{swapped} と記録されていますが、{end}より前にあるのは {kept} 個です"},
    {M::RSwapped, " ({kept} stored big-endian)", " (ビッグエンディアンなら {kept})"},
    {M::RIt, "it", "そこ"},
    {M::RRunsOnPastFor, "; the walk runs on past {what}, for more than {max} records in all",
     "。読み進むと{what}を越え、全部で {max} レコードを超えます"},
    {M::RRunsOnPastThroughOne, "; the walk runs on past {what}, through {count} more record",
     "。読み進むと{what}を越え、さらに {count} レコード続きます"},
    {M::RRunsOnPastThroughMany, "; the walk runs on past {what}, through {count} more records",
     "。読み進むと{what}を越え、さらに {count} レコード続きます"},
    {M::RRunsOnPastWithin, "; the walk runs on past {what}, within the data of its last record",
     "。読み進むと{what}を越え、最後のレコードのデータの中に入ります"},
    {M::RMoreThanRecords, ", more than {max} records", " ({max} レコードを超えます)"},
    {M::RNotFollowedPast, ", not followed past offset {offset}", " (位置 {offset} より先はたどりません)"},
    {M::RWalkEndsReadFailedAt, "; the walk ends where a read of the image failed at offset {offset}",
     "。位置 {offset} でイメージの読み込みに失敗し、そこで終わります"},
    {M::RWalkEndsReadFailed, "; the walk ends where a read of the image failed",
     "。イメージの読み込みに失敗し、そこで終わります"},
    {M::RFileEndsInLastRecord, "; the file ends within the data of its last record, at offset {offset}",
     "。最後のレコード (位置 {offset}) のデータの途中でファイルが終わっています"},
    {M::RToTheEndOfTheFile, ", to the end of the file", " (ファイルの終わりまで)"},
    {M::RRunsToTheEndOfTheFile, "; the walk runs to the end of the file", "。ファイルの終わりまで読み進みます"},
    {M::RToOffset, ", to offset {offset}", " (位置 {offset} まで)"},
    {M::ListSeparator, ", ", "、"},
    {M::RSizeNegative, "its top bit set: read as negative, no track of it is read",
     "最上位ビットが立っているため負の値として読まれ、トラックは 1 つも読み込みません"},
    {M::RNegativeSize, "the disk's size reads as negative", "ディスクの大きさが負の値として読まれます"},
    {M::RDoesNotMove, "; it does not move past offset {offset}", "。並びは位置 {offset} から先へ進みません"},
    {M::RFormatZip, "a ZIP archive", "ZIP 書庫"},
    {M::RFormatLzh, "an LZH archive", "LZH 書庫"},
    {M::RFormatSevenZip, "a 7z archive", "7z 書庫"},
    {M::RFormatRar, "a RAR archive", "RAR 書庫"},
    {M::RFormatGzip, "a gzip file", "gzip 形式の圧縮ファイル"},
    {M::RFormatBzip2, "a bzip2 file", "bzip2 形式の圧縮ファイル"},
    {M::RFormatXz, "an xz file", "xz 形式の圧縮ファイル"},
    {M::RFormatCab, "a CAB archive", "CAB 書庫"},
    {M::RFormatCpcDsk, "an Amstrad CPC disk image (DSK)", "Amstrad CPC のディスクイメージ (DSK)"},
    {M::RFormatImd, "an ImageDisk image (IMD)", "ImageDisk のイメージ (IMD)"},
    {M::RFormatTeleDisk, "a TeleDisk image (TD0)", "TeleDisk のイメージ (TD0)"},
    {M::RFormatNfd, "a T98-Next image (NFD)", "T98-Next のイメージ (NFD)"},
    {M::RNotD88Archive, "{image} is not a D88 image but {what}: unpack it and give the .d88 file inside",
     "{image} は D88 イメージではなく、{what}です。展開して、中の .d88 ファイルを指定してください"},
    {M::RNotD88Image, "{image} is not a D88 image but {what}: convert it to D88 first",
     "{image} は D88 イメージではなく、{what}です。先に D88 形式に変換してください"},
    {M::RNotD88AtAll, "{image} is not a D88 image: its first header reads as no disk",
     "{image} は D88 イメージではありません: 最初のヘッダーがディスクとして読めません"},
    {M::RNotD88TooShort, "{image} is too short to be a D88 image ({size} bytes)",
     "{image} は D88 イメージとしては短すぎます ({size} バイト)"},
    {M::MendUsage,
     "Usage: d88mend [--verbose] -o OUTPUT DUMP DUMP [DUMP...]\n"
     "       d88mend --help | --version\n"
     "Makes one D88 image from several dumps of the same disks, paired by their\n"
     "content: of each sector, a copy that no dump marks as badly read, and says where\n"
     "each came from and which are still marked (--verbose: every sector).\n",
     "使い方: d88mend [--verbose] -o 出力 ダンプ ダンプ [ダンプ...]\n"
     "        d88mend --help | --version\n"
     "同じディスクの複数のダンプを内容で組み合わせ、D88 イメージを 1 つ作ります。\n"
     "セクターごとに読み取りエラーのないレコードを選び、どこから取ったか、どれが\n"
     "読み取りエラーのままかを示します (--verbose: すべてのセクターを示します)。\n"},
    {M::MendDropTwo,
     "\nDrop two or more dumps of the same disks on d88mend.exe at once.\n"
     "The mended image goes into the folder of the dump with the fewest marked sectors.\n",
     "\n同じディスクのダンプを 2 つ以上まとめて d88mend.exe の上にドロップしてください。\n"
     "修復したイメージは、読み取りエラーのセクターがいちばん少ないダンプと同じフォルダーにできます。\n"},
    {M::MendNeedsTwoDumps, "{program}: give at least two dumps of the same disks",
     "{program}: 同じディスクのダンプを 2 つ以上指定してください"},
    {M::MendNoDisk, "{program}: {image}: no disk to mend in it", "{program}: {image}: 修復するディスクがありません"},
    {M::MendNotAD88, "{program}: {why}; nothing is written", "{program}: {why}。何も書き出していません"},
    {M::MendOneDump, "{program}: {first} and {other} are one dump, given twice; nothing is written",
     "{program}: {first} と {other} は同じファイルです。同じダンプが 2 回指定されています。何も書き出していません"},
    {M::MendOutputNoFile, "{program}: the output {image} names no file to write; nothing is written",
     "{program}: 出力の {image} は、書き出すファイルの名前になっていません。何も書き出していません"},
    {M::MendNoDiskInCommon,
     "{program}: these dumps hold no disk in common: no disk of one has the content of a disk of another; nothing is "
     "written",
     "{program}: ダンプどうしに共通するディスクがありません (内容が一致するディスクがありません)。何も書き出して"
     "いません"},
    {M::MendSameBytes, "{first} and {other} hold the same bytes: two reads that agree in every sector",
     "{first} と {other} は中身がバイト単位で同じです。すべてのセクターが一致する 2 つの読み取りとして扱います"},
    {M::MendTooManyDisks,
     "{program}: the mended image would hold {count} disks, more than the {max} a D88 image lists; nothing is "
     "written",
     "{program}: 修復したイメージのディスクが {count} 枚になり、D88 イメージに入る {max} 枚を超えます。何も書き出して"
     "いません"},
    {M::MendPastTheRange,
     "{program}: mended disk {disk} would lie past 2^31 bytes, where no D88 reader finds it; nothing is written",
     "{program}: 修復したディスク {disk} が 2^31 バイトより後ろになり、D88 として読めなくなります。何も書き出して"
     "いません"},
    {M::MendRead, "{dump} (disk {disk})", "{dump} (ディスク {disk})"},
    {M::MendDiskOfSet, "{kind}", "{kind}"},
    {M::MendDiskNotOfSet, "not of the set", "セット以外のディスク"},
    {M::MendDiskLine, "disk {disk}, {what}: {count} sectors{sources}",
     "ディスク {disk}、{what}: {count} セクター{sources}"},
    {M::MendFromRead, "{count} from {read}", "{read} から {count}"},
    {M::MendOneRead, ", taken as they are from {read}, the one read of it",
     "。読み取りは {read} の 1 つだけなので、そのまま使いました"},
    {M::MendStillMarkedCount, "; {count} still marked", "。{count} セクターは読み取りエラーのままです"},
    {M::MendTally, "; {mended} mended, {marked} still marked",
     "。{mended} セクターを修復し、{marked} セクターは読み取りエラーのままです"},
    {M::MendIdRun, "{c}/{h}/{from}-{to}/{n}", "{c}/{h}/{from}～{to}/{n}"},
    {M::MendMoreRuns, "  and {count} more lines of this disk (--verbose gives them all)",
     "  このディスクには、ほかに {count} 行あります (--verbose ですべて表示します)"},
    {M::MendDumpLineOne, "{name}: {path} ({count} disk)", "{name}: {path} (ディスク {count} 枚)"},
    {M::MendDumpLine, "{name}: {path} ({count} disks)", "{name}: {path} (ディスク {count} 枚)"},
    {M::MendDumpCutShort, "{name} ends inside track {track} of disk {disk}: its later sectors are missing",
     "{name} はディスク {disk} のトラック {track} の途中で終わっています。それより後ろのセクターはありません"},
    {M::MendSectorLine, "  track {track}, {id}: {what}", "  トラック {track}、{id}: {what}"},
    {M::MendMended, "mended from {from}; marked in {marked}",
     "{from} のレコードで修復しました。読み取りエラーだったレコード: {marked}"},
    {M::MendMarkedIn, "{read} ({mark})", "{read} ({mark})"},
    {M::MendMarkDamage, "{damage}, {status}", "{damage}、{status}"},
    {M::MendMarkShort, "short: {got} of {size} bytes", "データが短すぎます: {size} バイトのうち {got} バイト"},
    {M::MendMarkLong, "too long: {got} bytes for a sector of {size}",
     "データが長すぎます: {size} バイトのセクターに {got} バイト"},
    {M::MendMarkNoSize, "size code {code}, which names no size, and {got} bytes",
     "サイズコード {code} はどのサイズも表しません。データは {got} バイト"},
    {M::MendMajority, "the unmarked copies differ: {agree} of {count} agree, taken from {from}; other data in {others}",
     "読み取りエラーのないレコードどうしでデータが違います。{count} 個のうち {agree} 個が一致したので、{from} から"
     "取りました。違うデータのレコード: {others}"},
    {M::MendConflict,
     "the unmarked copies differ, with no majority: taken from {from}, the first; other data in {others}",
     "読み取りエラーのないレコードどうしでデータが違い、過半数で一致するものがありません。最初の {from} から"
     "取りました。違うデータのレコード: {others}"},
    {M::MendByteMajority,
     "marked in every read: each byte by the majority of {count} whole copies, still marked ({mark})",
     "どのレコードも読み取りエラーです。データの大きさが正しい {count} "
     "個のレコードから、バイトごとに多数決で決めました。"
     "読み取りエラーのままです ({mark})"},
    {M::MendStillMarked, "marked in every read: taken from {from} as it is, still marked ({mark})",
     "どのレコードも読み取りエラーです。{from} のレコードをそのまま使いました。読み取りエラーのままです ({mark})"},
    {M::MendStatusDiffers, "the unmarked copies differ in their status: {status} kept, as most have it",
     "読み取りエラーのないレコードどうしでステータスが違います。多いほうの {status} にしました"},
    {M::MendMissing, "missing in {missing}", "{missing} にはありません"},
    {M::MendWrittenOne, "{image} written: {count} disk", "{image} を書き出しました: ディスク {count} 枚"},
    {M::MendWritten, "{image} written: {count} disks", "{image} を書き出しました: ディスク {count} 枚"},
    {M::SummaryMendWritten, "  Mended image written: {file}\n", "  修復したイメージを書き出しました: {file}\n"},
};

static_assert(std::size(Texts) == static_cast<std::size_t>(M::SummaryMendWritten) + 1, "every message has its texts");

constexpr bool InOrder() {
  for (std::size_t k = 0; k < std::size(Texts); ++k) {
    if (static_cast<std::size_t>(Texts[k].id) != k) return false;
  }
  return true;
}
static_assert(InOrder(), "the catalogue lists the messages in the order of Message");

// Text in the voice's character set; as it is where it cannot be converted.
// Appends `utf8` in the voice's character set: as it is where that is UTF-8
// (or none), which is most of every report, without a string of its own.
void AppendInCharset(std::string& out, const Voice& voice, std::string_view utf8) {
  if (voice.charset == nullptr || std::string_view(voice.charset) == d88os::Utf8) {
    out.append(utf8);
    return;
  }
  out += d88os::FromUtf8(utf8, voice.charset).value_or(std::string(utf8));
}

void AppendValue(std::string& out, const Voice& voice, const Argument& argument) {
  switch (argument.kind) {
    case Argument::Kind::Path:
      if (!voice.pathsAreUtf8 || !d88os::IsUtf8(argument.value)) {
        out += argument.value;  // its bytes
        return;
      }
      AppendInCharset(out, voice, argument.value);
      return;
    case Argument::Kind::SystemText:
#ifdef _WIN32
      // Words the C runtime gave are in the ANSI code page, Japanese on a Japanese Windows.
      if (voice.charset != nullptr && !d88os::IsUtf8(argument.value)) {
        if (const auto utf8 = d88os::ToUtf8(argument.value, d88os::WindowsAnsi)) {
          AppendInCharset(out, voice, *utf8);
        } else {
          out += argument.value;
        }
        return;
      }
#endif
      AppendInCharset(out, voice, argument.value);
      return;
    case Argument::Kind::Text:
      AppendInCharset(out, voice, argument.value);
      return;
    case Argument::Kind::Composed:
      out += argument.value;
      return;
  }
  out += argument.value;
}

}  // namespace

std::span<const MessageText> Catalogue() { return Texts; }

std::string ListSeparator(const Voice& voice) { return Compose(voice, M::ListSeparator); }

std::string PathText(const Voice& voice, const std::string& path) {
  std::string text;
  AppendValue(text, voice, Path("path", path));
  return text;
}

std::string Compose(const Voice& voice, Message message, std::span<const Argument> arguments) {
  const MessageText& texts = Texts[static_cast<std::size_t>(message)];
  const std::string_view pattern = voice.language == Language::Japanese ? texts.japanese : texts.english;
  std::string out;
  out.reserve(pattern.size() + 32);
  std::size_t at = 0;
  while (at < pattern.size()) {
    const std::size_t open = pattern.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    if (close == std::string_view::npos) {
      AppendInCharset(out, voice, pattern.substr(at));
      break;
    }
    AppendInCharset(out, voice, pattern.substr(at, open - at));
    const std::string_view name = pattern.substr(open + 1, close - open - 1);
    const Argument* argument = nullptr;
    for (const Argument& candidate : arguments) {
      if (candidate.name == name) argument = &candidate;
    }
    if (argument != nullptr) {
      AppendValue(out, voice, *argument);
    } else {
      AppendInCharset(out, voice, pattern.substr(open, close - open + 1));
    }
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
      case ENOTDIR:
        return words(M::ErrorNotADirectory);
      case ELOOP:
        return words(M::ErrorLinkLoop);
      default:
        break;
    }
  }
  return {name, d88os::SystemWords(error), Argument::Kind::SystemText};
}

std::string NotAD88(const Voice& voice, d88::OtherFormat format, const Argument& image, std::uint64_t length) {
  using F = d88::OtherFormat;
  const auto what = [&](Message name) { return Composed("what", Compose(voice, name)); };
  const auto archive = [&](Message name) { return Compose(voice, M::RNotD88Archive, {image, what(name)}); };
  const auto other = [&](Message name) { return Compose(voice, M::RNotD88Image, {image, what(name)}); };
  switch (format) {
    case F::None:
      return "";
    case F::Zip:
      return archive(M::RFormatZip);
    case F::Lzh:
      return archive(M::RFormatLzh);
    case F::SevenZip:
      return archive(M::RFormatSevenZip);
    case F::Rar:
      return archive(M::RFormatRar);
    case F::Gzip:
      return archive(M::RFormatGzip);
    case F::Bzip2:
      return archive(M::RFormatBzip2);
    case F::Xz:
      return archive(M::RFormatXz);
    case F::Cab:
      return archive(M::RFormatCab);
    case F::CpcDsk:
      return other(M::RFormatCpcDsk);
    case F::Imd:
      return other(M::RFormatImd);
    case F::TeleDisk:
      return other(M::RFormatTeleDisk);
    case F::Nfd:
      return other(M::RFormatNfd);
    case F::NotAnImage:
      return Compose(voice, M::RNotD88AtAll, {image});
    case F::TooShort:
      return Compose(voice, M::RNotD88TooShort, {image, {"size", std::to_string(length)}});
  }
  return "";
}

std::string SectorIdText(std::int64_t c, std::int64_t h, std::int64_t r, std::int64_t n) {
  // Appended piece by piece: GCC 12 misreads "/" + text as an overlapping copy.
  std::string text = std::to_string(c);
  for (const std::int64_t part : {h, r, n}) {
    text += '/';
    text += std::to_string(part);
  }
  return text;
}

std::string HexByte(std::uint8_t byte) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "0x%02X", byte);
  return text.data();
}

Message DamageMessage(std::uint8_t status, std::int64_t sectors) {
  const bool many = sectors > 1;
  switch (status) {
    case d88::SectorStatus::DataCrcError:
      return many ? M::DamagesDataCrc : M::DamageDataCrc;
    case d88::SectorStatus::IdCrcError:
      return many ? M::DamagesIdCrc : M::DamageIdCrc;
    case d88::SectorStatus::NoAddressMark:
      return many ? M::DamagesNoAddressMark : M::DamageNoAddressMark;
    case d88::SectorStatus::NoDataMark:
      return many ? M::DamagesNoDataMark : M::DamageNoDataMark;
    default:
      return many ? M::DamagesOther : M::DamageOther;
  }
}

}  // namespace frame
