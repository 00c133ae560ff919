#!/usr/bin/env bash
# Memo-check benchmark: what the memo pointer check (ChkMemoEr) costs the data check.
#
#   bench/memocheck.sh [RECORDS] [RUNS]          RECORDS default 1000000, RUNS default 7
#
# Tables (bench/gen_table): sound.DBF, the data-check table without memo fields, and memo.DBF +
# memo.FPT, the same records with a memo field whose every pointer leads to its own memo (one read
# of the memo file a record). Each is checked by `tabrelo-cli check` with every other check on and
# the memo check off, then on. With BEFORE set to the build folder of a version without the memo
# check, sound.DBF is also checked by that one (its own installed settings, the same checks on).
# The runs of all programs take turns, so a load that changes during the run hits each alike.
# Prints the median wall and CPU seconds of each and the ratios to the memo check off.
#
# Environment: BUILD (default build/bench-release; configured and built here with the release
# flags when its programs are missing), BEFORE (optional, see above), WORK (default a fresh
# temporary folder, removed at the end). Needs GNU time at /usr/bin/time for the CPU seconds.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
RECORDS=${1:-1000000}
RUNS=${2:-7}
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

"$GEN" "$WORK/sound.DBF" "$RECORDS" 0
"$GEN" "$WORK/memo.DBF" "$RECORDS" 0 fpt

# settings FROM TO MEMO: the settings file FROM with every check on, NrToShowErr 100, no listing,
# no log files, and ChkMemoEr=MEMO (left out when MEMO is empty).
settings() {
    local keys="ChkDtErr=Y ChkDtNull=Y ChkDtLess=Y ChkDtMore=Y ChkNmErr=Y ChkDcErr=Y ChkNmErr2=Y \
ChkChrEr=Y ChkChrEr2=Y ChkLgcEr=Y ChkFrstEr=Y NrToShowErr=100 NrToAllowErr=100000000 NrLogRecSkip=0 \
NrLogRecLoad=All AfisParMemo=N IndToCrLogD=N"
    [[ -n $3 ]] && keys+=" ChkMemoEr=$3"
    awk -v keys="$keys" '
        BEGIN { n = split(keys, pairs, " "); for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); want[kv[1]] = kv[2] } }
        { line = $0; cr = sub(/\r$/, "", line) ? "\r" : "" }
        line ~ /^\[/ {
            if (section == "[SETUP]") for (k in want) if (!(k in seen)) print k "=" want[k] cr
            section = line
        }
        section == "[SETUP]" { split(line, kv, "="); if (kv[1] in want) { seen[kv[1]] = 1; print kv[1] "=" want[kv[1]] cr; next } }
        { print }' "$1" >"$2"
}
settings "$BUILD/bin/Tabrelo.ini" "$WORK/off.ini" N
settings "$BUILD/bin/Tabrelo.ini" "$WORK/on.ini" Y

names=("sound, memo check off" "sound, memo check on" "memo, memo check off" "memo, memo check on")
commands=("$CLI --settings $WORK/off.ini --format plain check $WORK/sound.DBF"
    "$CLI --settings $WORK/on.ini --format plain check $WORK/sound.DBF"
    "$CLI --settings $WORK/off.ini --format plain check $WORK/memo.DBF"
    "$CLI --settings $WORK/on.ini --format plain check $WORK/memo.DBF")
if [[ -n ${BEFORE:-} ]]; then
    settings "$BEFORE/bin/Tabrelo.ini" "$WORK/before.ini" ""
    names+=("sound, before the memo check")
    commands+=("$BEFORE/bin/tabrelo-cli --settings $WORK/before.ini --format plain check $WORK/sound.DBF")
fi

have_time=0
[[ -x /usr/bin/time ]] && have_time=1
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One warm-up each, then RUNS rounds in which every command runs once.
for c in "${!commands[@]}"; do ${commands[$c]} >/dev/null 2>&1 || true; done
for ((r = 0; r < RUNS; r++)); do
    for c in "${!commands[@]}"; do
        start=$(date +%s%N)
        if ((have_time)); then
            /usr/bin/time -f "%U %S" -o "$WORK/time.txt" ${commands[$c]} >/dev/null 2>&1 || true
            tail -n 1 "$WORK/time.txt" | awk '{ printf "%.3f\n", $1 + $2 }' >>"$WORK/cpu.$c"
        else
            ${commands[$c]} >/dev/null 2>&1 || true
            echo "n/a" >>"$WORK/cpu.$c"
        fi
        end=$(date +%s%N)
        awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f\n", (e - s) / 1e9 }' >>"$WORK/wall.$c"
    done
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "n/a" || b == "n/a" || b == 0) print "n/a"; else printf "%.3f", a / b }'; }

echo "records: $RECORDS, runs: $RUNS (medians), build: $BUILD${BEFORE:+, before: $BEFORE}"
for c in "${!commands[@]}"; do
    wall[$c]=$(median <"$WORK/wall.$c")
    cpu[$c]=$(median <"$WORK/cpu.$c")
done
for c in "${!commands[@]}"; do
    base=0
    [[ ${names[$c]} == memo* ]] && base=2
    printf '%-30s wall %8.3f s  cpu %8s s   / memo check off: wall %s  cpu %s\n' "${names[$c]}" "${wall[$c]}" \
        "${cpu[$c]}" "$(ratio "${wall[$c]}" "${wall[$base]}")" "$(ratio "${cpu[$c]}" "${cpu[$base]}")"
done
if [[ -n ${BEFORE:-} ]]; then
    echo "sound, memo check on / before the memo check: wall $(ratio "${wall[1]}" "${wall[4]}")  cpu $(ratio "${cpu[1]}" "${cpu[4]}")"
fi
