#!/usr/bin/env bash
# Lints every Japanese text as a user sees it: the catalogue's messages
# filled in and d88info's reports (japanese_texts), the manual pages as man
# shows them (a paragraph a line, so that no sentence is broken where groff
# breaks Japanese), and README-Windows. The linter is installed by
# `npm ci` in this folder (CI does it); without it the check is skipped
# (status 77), unless D88CUT_REQUIRE_TEXTLINT is set.
#
# Usage: lint.sh JAPANESE-TEXTS-PROGRAM OUTPUT-FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
program=$1
out=$2
if [[ ! -x $here/node_modules/.bin/textlint ]]; then
  echo "textlint is not installed: run 'npm ci' in tests/japanese (it needs the npm registry)"
  [[ -n ${D88CUT_REQUIRE_TEXTLINT:-} ]] && exit 1
  exit 77
fi
rm -rf "$out" && mkdir -p "$out"
"$program" "$out"
# The manual pages, rendered as wide as a paragraph, their running header
# and footer left out; README-Windows a paragraph or an item a line, as it
# reads (its lines are broken only to fit a window).
for page in "$source"/doc/ja/*.1; do
  # (Their synopsis is notation, and left out too.)
  LC_ALL=C.UTF-8 MANWIDTH=4000 MAN_KEEP_FORMATTING= man -E UTF-8 -l "$page" 2>/dev/null | col -b | sed '1d;$d' |
    sed '/^書式$/,/^[^ ]/{/^ /d}' >"$out/$(basename "$page").txt"
done
python3 - "$source/doc/README-Windows.txt.in" "$out/README-Windows.txt" <<'PY'
import re, sys
lines, out = open(sys.argv[1], encoding="utf-8-sig").read().split("\n"), []
for line in lines:
    if re.fullmatch(r"[=-]+", line.strip()):
        continue  # a heading's underline
    if re.match(r"・(d88cut: |「|cutting |ファイルをオープン)", line) or re.match(r"  \(d88cut: ", line):
        out.append("")  # a program's message quoted (the catalogue's, linted there), and its English
        continue
    if not line.startswith("    ") and out and out[-1] == "" and line.startswith("  "):
        continue  # the rest of a quoted message
    starts = not line.strip() or line.startswith("・") or not out or not out[-1].strip()
    if starts or line.startswith("    "):  # a new paragraph or item, or an example set apart
        out.append(line)
    else:  # a line broken to fit: read as one, a space where a word of ASCII meets Japanese
        ascii = lambda c: c.isascii() and c.isalnum()
        left, right = out[-1].rstrip()[-1:], line.strip()[:1]
        out[-1] = out[-1].rstrip() + (" " if ascii(left) != ascii(right) and "、。・(" .find(left) < 0 else "") + line.strip()
# The Japanese half: the English one follows its licence line.
text = "\n".join(out)
open(sys.argv[2], "w", encoding="utf-8").write(text[: text.find("ライセンス")])
PY
cd "$here"
exec node_modules/.bin/textlint --config .textlintrc.yml "$out"/*.txt
