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
# ratios of the check to both references. The programs run in turn (bench/timed.py measures each
# run; it needs GNU time at /usr/bin/time for the memory figure).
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

have_dbview=0
command -v dbview >/dev/null && have_dbview=1
TIMED=(python3 "$ROOT/bench/timed.py")

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "n/a"; else printf "%.2f", a / b }'; }

# The programs compared on one file, run in turn: one warm-up round, then RUNS rounds of each program
# once, so that a change in the machine's load falls on all of them alike.
programs() {
    local file=$1
    PROG_NAMES=("tabrelo-cli check" "block scan")
    PROG_CMDS=("$CLI --settings $WORK/bench.ini --format plain check $file" "$SCAN $file")
    if ((have_dbview)); then
        PROG_NAMES+=("dbview -b")
        PROG_CMDS+=("dbview -b $file")
    fi
}

# measure FILE: sets WALL[i], CPU[i] (medians) and PEAK[i] (KiB, largest run) for each program.
measure() {
    local file=$1 round i
    programs "$file"
    local -a walls cpus
    WALL=() CPU=() PEAK=()
    for ((i = 0; i < ${#PROG_CMDS[@]}; i++)); do
        walls[i]="" cpus[i]="" PEAK[i]=0
        ${PROG_CMDS[i]} >/dev/null 2>&1 || true
    done
    for ((round = 0; round < RUNS; round++)); do
        for ((i = 0; i < ${#PROG_CMDS[@]}; i++)); do
            read -r wall cpu kib _ < <("${TIMED[@]}" ${PROG_CMDS[i]})
            walls[i]+="$wall "
            cpus[i]+="$cpu "
            ((kib > PEAK[i])) && PEAK[i]=$kib
        done
    done
    local bytes
    bytes=$(stat -c %s "$file")
    for ((i = 0; i < ${#PROG_CMDS[@]}; i++)); do
        WALL[i]=$(printf '%s\n' ${walls[i]} | median)
        CPU[i]=$(printf '%s\n' ${cpus[i]} | median)
        printf '%-20s %-11s wall %7.3f s  cpu %7.3f s  %8.1f MB/s  peak %6.1f MiB\n' "${PROG_NAMES[i]}" \
            "$(basename "$file")" "${WALL[i]}" "${CPU[i]}" \
            "$(awk -v b="$bytes" -v w="${WALL[i]}" 'BEGIN { print (w > 0) ? b / w / 1e6 : 0 }')" \
            "$(awk -v k="${PEAK[i]}" 'BEGIN { print k / 1024 }')"
    done
}

echo "records: $RECORDS, runs: $RUNS in turn (medians), build: $BUILD, load: $(cut -d' ' -f1-3 /proc/loadavg)"
for table in sound faulty; do
    measure "$WORK/$table.DBF"
    line="  check / block scan: wall $(ratio "${WALL[0]}" "${WALL[1]}")  cpu $(ratio "${CPU[0]}" "${CPU[1]}")"
    if ((have_dbview)); then
        line+="   check / dbview: wall $(ratio "${WALL[0]}" "${WALL[2]}")  cpu $(ratio "${CPU[0]}" "${CPU[2]}")"
    else
        line+="   (dbview not installed: no second reference)"
    fi
    echo "$line"
done
