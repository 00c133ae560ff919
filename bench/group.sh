#!/bin/sh
# Group-run benchmark: tabrelo-cli group over a generated tree of small tables, in check mode with
# one job and with several (run in turn, RUNS rounds, medians), then once in repair mode. Prints
# seconds and tables per second, the speed-up of the jobs over one job, and whether every run's
# listing is the one of one job (the times of day and durations taken out).
#
# usage: bench/group.sh BIN_DIR [TABLES] [RECORDS] [JOBS] [RUNS]
#   BIN_DIR  the folder holding tabrelo-cli and the installed Tabrelo.ini (a Release build is fair)
#   TABLES 10000, RECORDS 100, JOBS 2, RUNS 3 by default
set -eu
bin=${1:?usage: group.sh BIN_DIR [TABLES] [RECORDS] [JOBS] [RUNS]}
tables=${2:-10000}
records=${3:-100}
jobs=${4:-2}
runs=${5:-3}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$here/gen_group_tree.py" "$work/tree" "$tables" "$records" >/dev/null
mkdir -p "$work/backup" "$work/logs"
ini="$work/Tabrelo.ini"
sed -e "s#^OldDBF Path=.*#OldDBF Path=$work/backup#" -e "s#^Log Path=.*#Log Path=$work/logs#" \
    -e "s#^Mask_DBF=.*#Mask_DBF=#" -e "s#^indGLogLst=.*#indGLogLst=N#" "$bin/Tabrelo.ini" > "$ini"

# run LABEL JOBS: one group run; appends "LABEL SECONDS STATUS CPU_SECONDS" to $work/times and
# keeps its listing. CPU: user + system time of the run (all its threads), from the kernel.
run() {
    python3 - "$1" "$2" "$bin/tabrelo-cli" "$ini" "$work" <<'PY'
import os, re, subprocess, sys, time
label, jobs, cli, ini, work = sys.argv[1:]
start = time.monotonic()
with open(f"{work}/{label}.out", "wb") as out:
    child = subprocess.Popen([cli, "--settings", ini, "--format", "plain", "group", "--jobs", jobs, f"{work}/tree"],
                             stdout=out, stderr=subprocess.DEVNULL)
    _, wait_status, usage = os.wait4(child.pid, 0)
status = os.waitstatus_to_exitcode(wait_status)
seconds = time.monotonic() - start
cpu = usage.ru_utime + usage.ru_stime
text = open(f"{work}/{label}.out", encoding="latin-1").read()
# Times of day and durations differ from run to run; everything else must not.
text = re.sub(r"\d\d:\d\d:\d\d|\d+ min \d+ s|\(\d+:\d+\)", "T", text)
open(f"{work}/{label}.norm", "w", encoding="latin-1").write(text)
with open(f"{work}/times", "a") as times:
    times.write(f"{label} {seconds:.3f} {status} {cpu:.3f}\n")
PY
}

echo "group run over $tables tables of $records records, check mode: 1 job and $jobs jobs in turn, $runs runs; load: $(cut -d' ' -f1-3 /proc/loadavg)"
sed -i "s#^indGRepair=.*#indGRepair=N#" "$ini"
run warm 1
: > "$work/times"
same=yes
r=0
while [ "$r" -lt "$runs" ]; do
    run one "1"
    run many "$jobs"
    cmp -s "$work/one.norm" "$work/many.norm" || same=no
    r=$((r + 1))
done
python3 - "$work/times" "$tables" "$jobs" "$same" "$(wc -l < "$work/one.out")" <<'PY'
import statistics, sys
path, tables, jobs, same, lines = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
rows = [line.split() for line in open(path)]
median = {label: statistics.median(float(r[1]) for r in rows if r[0] == label) for label in ("one", "many")}
cpu = {label: statistics.median(float(r[3]) for r in rows if r[0] == label) for label in ("one", "many")}
status = {label: {r[2] for r in rows if r[0] == label} for label in ("one", "many")}
for label, name in (("one", "1 job"), ("many", f"{jobs} jobs")):
    print("check  %-7s %6d tables  %8.2f s  %8.0f tables/s  cpu %6.2f s = %.3f ms a table  exit %s" % (
        name, tables, median[label], tables / median[label], cpu[label], 1000 * cpu[label] / tables,
        ",".join(sorted(status[label]))))
print("speed-up %s jobs / 1 job: %.2f (wall)   cpu %s jobs / 1 job: %.2f   listing the same as with 1 job: %s (%s lines)" % (
    jobs, median["one"] / median["many"], jobs, cpu["many"] / cpu["one"], same, lines))
PY
sed -i "s#^indGRepair=.*#indGRepair=Y#" "$ini"
: > "$work/times"
run repair 1
awk -v n="$tables" '{ printf "repair 1 job   %6d tables  %8.2f s  %8.0f tables/s  cpu %6.2f s  exit %s\n", n, $2, n / $2, $4, $3 }' "$work/times"
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
