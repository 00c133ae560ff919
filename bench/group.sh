#!/bin/sh
# Group-run benchmark: tabrelo-cli group over a generated tree of small tables, in check mode and
# in repair mode. Prints seconds and tables per second for each mode.
#
# usage: bench/group.sh BIN_DIR [TABLES] [RECORDS]
#   BIN_DIR  the folder holding tabrelo-cli and the installed Tabrelo.ini (a Release build is fair)
set -eu
bin=${1:?usage: group.sh BIN_DIR [TABLES] [RECORDS]}
tables=${2:-10000}
records=${3:-100}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$here/gen_group_tree.py" "$work/tree" "$tables" "$records"
mkdir -p "$work/backup" "$work/logs"
ini="$work/Tabrelo.ini"
sed -e "s#^OldDBF Path=.*#OldDBF Path=$work/backup#" -e "s#^Log Path=.*#Log Path=$work/logs#" \
    -e "s#^Mask_DBF=.*#Mask_DBF=#" -e "s#^indGLogLst=.*#indGLogLst=N#" "$bin/Tabrelo.ini" > "$ini"

now() { python3 -c 'import time; print(time.monotonic())'; }

run_mode() {  # $1 = label, $2 = Y for repair mode
    sed -i "s#^indGRepair=.*#indGRepair=$2#" "$ini"
    start=$(now)
    status=0
    "$bin/tabrelo-cli" --settings "$ini" --format plain group "$work/tree" > "$work/$1.out" 2>/dev/null || status=$?
    end=$(now)
    python3 - "$1" "$start" "$end" "$tables" "$status" "$work/$1.out" <<'PY'
import sys
label, start, end, tables, status, out = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]), sys.argv[5], sys.argv[6]
seconds = end - start
lines = open(out, encoding="latin-1").read().splitlines()
print("%-7s %6d tables  %8.2f s  %8.0f tables/s  exit %s  (%d report lines)" % (label, tables, seconds, tables / seconds, status, len(lines)))
PY
}

echo "group run over $tables tables of $records records"
run_mode check N
run_mode repair Y
