#!/usr/bin/env bash
# Data-check benchmark: a sound table of 1,000,000 records of 155 bytes and a copy with 1 % faulty
# records, each checked by `tabrelo-cli check` with every check on and NrToShowErr at 100, against
# two references on the same file: a block scan (reads the file in the record reader's blocks and
# counts NUL bytes) and `dbview -b FILE > /dev/null`, a reader that checks nothing.
#
#   bench/datacheck.sh [RECORDS] [RUNS]          RECORDS default 1000000, RUNS default 5
#
# Environment: BUILD (default build/bench-release; configured and built here with the release
# flags when its programs are missing), WORK (default a fresh temporary folder, removed at the end).
# Prints per program and table the median wall and CPU seconds, MB/s and peak memory, then the
# ratios of the check to both references. Needs GNU time at /usr/bin/time for CPU and memory.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
RECORDS=${1:-1000000}
RUNS=${2:-5}
BUILD=${BUILD:-$ROOT/build/bench-release}
CLI=$BUILD/bin/tabrelo-cli
GEN=$BUILD/bench/gen_table
SCAN=$BUILD/bench/bench_blockscan

if [[ ! -x $CLI || ! -x $GEN || ! -x $SCAN ]]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTABRELO_BUILD_UI=OFF \
        -DTABRELO_BUILD_TESTS=OFF -DTABRELO_BUILD_BENCH=ON >/dev/null
    cmake --build "$BUILD" --target tabrelo-cli gen_table bench_blockscan >/dev/null
fi

if [[ -z ${WORK:-} ]]; then
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
fi
mkdir -p "$WORK"

"$GEN" "$WORK/sound.DBF" "$RECORDS" 0
"$GEN" "$WORK/faulty.DBF" "$RECORDS" 100

# The installed settings with every check on, NrToShowErr 100, no listing and no log files.
awk -v keys="ChkDtErr=Y ChkDtNull=Y ChkDtLess=Y ChkDtMore=Y ChkNmErr=Y ChkDcErr=Y ChkNmErr2=Y \
ChkChrEr=Y ChkChrEr2=Y ChkLgcEr=Y ChkFrstEr=Y NrToShowErr=100 NrToAllowErr=100000000 NrLogRecSkip=0 \
NrLogRecLoad=All AfisParMemo=N IndToCrLogD=N" '
    BEGIN { n = split(keys, pairs, " "); for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); want[kv[1]] = kv[2] } }
    { line = $0; cr = sub(/\r$/, "", line) ? "\r" : "" }
    line ~ /^\[/ { section = line }
    section == "[SETUP]" { split(line, kv, "="); if (kv[1] in want) { print kv[1] "=" want[kv[1]] cr; next } }
    { print }' "$BUILD/bin/Tabrelo.ini" >"$WORK/bench.ini"

have_time=0
[[ -x /usr/bin/time ]] && have_time=1
have_dbview=0
command -v dbview >/dev/null && have_dbview=1

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure NAME FILE COMMAND...: RUNS runs after one warm-up; sets WALL, CPU, RSS (KiB, largest run).
measure() {
    local name=$1 file=$2
    shift 2
    "$@" >/dev/null 2>&1 || true
    local walls=() cpus=() rss=0 start end
    for ((r = 0; r < RUNS; r++)); do
        start=$(date +%s%N)
        if ((have_time)); then
            /usr/bin/time -f "%U %S %M" -o "$WORK/time.txt" "$@" >/dev/null 2>&1 || true
        else
            "$@" >/dev/null 2>&1 || true
        fi
        end=$(date +%s%N)
        walls+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", (e - s) / 1e9 }')")
        if ((have_time)); then
            # GNU time puts a line about a non-zero exit status first.
            read -r user sys kib < <(tail -n 1 "$WORK/time.txt")
            cpus+=("$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')")
            ((kib > rss)) && rss=$kib
        fi
    done
    WALL=$(printf '%s\n' "${walls[@]}" | median)
    CPU=$( ((have_time)) && printf '%s\n' "${cpus[@]}" | median || echo "n/a")
    RSS=$rss
    local bytes
    bytes=$(stat -c %s "$file")
    printf '%-26s %-11s wall %8.3f s  cpu %8s s  %8.1f MB/s  peak %6.1f MiB\n' "$name" "$(basename "$file")" \
        "$WALL" "$CPU" "$(awk -v b="$bytes" -v w="$WALL" 'BEGIN { print (w > 0) ? b / w / 1e6 : 0 }')" \
        "$(awk -v k="$RSS" 'BEGIN { print k / 1024 }')"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "n/a" || b == "n/a" || b == 0) print "n/a"; else printf "%.2f", a / b }'; }

echo "records: $RECORDS, runs: $RUNS (medians), build: $BUILD"
for table in sound faulty; do
    file=$WORK/$table.DBF
    measure "tabrelo-cli check" "$file" "$CLI" --settings "$WORK/bench.ini" --format plain check "$file"
    check_wall=$WALL check_cpu=$CPU
    measure "block scan" "$file" "$SCAN" "$file"
    scan_wall=$WALL scan_cpu=$CPU
    line="  check / block scan: wall $(ratio "$check_wall" "$scan_wall")  cpu $(ratio "$check_cpu" "$scan_cpu")"
    if ((have_dbview)); then
        measure "dbview -b" "$file" dbview -b "$file"
        line+="   check / dbview: wall $(ratio "$check_wall" "$WALL")  cpu $(ratio "$check_cpu" "$CPU")"
    else
        line+="   (dbview not installed: no second reference)"
    fi
    echo "$line"
done
