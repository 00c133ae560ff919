#!/usr/bin/env bash
# The data check of a 1,000,000-record table by the Windows build under Wine against the Linux
# build, on the same machine and the same generated tables (sound, and 1 % faulty), with every
# check on and NrToShowErr at 100 (the settings of bench/datacheck.sh).
#
#   bench/windows-datacheck.sh [RECORDS] [RUNS]    RECORDS default 1000000, RUNS default 5
#
# Environment: BUILD (Linux release build, default build/bench-release, made here when missing),
# WINBUILD (default build/windows, made by scripts/build-windows when its program is missing).
# Prints the median wall seconds of each program and table, and the ratio Windows / Linux. Wine's
# own start costs about a second; the "empty" line measures it on a table without records.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
RECORDS=${1:-1000000}
RUNS=${2:-5}
BUILD=${BUILD:-$ROOT/build/bench-release}
WINBUILD=${WINBUILD:-$ROOT/build/windows}
CLI=$BUILD/bin/tabrelo-cli
GEN=$BUILD/bench/gen_table
EXE=$WINBUILD/bin/tabrelo-cli.exe

if [[ ! -x $CLI || ! -x $GEN ]]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTABRELO_BUILD_UI=OFF \
        -DTABRELO_BUILD_TESTS=OFF -DTABRELO_BUILD_BENCH=ON >/dev/null
    cmake --build "$BUILD" --target tabrelo-cli gen_table >/dev/null
fi
[[ -f $EXE ]] || "$ROOT/scripts/build-windows" >/dev/null

WORK=$(mktemp -d)
export WINEPREFIX="$WINBUILD/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver="$(dirname "$(readlink -f "$wine")")/wineserver"
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)
"$wineserver" -p # one server for every run, so no run pays for starting it
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$WORK"' EXIT
"$wine" wineboot --init >/dev/null 2>&1 || true

"$GEN" "$WORK/sound.DBF" "$RECORDS" 0
"$GEN" "$WORK/faulty.DBF" "$RECORDS" 100
"$GEN" "$WORK/empty.DBF" 0 0

awk -v keys="ChkDtErr=Y ChkDtNull=Y ChkDtLess=Y ChkDtMore=Y ChkNmErr=Y ChkDcErr=Y ChkNmErr2=Y \
ChkChrEr=Y ChkChrEr2=Y ChkLgcEr=Y ChkFrstEr=Y NrToShowErr=100 NrToAllowErr=100000000 NrLogRecSkip=0 \
NrLogRecLoad=All AfisParMemo=N IndToCrLogD=N" '
    BEGIN { n = split(keys, pairs, " "); for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); want[kv[1]] = kv[2] } }
    { line = $0; cr = sub(/\r$/, "", line) ? "\r" : "" }
    line ~ /^\[/ { section = line }
    section == "[SETUP]" { split(line, kv, "="); if (kv[1] in want) { print kv[1] "=" want[kv[1]] cr; next } }
    { print }' "$BUILD/bin/Tabrelo.ini" >"$WORK/bench.ini"
# The Windows program finds its colour file beside itself; the settings file is the same bytes.
cp "$WORK/bench.ini" "$WORK/bench-win.ini"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# wall COMMAND...: the median wall seconds of RUNS runs after one warm-up.
wall() {
    "$@" >/dev/null 2>&1 || true
    local walls=() start end
    for ((r = 0; r < RUNS; r++)); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        walls+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", (e - s) / 1e9 }')")
    done
    printf '%s\n' "${walls[@]}" | median
}

echo "records: $RECORDS, runs: $RUNS (medians of wall seconds)"
printf '%-8s %10s %12s %8s\n' table linux "wine" ratio
for table in empty sound faulty; do
    file=$WORK/$table.DBF
    linux=$(wall "$CLI" --settings "$WORK/bench.ini" --format plain check "$file")
    # Wine shows the Linux root as drive Z:.
    windows=$(wall "$wine" "$EXE" --settings "Z:$WORK/bench-win.ini" --format plain check "Z:$file")
    printf '%-8s %10.3f %12.3f %8s\n' "$table" "$linux" "$windows" \
        "$(awk -v a="$windows" -v b="$linux" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }')"
done
