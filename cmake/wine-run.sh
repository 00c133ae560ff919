#!/usr/bin/env bash
# Runs a Windows program under Wine for ctest. Its output goes through a file: Wine's helper
# processes started on the way (the desktop process, for one) inherit the program's output handles
# and would otherwise hold ctest's pipe open long after the program ended.
set -u
wine="$(command -v wine64 || echo /usr/lib/wine/wine64)"
log="$(mktemp)"
"$wine" "$@" >"$log" 2>&1 </dev/null
status=$?
cat "$log"
rm -f "$log"
exit $status
