#!/usr/bin/env bash
# Repair benchmark: the 1,000,000-record tables of the data-check benchmark (gen_table), sound and
# with a fault in every 100th record, repaired with every check on, next to a plain user-space copy
# of the same file through blocks of the record reader's size (dd bs=65568), with and without a
# flush of the copy to the device. The repair always flushes its output once before naming it;
# a third run of the repair has its flushes turned into no-ops (bench_noflush preloaded, a
# benchmark-only library) to show its cost without them, next to the plain copy;
# with IndCreCopy on it also copies the table to the backup folder (flushed) and replaces the table
# through a temporary file, so that run is shown apart, with its extra cost over the plain repair.
#
#   bench/repair.sh [RECORDS] [RUNS]          RECORDS default 1000000, RUNS default 5
#
# The programs run in turn, RUNS rounds after one warm-up round; medians of wall and CPU seconds
# (bench/timed.py), the ratios repair / copy, and the largest peak memory of the repair.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BENCH_BUILD:-$root/build/bench-release}"
records="${1:-1000000}"
runs="${2:-5}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTABRELO_BUILD_UI=OFF \
  -DTABRELO_BUILD_BENCH=ON -DTABRELO_SANITIZE=OFF >/dev/null
cmake --build "$build" --target gen_table bench_repair bench_noflush >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bak" "$work/bak-place" "$work/place"
timed=(python3 "$root/bench/timed.py")

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "n/a"; else printf "%.2f", a / b }'; }

# The outputs of the last repair go; bench_repair's settings file stays (written once, it is as old
# as a user's settings file usually is, and loading it writes nothing back).
clear_outputs() { find "$1" -mindepth 1 ! -name bench_repair.ini -delete; }

# One run of program $1 on table $2; prints "WALL CPU PEAK_KIB".
run_one() {
  local table=$2
  case $1 in
    dd) "${timed[@]}" dd if="$table" of="$work/COPY.DBF" bs=65568 ;;
    dd-fsync) "${timed[@]}" dd if="$table" of="$work/COPY.DBF" bs=65568 conv=fsync ;;
    repair) clear_outputs "$work/bak"; "${timed[@]}" "$build/bench/bench_repair" "$table" "$work/bak" ;;
    repair-noflush)
      clear_outputs "$work/bak"
      LD_PRELOAD="$build/bench/libbench_noflush.so" "${timed[@]}" "$build/bench/bench_repair" "$table" "$work/bak" ;;
    in-place)
      clear_outputs "$work/bak-place"
      cp "$table" "$work/place/T.DBF"  # the repair replaces it: each run starts from the same table
      "${timed[@]}" "$build/bench/bench_repair" "$work/place/T.DBF" "$work/bak-place" in-place ;;
  esac
  rm -f "$work/COPY.DBF"
}

programs=(dd dd-fsync repair repair-noflush in-place)
echo "records: $records, runs: $runs in turn (medians), build: $build, load: $(cut -d' ' -f1-3 /proc/loadavg)"
for kind in sound faulty; do
  table="$work/$kind.DBF"
  if [ "$kind" = sound ]; then every=0; else every=100; fi
  "$build/bench/gen_table" "$table" "$records" "$every" >/dev/null
  bytes=$(stat -c %s "$table")
  declare -A walls=() cpus=() peaks=()
  for p in "${programs[@]}"; do run_one "$p" "$table" >/dev/null; walls[$p]=""; cpus[$p]=""; peaks[$p]=0; done
  for ((round = 0; round < runs; round++)); do
    for p in "${programs[@]}"; do
      read -r wall cpu kib _ < <(run_one "$p" "$table")
      walls[$p]+="$wall "
      cpus[$p]+="$cpu "
      ((kib > peaks[$p])) && peaks[$p]=$kib
    done
  done
  printf '%s table, %d records, %.1f MB\n' "$kind" "$records" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')"
  declare -A wall=() cpu=()
  for p in "${programs[@]}"; do
    wall[$p]=$(printf '%s\n' ${walls[$p]} | median)
    cpu[$p]=$(printf '%s\n' ${cpus[$p]} | median)
    printf '  %-30s wall %7.3f s  cpu %7.3f s  %7.1f MB/s  peak %6.1f MiB\n' \
      "$(case $p in dd) echo "dd bs=65568" ;; dd-fsync) echo "dd bs=65568 conv=fsync" ;;
         repair) echo "repair, IndCreCopy off" ;; repair-noflush) echo "repair, off, flushes skipped" ;; in-place) echo "repair in place, IndCreCopy on" ;; esac)" \
      "${wall[$p]}" "${cpu[$p]}" "$(awk -v b="$bytes" -v w="${wall[$p]}" 'BEGIN { print (w > 0) ? b / w / 1e6 : 0 }')" \
      "$(awk -v k="${peaks[$p]}" 'BEGIN { print k / 1024 }')"
  done
  echo "  repair / dd:                wall $(ratio "${wall[repair]}" "${wall[dd]}")  cpu $(ratio "${cpu[repair]}" "${cpu[dd]}")"
  echo "  repair without flush / dd:  wall $(ratio "${wall[repair-noflush]}" "${wall[dd]}")  cpu $(ratio "${cpu[repair-noflush]}" "${cpu[dd]}")"
  echo "  repair / dd conv=fsync:     wall $(ratio "${wall[repair]}" "${wall[dd-fsync]}")  cpu $(ratio "${cpu[repair]}" "${cpu[dd-fsync]}")"
  echo "  backup copy, flushes and replacing (in place - repair): wall $(awk -v a="${wall[in-place]}" -v b="${wall[repair]}" 'BEGIN { printf "%.3f", a - b }') s  cpu $(awk -v a="${cpu[in-place]}" -v b="${cpu[repair]}" 'BEGIN { printf "%.3f", a - b }') s"
  unset walls cpus peaks wall cpu
done
