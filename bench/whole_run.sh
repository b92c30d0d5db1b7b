#!/usr/bin/env bash
# What a whole d88cut run costs next to its floor, for images of 1, 6 and 64
# complete disks (Program Disk, Disk A and Disk C in turn, so every cut runs).
#
# Each floor reads the whole image once and writes the same files, of the
# same sizes, in the same order as d88cut: floor.cpp through stdio,
# floor_syscalls.cpp in plain read/open/write/close calls, and with --safe the
# way d88cut replaces a file (temporary file, write, fdatasync, fchmod, close,
# rename; the folder flushed at the end). Runs alternate, each in an empty
# folder, and once more d88cut and the safe floor in a folder that already
# holds the older files; the medians are compared. strace counts the read and
# seek calls on the image per sector delivered, and the system calls d88cut
# makes per output file.
#
#   cmake --workflow --preset bench && bench/whole_run.sh [BUILD-DIR]
# RUNS=N sets the runs of each program per image (default 21).
set -euo pipefail

build=$(cd "${1:-build/bench}" && pwd)
runs=${RUNS:-21}
d88cut=$build/tool/d88cut
floor=$build/bench/floor
floor_syscalls=$build/bench/floor_syscalls
make_image=$build/bench/make_bench_image
for program in "$d88cut" "$floor" "$floor_syscalls" "$make_image"; do
  [[ -x $program ]] || { echo "missing $program: run cmake --workflow --preset bench" >&2; exit 1; }
done
command -v strace >/dev/null || { echo "strace is needed (apt-get install strace)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s%N; }
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# Times one command in a fresh empty folder, in microseconds.
time_in_empty_folder() {
  rm -rf "$work/out" && mkdir "$work/out"
  time_in_out "$@"
}

# The same in a folder that holds the older files of an earlier run.
time_over_older_files() {
  rm -rf "$work/out" && cp -r "$work/probe" "$work/out"
  time_in_out "$@"
}

time_in_out() {
  cd "$work/out"
  local start end
  start=$(now)
  "$@" >/dev/null
  end=$(now)
  cd "$work"
  echo $(((end - start) / 1000))
}

# Startup: d88cut on an image of no disk.
: >"$work/empty.d88"
for _ in $(seq "$runs"); do time_in_empty_folder "$d88cut" "$work/empty.d88"; done >"$work/startup"
startup=$(median <"$work/startup")

printf '%-6s %12s %12s %14s %7s %16s %14s %11s %7s %10s\n' disks "d88cut (us)" "stdio floor" "syscall floor" ratio \
  "calls/sector" "over older" "safe floor" ratio "calls/file"
declare -A cut_median
for disks in 1 6 64; do
  image=$work/image-$disks.d88
  # It says how many sectors the run reads, from the tool's own catalogues.
  sectors=$("$make_image" "$disks" "$image")

  # The files of a run in the order d88cut writes them, with their sizes.
  rm -rf "$work/probe" && mkdir "$work/probe"
  (cd "$work/probe" && "$d88cut" "$image") | sed -n 's/^cutting \.\.\. //p' >"$work/names"
  while read -r name; do echo "$name $(stat -c %s "$work/probe/$name")"; done <"$work/names" >"$work/list"

  : >"$work/cut" && : >"$work/floor" && : >"$work/floor_syscalls" && : >"$work/older" && : >"$work/safe"
  for _ in $(seq "$runs"); do
    time_in_empty_folder "$d88cut" "$image" >>"$work/cut"
    time_in_empty_folder "$floor" "$image" "$work/list" >>"$work/floor"
    time_in_empty_folder "$floor_syscalls" "$image" "$work/list" >>"$work/floor_syscalls"
    time_over_older_files "$d88cut" "$image" >>"$work/older"
    time_over_older_files "$floor_syscalls" --safe "$image" "$work/list" >>"$work/safe"
  done
  cut=$(median <"$work/cut")
  stdio=$(median <"$work/floor")
  base=$(median <"$work/floor_syscalls")
  older=$(median <"$work/older")
  safe=$(median <"$work/safe")
  cut_median[$disks]=$cut

  # System calls per output file, over older files: those on an output's or
  # temporary file's name, and those on the descriptor of a temporary file.
  rm -rf "$work/out" && cp -r "$work/probe" "$work/out"
  (cd "$work/out" && strace -o "$work/files-trace" "$d88cut" "$image" >/dev/null)
  files=$(wc -l <"$work/list")
  per_file=$(awk -v files="$files" '
    /\.d88cut-|"PROG"|"MUS[0-9]/ { calls++ }
    /^openat\(.*\.d88cut-.* = [0-9]+$/ { open[$NF] = 1; next }
    /^(write|fdatasync|fchmod|fchown|close|fstat|newfstatat)\([0-9]+[,)]/ {
      fd = $0; sub(/^[a-z0-9]+\(/, "", fd); sub(/[,)].*/, "", fd)
      if (fd in open) { calls++; if ($0 ~ /^close/) delete open[fd] }
    }
    END { printf "%.1f", calls / files }' "$work/files-trace")

  rm -rf "$work/out" && mkdir "$work/out"
  (cd "$work/out" && strace -e trace=openat,read,lseek,pread64 -o "$work/trace" "$d88cut" "$image" >/dev/null)
  fd=$(grep -F "\"$image\"" "$work/trace" | sed -n 's/.*= \([0-9]*\)$/\1/p' | head -n 1)
  calls=$(grep -c -E "^(read|lseek|pread64)\($fd," "$work/trace" || true)

  printf '%-6s %12s %12s %14s %7s %16s %14s %11s %7s %10s\n' "$disks" "$cut" "$stdio" "$base" \
    "$(awk -v a="$cut" -v b="$base" 'BEGIN {printf "%.2f", a / b}')" \
    "$(awk -v c="$calls" -v s="$sectors" 'BEGIN {printf "%.2f (%d/%d)", c / s, c, s}')" \
    "$older" "$safe" "$(awk -v a="$older" -v b="$safe" 'BEGIN {printf "%.2f", a / b}')" "$per_file"
done

echo
echo "startup (an image of no disk): ${startup} us"
# Linear growth: 64 disks cost no more than 64 single-disk runs' worth of
# work on top of one startup; the per-disk cost between sizes should agree.
awk -v t1="${cut_median[1]}" -v t6="${cut_median[6]}" -v t64="${cut_median[64]}" -v s="$startup" 'BEGIN {
  printf "per disk: %.0f us from 1 to 6 disks, %.0f us from 6 to 64 disks\n", (t6 - t1) / 5, (t64 - t6) / 58
  printf "64 disks: %d us, bound 64 x 1 disk + startup = %d us: %s\n", t64, 64 * t1 + s,
         (t64 <= 64 * t1 + s) ? "within" : "beyond"
}'
