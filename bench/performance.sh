#!/usr/bin/env bash
# Measures each program beside the floor of its work and writes the page of
# figures (doc/performance.md) on standard output:
#
#   cmake --workflow --preset bench && bench/performance.sh >doc/performance.md
#
# Every program runs from files, as a user runs it, interleaved with its
# floors (bench/floors.cpp), each run in an empty folder, on the disk that
# holds the build folder and on tmpfs (/dev/shm) where there is one; medians
# of RUNS runs (default 21). QUICK=1 takes the smallest sizes, one run each,
# and shortens the micro-benchmarks: a check that everything still runs.
set -euo pipefail

build=$(cd "${1:-build/bench}" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
quick=${QUICK:-0}
runs=${RUNS:-21}
((quick)) && runs=1
d88cut=$build/tool/d88cut
d88info=$build/info/d88info
d88mend=$build/mend/d88mend
floors=$build/bench/floors
for program in "$d88cut" "$d88info" "$d88mend" "$floors" "$build/bench/make_bench_image" \
  "$build/bench/make_bench_dump" "$build/bench/make_slow_image"; do
  [[ -x $program ]] || { echo "missing $program: run cmake --workflow --preset bench" >&2; exit 1; }
done
command -v strace >/dev/null || { echo "strace is needed (apt-get install strace)" >&2; exit 1; }

# Where to measure: the build folder's disk, and tmpfs.
work=$build/performance
rm -rf "$work" && mkdir -p "$work"
places=("disk:$work")
if [[ $(stat -f -c %T /dev/shm 2>/dev/null) == tmpfs ]]; then
  shm=$(mktemp -d /dev/shm/d88cut-performance.XXXXXX)
  places+=("tmpfs:$shm")
fi
trap 'rm -rf "$work" ${shm:+"$shm"}' EXIT

now() { date +%s%N; }
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
ms() { awk -v us="$1" 'BEGIN {printf "%.1f ms", us / 1000}'; }

# Runs a command in a fresh empty folder OUT under the place's folder, its
# output to /dev/null; prints the microseconds it took.
timed() {
  local folder=$1
  shift
  rm -rf "$folder/out" && mkdir "$folder/out"
  local start end
  start=$(now)
  (cd "$folder/out" && "$@" >/dev/null)
  end=$(now)
  echo $(((end - start) / 1000))
}

# Interleaves the commands given as NAME=COMMAND strings RUNS times; leaves
# the median of each in medians[NAME].
declare -A medians
interleave() {
  local folder=$1
  shift
  local entry name
  for entry in "$@"; do : >"$folder/times-${entry%%=*}"; done
  for _ in $(seq "$runs"); do
    for entry in "$@"; do
      name=${entry%%=*}
      # shellcheck disable=SC2086
      timed "$folder" ${entry#*=} >>"$folder/times-$name"
    done
  done
  for entry in "$@"; do
    name=${entry%%=*}
    medians[$name]=$(median <"$folder/times-$name")
  done
}

cut_sizes=(1 6 64)
info_disks=64
mend_sets=("2 64" "5 64")
if ((quick)); then
  cut_sizes=(1)
  info_disks=3
  mend_sets=("2 2")
fi

commit=$(git -C "$source_dir" rev-parse --short HEAD 2>/dev/null || echo unknown)
git -C "$source_dir" diff --quiet HEAD 2>/dev/null || commit="$commit, with changes not yet committed"
cpu=$(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)
cat <<EOF
# Performance

Measured on $(date -u '+%-d %B %Y') at commit $commit, on $(nproc) cores
(${cpu:-an unknown processor}), $(uname -sr), with the Release build of
\`cmake --workflow --preset bench\`; made by \`bench/performance.sh
>doc/performance.md\`, which anyone can run again. Each program runs from
files, as a user runs it, interleaved with the floor of its work (programs in
\`bench/floors.cpp\` that do the same reads and writes in plain system calls
and nothing else), each run in an empty folder, on the build folder's disk
and on tmpfs; the times are medians of $runs runs.

## d88cut

Every disk of the image is a complete Program Disk, Disk A or Disk C in
turn, so that every cut runs. The safe floor reads the whole image and
writes the same files the way d88cut replaces a file (a temporary file,
write, \`fdatasync\`, \`fchmod\`, \`close\`, \`rename\`; the folder flushed
at the end); the lean floor does the same but reads only the stretches of
the image that d88cut reads (taken from \`strace\` of a run); the batched
floor is the safe floor in d88cut's order on Linux, where a disk's files are
written together (each written, its write-back started with
\`sync_file_range\`, \`fchmod\`, \`close\`; at the disk's end each
\`fdatasync\`'d, then each renamed). The last column counts every system
call of a run from the first output's name to the last rename, less the
image's reads, per output file.

| where | disks | d88cut | safe floor | ratio | batched floor | ratio | lean floor | ratio | image reads per sector | calls per output |
|---|---|---|---|---|---|---|---|---|---|---|
EOF
for place in "${places[@]}"; do
  where=${place%%:*} folder=${place#*:}
  for disks in "${cut_sizes[@]}"; do
    image=$folder/image-$disks.d88
    sectors=$("$build/bench/make_bench_image" "$disks" "$image")
    # The files of a run in d88cut's order, with their sizes.
    rm -rf "$folder/probe" && mkdir "$folder/probe"
    # ("-" where a disk's files begin: its recognition line.)
    (cd "$folder/probe" && "$d88cut" "$image") | LC_ALL=C sed -n '/^cutting \.\.\. /{s///p;b;}; s/.*/-/p' >"$folder/names"
    while read -r name; do
      if [[ $name == - ]]; then echo "- 0"; else echo "$name $(stat -c %s "$folder/probe/$name")"; fi
    done <"$folder/names" >"$folder/list"
    files=$(grep -vc '^- ' "$folder/list")
    # What d88cut reads of the image, and every call it makes.
    rm -rf "$folder/probe" && mkdir "$folder/probe"
    (cd "$folder/probe" && strace -s 0 -o "$folder/trace" "$d88cut" "$image" >/dev/null)
    fd=$(grep -F "\"$image\"" "$folder/trace" | sed -n 's/.*= \([0-9]*\)$/\1/p' | head -n 1)
    # The image's reads: those on its descriptor once it is open.
    awk -v image="\"$image\"" -v fd="$fd" '
      index($0, image) { open = 1; next }
      open && $0 ~ "^pread64\\(" fd ", " {
        n = split($0, field, /[ ,)=]+/)
        print field[n - 1], field[n]
      }' "$folder/trace" >"$folder/reads"
    reads=$(wc -l <"$folder/reads")
    per_output=$(awk -v files="$files" -v fd="$fd" '
      /"PROG"|"MUS[0-9]/ && !first { first = NR }
      /^rename\(/ { last = NR }
      { line[NR] = $0 }
      END {
        for (k = first; k <= last; ++k) if (line[k] !~ "^pread64\\(" fd ",") calls++
        printf "%.1f", calls / files
      }' "$folder/trace")
    interleave "$folder" "cut=$d88cut $image" "safe=$floors cut-safe $image $folder/list" \
      "batched=$floors cut-batched $image $folder/list" "lean=$floors cut-lean $folder/reads $image $folder/list"
    printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$where" "$disks" "$(ms "${medians[cut]}")" \
      "$(ms "${medians[safe]}")" "$(ratio "${medians[cut]}" "${medians[safe]}")" "$(ms "${medians[batched]}")" \
      "$(ratio "${medians[cut]}" "${medians[batched]}")" "$(ms "${medians[lean]}")" \
      "$(ratio "${medians[cut]}" "${medians[lean]}")" \
      "$(awk -v r="$reads" -v s="$sectors" 'BEGIN {printf "%.2f (%d/%d)", r / s, r, s}')" "$per_output"
  done
done

cat <<EOF

## d88info

The report of an image of $info_disks whole disks, and of the slowest shape
known (\`make_slow_image 1 64 2\`: 64 chained disk headers whose every track
walk runs through all the headers after it and a run of empty records), to
\`/dev/null\`, against reading the file once; the peak is the program's
resident memory.

| where | image | d88info | read once | ratio | peak memory |
|---|---|---|---|---|---|
EOF
for place in "${places[@]}"; do
  where=${place%%:*} folder=${place#*:}
  "$build/bench/make_bench_image" "$info_disks" "$folder/whole.d88" >/dev/null
  "$build/bench/make_slow_image" 1 64 2 "$folder/slow.d88"
  for image in whole slow; do
    interleave "$folder" "info=$d88info $folder/$image.d88" "floor=$floors read $folder/$image.d88"
    peak=$("$floors" peak "$d88info" "$folder/$image.d88")
    label="$info_disks whole disks"
    [[ $image == slow ]] && label="the slowest shape, 1 MiB"
    printf '| %s | %s | %s | %s | %s | %s |\n' "$where" "$label" "$(ms "${medians[info]}")" \
      "$(ms "${medians[floor]}")" "$(ratio "${medians[info]}" "${medians[floor]}")" \
      "$(awk -v k="$peak" 'BEGIN {printf "%.1f MB", k / 1024}')"
  done
done

cat <<EOF

## d88info's report as data and as a page

The same image of $info_disks whole disks as text, as data (\`--json\`) and as a
page (\`--html\`), from the build folder's disk to \`/dev/null\`, interleaved;
the page's size, and the time headless Chromium takes to open it and draw
every cell (tests/check_pages.py, which checks it too), where it is installed.

| image | text | data | page | page size | opened and drawn |
|---|---|---|---|---|---|
EOF
folder=${places[0]#*:}
"$build/bench/make_bench_image" "$info_disks" "$folder/page.d88" >/dev/null
interleave "$folder" "text=$d88info $folder/page.d88" "json=$d88info --json $folder/page.d88" \
  "html=$d88info --html $folder/page.d88"
mkdir -p "$folder/pages"
"$d88info" "$folder/page.d88" >"$folder/pages/page.txt"
"$d88info" --json "$folder/page.d88" >"$folder/pages/page.json"
"$d88info" --html "$folder/page.d88" >"$folder/pages/page.html"
drawn="(no Chromium here)"
python=/usr/bin/python3
[[ -x $python ]] || python=python3
if out=$("$python" "$source_dir/tests/check_pages.py" "$folder/shots" "$folder/pages" page 2>/dev/null); then
  drawn=$(sed -n 's/.*opened and drawn in \([0-9.]* s\).*/\1/p' <<<"$out")
fi
printf '| %s whole disks | %s | %s | %s | %s | %s |\n' "$info_disks" "$(ms "${medians[text]}")" \
  "$(ms "${medians[json]}")" "$(ms "${medians[html]}")" \
  "$(awk -v b="$(stat -c %s "$folder/pages/page.html")" 'BEGIN {printf "%.1f MB", b / 1e6}')" "$drawn"

cat <<EOF

## d88mend

Dumps of whole disks not of the set (each pairs with the disk at its place),
every disk of each dump marked in one sector that the other dumps hold
soundly, mended into one image, against reading every dump once and writing
and flushing an image of the same size once. Below it, what each dump of a
disk beyond the fewest costs: the difference between the most and the
fewest dumps, per dump and disk.

| where | dumps | d88mend | floor | ratio | peak memory |
|---|---|---|---|---|---|
EOF
extra_rows=""
for place in "${places[@]}"; do
  where=${place%%:*} folder=${place#*:}
  first=""
  for set in "${mend_sets[@]}"; do
    read -r count disks <<<"$set"
    dumps=()
    for k in $(seq "$count"); do
      "$build/bench/make_bench_dump" "$disks" $((k + 6)) "$folder/dump-$k.d88"
      dumps+=("$folder/dump-$k.d88")
    done
    interleave "$folder" "mend=$d88mend -o mended.d88 ${dumps[*]}" "floor=$floors mend mended.d88 ${dumps[*]}"
    rm -rf "$folder/out" && mkdir "$folder/out"
    peak=$(cd "$folder/out" && "$floors" peak "$d88mend" -o mended.d88 "${dumps[@]}")
    printf '| %s | %s of %s disks | %s | %s | %s | %s |\n' "$where" "$count" "$disks" "$(ms "${medians[mend]}")" \
      "$(ms "${medians[floor]}")" "$(ratio "${medians[mend]}" "${medians[floor]}")" \
      "$(awk -v k="$peak" 'BEGIN {printf "%.1f MB", k / 1024}')"
    rm -f "${dumps[@]}"
    [[ -z $first ]] && first="$count ${medians[mend]} ${medians[floor]}"
    last="$count ${medians[mend]} ${medians[floor]}"
  done
  read -r c0 m0 f0 <<<"$first"
  read -r c1 m1 f1 <<<"$last"
  if ((c1 > c0)); then
    extra_rows+=$(awk -v w="$where" -v n="$(((c1 - c0) * disks))" -v m="$((m1 - m0))" -v f="$((f1 - f0))" \
      'BEGIN {printf "| %s | %.3f ms | %.3f ms | %.2f |", w, m / n / 1000, f / n / 1000, m / f}')$'\n'
  fi
done
if [[ -n $extra_rows ]]; then
  printf '\n| where | an extra dump of a disk | floor | ratio |\n|---|---|---|---|\n%s' "$extra_rows"
fi

cat <<EOF

## Micro-benchmarks

The reader's calls, what a file is (a 64-disk image, and 16 MiB archives of
4,096 members) beside reading it once, the report of 64 whole disks into
memory, and the mend of two dumps of 1 to 64 disks read from files, by
Google Benchmark.

\`\`\`
EOF
min_time=()
((quick)) && min_time=(--benchmark_min_time=0.01)
for bench in reader_bench other_formats_bench report_bench mend_bench; do
  "$build/bench/$bench" "${min_time[@]}" 2>/dev/null | sed -n '/^Benchmark/,$p' | grep -v '^-*$' |
    { [[ $bench == reader_bench ]] && cat || sed 1d; }
done
echo '```'
