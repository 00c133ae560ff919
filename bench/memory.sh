#!/usr/bin/env bash
# Peak memory (maximum resident set size) of the data check and of the repair (IndCreCopy off) on
# sound tables of 1,000, 1,000,000 and 10,000,000 records of 155 bytes (gen_table). The largest is
# 1.55 GB: each table is generated here and removed, with the repair's output, before the next.
#
#   bench/memory.sh [RECORDS...]          default 1000 1000000 10000000
#
# Environment: BUILD (default build/bench-release, built here when its programs are missing),
# WORK (default a fresh temporary folder, removed at the end).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build/bench-release}
sizes=("$@")
((${#sizes[@]})) || sizes=(1000 1000000 10000000)

if [[ ! -x $BUILD/bin/tabrelo-cli || ! -x $BUILD/bench/gen_table || ! -x $BUILD/bench/bench_repair ]]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTABRELO_BUILD_UI=OFF \
        -DTABRELO_BUILD_TESTS=OFF -DTABRELO_BUILD_BENCH=ON >/dev/null
    cmake --build "$BUILD" --target tabrelo-cli gen_table bench_repair >/dev/null
fi
if [[ -z ${WORK:-} ]]; then
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
fi
mkdir -p "$WORK/bak"
# Every check on, no listing of settings, no log files.
sed -E -e 's/^(Chk(DtErr|DtNull|DtLess|DtMore|NmErr|DcErr|NmErr2|ChrEr|ChrEr2|LgcEr|FrstEr|MemoEr))=.*/\1=Y/' -e 's/^NrLogRecLoad=.*/NrLogRecLoad=All/' \
    -e 's/^NrToAllowErr=.*/NrToAllowErr=100000000/' -e 's/^AfisParMemo=.*/AfisParMemo=N/' \
    -e 's/^IndToCrLogD=.*/IndToCrLogD=N/' "$BUILD/bin/Tabrelo.ini" >"$WORK/bench.ini"
timed=(python3 "$ROOT/bench/timed.py")

echo "peak memory (MiB), limit 16 MiB; load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%12s %10s %8s %8s %10s %10s\n' records "table MB" check repair "check s" "repair s"
for n in "${sizes[@]}"; do
    table=$WORK/T$n.DBF
    "$BUILD/bench/gen_table" "$table" "$n" 0 >/dev/null
    read -r check_wall _ check_kib _ < <("${timed[@]}" "$BUILD/bin/tabrelo-cli" --settings "$WORK/bench.ini" \
        --format plain check "$table")
    read -r repair_wall _ repair_kib _ < <("${timed[@]}" "$BUILD/bench/bench_repair" "$table" "$WORK/bak")
    printf '%12d %10.1f %8.1f %8.1f %10.2f %10.2f\n' "$n" "$(awk -v b="$(stat -c %s "$table")" 'BEGIN { print b / 1e6 }')" \
        "$(awk -v k="$check_kib" 'BEGIN { print k / 1024 }')" "$(awk -v k="$repair_kib" 'BEGIN { print k / 1024 }')" \
        "$check_wall" "$repair_wall"
    rm -f "$table" "$WORK/bak/"*
done
