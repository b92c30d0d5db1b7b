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
  LC_ALL=C.UTF-8 MANWIDTH=4000 MAN_KEEP_FORMATTING= man -E UTF-8 -l "$page" 2>/dev/null | col -b | sed '1d;$d' \
    >"$out/$(basename "$page").txt"
done
python3 - "$source/doc/README-Windows.txt.in" "$out/README-Windows.txt" <<'PY'
import re, sys
lines, out = open(sys.argv[1], encoding="utf-8-sig").read().split("\n"), []
for line in lines:
    if re.fullmatch(r"[=-]+", line.strip()):
        continue  # a heading's underline
    starts = not line.strip() or line.startswith("・") or not out or not out[-1].strip()
    if starts or line.startswith("    "):  # a new paragraph or item, or an example set apart
        out.append(line)
    else:
        out[-1] += line.strip()
# The Japanese half: the English one follows its licence line.
text = "\n".join(out)
open(sys.argv[2], "w", encoding="utf-8").write(text[: text.find("ライセンス")])
PY
cd "$here"
# Held to the linter: the programs' own words. Counted, rule by rule, and
# not yet held: the manual pages and README-Windows, whose rewrite is not
# done (doc/development.md).
held=("$out/catalogue.txt" "$out/reports.txt")
counted=()
for file in "$out"/*.txt; do
  [[ " ${held[*]} " == *" $file "* ]] || counted+=("$file")
done
node_modules/.bin/textlint --config .textlintrc.yml -f json "${counted[@]}" >"$out/counted.json" || true
python3 - "$out/counted.json" <<'PY'
import collections, json, os, sys
counts = collections.Counter()
for file in json.load(open(sys.argv[1])):
    for message in file["messages"]:
        counts[(os.path.basename(file["filePath"]), message["ruleId"])] += 1
for (file, rule), count in sorted(counts.items()):
    print(f"counted, not held: {file}: {rule}: {count}")
print(f"counted, not held: {sum(counts.values())} findings in all")
PY
exec node_modules/.bin/textlint --config .textlintrc.yml "${held[@]}"
