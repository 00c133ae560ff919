#!/usr/bin/env bash
# Memo-structure benchmark: what the check of the memo file's own structure (ChkMemoFile) costs,
# against reading the memo file once.
#
#   bench/memostructure.sh [RECORDS] [RUNS] [BLOCKS]   defaults 1000000, 7, 3
#
# A table of RECORDS records with one memo field (bench/gen_table ... fpt BLOCKS) and its .FPT
# file, each memo BLOCKS blocks of 64 bytes (3: a memo file of 192 MB for a million records). Timed
# in turn, RUNS rounds: `cat` of the memo file to /dev/null; `tabrelo-cli check` with only the memo
# pointer check on; the same with the structure check on. Prints the median wall and CPU seconds,
# the structure check's own cost (on less off) and its ratio to the `cat`, and the largest
# resident size of the checks (GNU time).
#
# Environment: BUILD (default build/bench-release; configured and built here when its programs are
# missing), WORK (default a fresh temporary folder, removed at the end).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
RECORDS=${1:-1000000}
RUNS=${2:-7}
BLOCKS=${3:-3}
BUILD=${BUILD:-$ROOT/build/bench-release}
CLI=$BUILD/bin/tabrelo-cli
GEN=$BUILD/bench/gen_table

if [[ ! -x $CLI || ! -x $GEN ]]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTABRELO_BUILD_UI=OFF \
        -DTABRELO_BUILD_TESTS=OFF -DTABRELO_BUILD_BENCH=ON >/dev/null
    cmake --build "$BUILD" --target tabrelo-cli gen_table >/dev/null
fi
if [[ -z ${WORK:-} ]]; then
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
fi
mkdir -p "$WORK"
"$GEN" "$WORK/memo.DBF" "$RECORDS" 0 fpt "$BLOCKS"

# settings TO STRUCTURE: the installed settings with only the memo pointer check on, no listing, no
# log file, and ChkMemoFile=STRUCTURE.
settings() {
    local keys="ChkDtErr=N ChkDtNull=N ChkDtLess=N ChkDtMore=N ChkNmErr=N ChkDcErr=N ChkNmErr2=N ChkChrEr=N \
ChkChrEr2=N ChkLgcEr=N ChkFrstEr=N ChkMemoEr=Y ChkMemoFile=$2 NrToShowErr=100 NrToAllowErr=100000000 \
NrLogRecSkip=0 NrLogRecLoad=All AfisParMemo=N IndToCrLogD=N"
    awk -v keys="$keys" '
        BEGIN { n = split(keys, pairs, " "); for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); want[kv[1]] = kv[2] } }
        { line = $0; cr = sub(/\r$/, "", line) ? "\r" : "" }
        line ~ /^\[/ {
            if (section == "[SETUP]") for (k in want) if (!(k in seen)) print k "=" want[k] cr
            section = line
        }
        section == "[SETUP]" { split(line, kv, "="); if (kv[1] in want) { seen[kv[1]] = 1; print kv[1] "=" want[kv[1]] cr; next } }
        { print }' "$BUILD/bin/Tabrelo.ini" >"$1"
}
settings "$WORK/off.ini" N
settings "$WORK/on.ini" Y

names=("cat memo file" "check, pointers only" "check, memo structure")
commands=("cat $WORK/memo.FPT" "$CLI --settings $WORK/off.ini --format plain check $WORK/memo.DBF"
    "$CLI --settings $WORK/on.ini --format plain check $WORK/memo.DBF")
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for c in "${!commands[@]}"; do ${commands[$c]} >/dev/null 2>&1 || true; done
for ((r = 0; r < RUNS; r++)); do
    for c in "${!commands[@]}"; do
        start=$(date +%s%N)
        /usr/bin/time -f "%U %S %M" -o "$WORK/time.txt" ${commands[$c]} >/dev/null 2>&1 || true
        end=$(date +%s%N)
        tail -n 1 "$WORK/time.txt" | awk '{ printf "%.3f\n", $1 + $2 }' >>"$WORK/cpu.$c"
        tail -n 1 "$WORK/time.txt" | awk '{ print $3 }' >>"$WORK/rss.$c"
        awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f\n", (e - s) / 1e9 }' >>"$WORK/wall.$c"
    done
done

echo "records: $RECORDS, memo file: $(stat -c %s "$WORK/memo.FPT") bytes, runs: $RUNS (medians)"
for c in "${!commands[@]}"; do
    wall[$c]=$(median <"$WORK/wall.$c")
    cpu[$c]=$(median <"$WORK/cpu.$c")
    rss[$c]=$(sort -g "$WORK/rss.$c" | tail -n 1)
    printf '%-24s wall %8.3f s  cpu %8.3f s  max RSS %8s KiB\n' "${names[$c]}" "${wall[$c]}" "${cpu[$c]}" "${rss[$c]}"
done
awk -v on="${wall[2]}" -v off="${wall[1]}" -v cat="${wall[0]}" 'BEGIN {
    printf "structure check alone (on - off): wall %.3f s = %.2f x the cat of the memo file\n", on - off, (on - off) / cat }'
