#!/usr/bin/env bash
# d88cut.exe, d88info.exe and d88mend.exe as Explorer starts them, under wine: each in a
# console of its own (wineconsole under a virtual X display gives one
# process, console handles and a window). A drop of two images: the files
# beside the image, the summary on the screen, the wait ended by a key that
# console_key presses; a folder dropped, with its remedy; a double click
# without an image; a drop on
# d88info.exe, of a sound image and of a damaged one; a drop of two dumps on
# d88mend.exe, and of one; a damaged
# dump dropped on d88cut.exe; and a run from `cmd /c`
# with redirected streams, which never waits.
#
# explorer_console_test.sh D88CUT.EXE D88INFO.EXE D88MEND.EXE CONSOLE_KEY.EXE PROGRAM-DISK-IMAGE TWO-DUMPS
# (TWO-DUMPS: the first dump's length in 4 bytes, little-endian, then both dumps)
set -uo pipefail
d88cut=$1 d88info=$2 d88mend=$3 key=$4 image=$5 dumps=$6
if ! command -v xvfb-run >/dev/null || ! command -v wineconsole >/dev/null; then
  echo "skipped: needs xvfb-run (package xvfb) and wineconsole (package wine)"
  exit 77
fi
if [[ -z ${D88CUT_UNDER_XVFB:-} ]]; then
  # Without address randomisation where the system allows it, which every
  # wine program below inherits: cmake/wine_run.sh says why.
  norandom=()
  if setarch -R true 2>/dev/null; then norandom=(setarch -R); fi
  D88CUT_UNDER_XVFB=1 exec "${norandom[@]}" xvfb-run -a "$0" "$@"
fi

# The consoles need a wine session of their own, on this display. Joined to
# one that another test's program began (its server stays a while after
# it), the first console here gave console_key nothing to attach to, and its
# program waited for a key that no one pressed: so that session is ended
# first (no other wine program runs beside this test). Then a server that
# stays between this test's own programs, as cmake/wine_run.sh starts one
# for the others.
wineserver --kill 2>/dev/null
wineserver --wait 2>/dev/null
wineserver -p10 2>/dev/null

work=$(mktemp -d)
# The session ends with the test, before its display does.
trap 'wineserver --kill 2>/dev/null; [[ -n ${KEEP_WORK:-} ]] || rm -rf "$work"' EXIT
mkdir -p "$work/ゲーム" "$work/elsewhere"
cp "$image" "$work/ゲーム/game.d88"
first=$(od -An -tu4 -N4 "$dumps" | tr -d ' ')
tail -c +5 "$dumps" | head -c "$first" >"$work/ゲーム/b-dump.d88"
tail -c +$((5 + first)) "$dumps" >"$work/ゲーム/a-dump.d88"
head -c 1000 /dev/zero >"$work/other.d88"  # no disk at all
fail=0
win() { winepath -w "$1"; }
flunk() {
  echo "FAIL: $*"
  fail=1
}

# in_own_console NAME PROGRAM ARGUMENT...: starts the program in a console of
# its own, waits for its closing prompt, keeps the screen in NAME.screen,
# presses a key and waits for the program's end.
in_own_console() {
  local name=$1
  shift
  (cd "$work/elsewhere" && exec wineconsole "$@" >"$work/$name.log" 2>&1) &
  local console=$!
  local started=$SECONDS
  if ! wine "$key" "$(basename "$1")" "$(win "$work")\\$name.screen"; then
    flunk "$name: no prompt to press a key at"
    kill "$console" 2>/dev/null
  fi
  wait "$console"
  echo "$name: $((SECONDS - started)) s until the window closed"
}
# NAME TEXT: the screen of NAME shows TEXT, wherever the programs broke its
# lines to fit the window (so the spaces and line ends are not compared).
shows() {
  local screen
  screen=$(tr -d ' \r\n' <"$work/$1.screen" 2>/dev/null)
  [[ $screen == *"$(printf '%s' "$2" | tr -d ' ')"* ]] || {
    flunk "$1: the screen does not show: $2"
    cat "$work/$1.screen" 2>/dev/null
  }
}

game=$(win "$work/ゲーム/game.d88")
folder=$(win "$work/ゲーム")

in_own_console drop "$d88cut" "$game" "$(win "$work/other.d88")"
shows drop "cutting ... MUS002"
shows drop "$game"
shows drop "  4 個のファイルを書き出しました: $folder"
shows drop "  このセットのディスクは見つかりませんでした。"
shows drop "何かキーを押すと、このウィンドウを閉じます。"
for name in PROG MUS000 MUS001 MUS002; do
  [[ -f $work/ゲーム/$name ]] || flunk "drop: $name is not beside the image"
done
[[ -z $(ls -A "$work/elsewhere") ]] || flunk "drop: files in the current folder: $(ls -A "$work/elsewhere")"

# A folder dropped by mistake: the remedy, in Japanese (D88_LANG), on the screen.
D88_LANG=ja in_own_console folder "$d88cut" "$folder"
shows folder "  フォルダーがドロップされました。中にあるイメージファイルをドロップしてください。"
# ... 82 columns, broken to fit the window's 80 where Japanese allows (never
# before "。"), its rest indented.
grep -qx '    い。' "$work/folder.screen" || flunk "folder: the long line is not broken before its last word, indented"

in_own_console click "$d88cut"
shows click "Usage: "
shows click "d88cut.exe の上に D88 イメージファイルをドロップしてください"

in_own_console info "$d88info" "$game"
shows info "  d88cut      Program Disk"
shows info "  d88cut で欠けなく切り出せるファイル: PROG、MUS000～MUS002"
shows info "  レポートを書き出しました: $folder\\game.d88.d88info.txt"
shows info "  ページを書き出しました: $folder\\game.d88.d88info.html"
shows info "  ダブルクリックして開くと、ディスクをセクターごとに見られます。"
page=$work/ゲーム/game.d88.d88info.html
# The page beside it, in Japanese, whole.
[[ -f $page ]] && grep -q '<html lang="ja">' "$page" && tail -n 1 "$page" | grep -q '</html>' ||
  flunk "info: no whole Japanese page beside the image"
report=$work/ゲーム/game.d88.d88info.txt
if [[ -f $report ]]; then
  # In the user's language (Japanese here), CP932 as the console's.
  iconv -f CP932 -t UTF-8 "$report" | head -n 1 | grep -q "バイトのファイルにディスク 1 枚" ||
    flunk "info: the report file does not start with the report in Japanese"
  perl -0777 -ne 'exit(/(?<!\r)\n/ ? 1 : 0)' "$report" || flunk "info: the report file has a line end without CR"
else
  flunk "info: no report beside the image"
fi

# A damaged dump dropped on d88info.exe: its answer names the damaged file
# and the remedy, then where the report is.
in_own_console infodamaged "$d88info" "$(win "$work/ゲーム/b-dump.d88")"
shows infodamaged "  読み取りエラーを含んだまま切り出されるファイル: MUS001 (3/1/5/1)"
shows infodamaged "  ほかのダンプと一緒に d88mend.exe にドロップすると、修復できることがあります。"
shows infodamaged "  レポートを書き出しました: $folder\\b-dump.d88.d88info.txt"

# Two dumps dropped on d88mend.exe: the mended image beside the first by
# content (each has one damaged sector: then by name), the summary, the wait.
in_own_console mend "$d88mend" "$(win "$work/ゲーム/b-dump.d88")" "$(win "$work/ゲーム/a-dump.d88")"
shows mend "ディスク 0 (Disk C): "
shows mend "ディスク 1 (Program Disk): "
shows mend "  修復したイメージを書き出しました: $folder\\a-dump (修復済み).d88"
shows mend "  読み取りエラーのまま残ったセクターはありません。"
shows mend "  次に、修復したイメージを d88cut.exe にドロップすると、ファイルを切り出せます。"
shows mend "何かキーを押すと、このウィンドウを閉じます。"
[[ -f "$work/ゲーム/a-dump (修復済み).d88" ]] || flunk "mend: no mended image beside the first dump"
# Its page beside it, in the user's language, written with it.
grep -q '<html lang="ja"' "$work/ゲーム/a-dump (修復済み).d88.d88mend.html" ||
  flunk "mend: no page of the mend beside the mended image"
grep -q "読み取りエラーのまま残ったセクターはありません" "$work/ゲーム/a-dump (修復済み).d88.d88mend.html" ||
  flunk "mend: the page beside the mended image does not give its answer"

# One dump alone dropped on d88mend.exe: it says so, and what it needs.
in_own_console onemend "$d88mend" "$(win "$work/ゲーム/a-dump.d88")"
shows onemend "ドロップされたファイルは 1 個だけです: $folder\\a-dump.d88"
shows onemend "同じディスクのダンプを 2 つ以上まとめて d88mend.exe"

# A damaged dump dropped on d88cut.exe: the summary names the damaged file
# and points at d88mend.exe.
in_own_console damaged "$d88cut" "$(win "$work/ゲーム/b-dump.d88")"
shows damaged "  読み取りエラーを含むファイル: MUS001"
shows damaged "  ほかのダンプと一緒に d88mend.exe にドロップすると、修復できることがあります。"

# From a prompt with redirected streams: no console of its own, no wait,
# the files in the current folder as ever.
(cd "$work/elsewhere" && timeout 120 wine cmd /c "$(win "$d88cut")" "$game" >"$work/cmd.out" 2>&1)
status=$?
[[ $status == 0 ]] || flunk "cmd /c: status $status (124: it waited)"
grep -qF "cutting ... MUS002" "$work/cmd.out" || flunk "cmd /c: no cutting lines"
grep -qF "キーを押す" "$work/cmd.out" && flunk "cmd /c: it prompted"
[[ -f $work/elsewhere/PROG ]] || flunk "cmd /c: PROG is not in the current folder"

exit $fail
