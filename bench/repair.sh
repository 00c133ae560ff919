#!/usr/bin/env bash
# Repair benchmark: the 1,000,000-record tables of the data-check benchmark (gen_table), sound and
# with a fault in every 100th record, repaired with every check on, next to a plain user-space copy
# of the same file through blocks of the record reader's size (dd bs=65568). Prints the median of
# three runs of each: seconds, MB/s of the table, the ratio repair / copy, and the peak memory of
# the repair (maximum resident set size).
#
#   bench/repair.sh [RECORDS]          RECORDS default 1000000
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BENCH_BUILD:-$root/build/bench-release}"
records="${1:-1000000}"
runs=3

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTABRELO_BUILD_UI=OFF \
  -DTABRELO_BUILD_BENCH=ON -DTABRELO_SANITIZE=OFF >/dev/null
cmake --build "$build" --target gen_table bench_repair >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bak"

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
now() { date +%s.%N; }

for kind in sound faulty; do
  table="$work/T.DBF"
  if [ "$kind" = sound ]; then every=0; else every=100; fi
  "$build/bench/gen_table" "$table" "$records" "$every" >/dev/null
  bytes=$(stat -c %s "$table")
  cat "$table" >/dev/null  # both sides start from the page cache

  copies=()
  for _ in $(seq $runs); do
    start=$(now)
    dd if="$table" of="$work/COPY.DBF" bs=65568 status=none
    end=$(now)
    copies+=("$(echo "$end - $start" | bc -l)")
    rm -f "$work/COPY.DBF"
  done
  copy=$(printf '%s\n' "${copies[@]}" | median)

  repairs=()
  rss=()
  for _ in $(seq $runs); do
    rm -f "$work/bak/"*.DBF
    start=$(now)
    /usr/bin/time -v -o "$work/time.txt" "$build/bench/bench_repair" "$table" "$work/bak" >"$work/out.txt"
    end=$(now)
    repairs+=("$(echo "$end - $start" | bc -l)")
    rss+=("$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$work/time.txt")")
  done
  repair=$(printf '%s\n' "${repairs[@]}" | median)
  peak=$(printf '%s\n' "${rss[@]}" | median)

  printf '%s table, %d records, %.1f MB: %s\n' "$kind" "$records" "$(echo "$bytes / 1000000" | bc -l)" \
    "$(cat "$work/out.txt")"
  printf '  dd copy  (median of %d): %.3f s, %.1f MB/s\n' $runs "$copy" "$(echo "$bytes / 1000000 / $copy" | bc -l)"
  printf '  repair   (median of %d): %.3f s, %.1f MB/s\n' $runs "$repair" "$(echo "$bytes / 1000000 / $repair" | bc -l)"
  printf '  ratio repair / copy: %.2f   peak memory of the repair: %.1f MB\n' \
    "$(echo "$repair / $copy" | bc -l)" "$(echo "$peak / 1024" | bc -l)"
done
