#!/usr/bin/env bash
# Window benchmark: the data check and the repair of a 1,000,000-record table in the real window
# with its page shown (offscreen platform unless QT_QPA_PLATFORM says otherwise) against
# `tabrelo-cli` on the same table in the same run; then a 100,000-record table with a fault in every
# tenth record and every finding shown, for the speed at which coloured lines reach the pane; last
# 10,000 of those findings' coloured lines written straight into a visible log pane.
#
#   bench/window.sh [RECORDS] [RUNS]          RECORDS default 1000000, RUNS default 3
#
# Environment: BUILD (default build/release-window, a release build with the window, shared with
# scripts/screenshots).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
records="${1:-1000000}"
runs="${2:-3}"
build="${BUILD:-$root/build/release-window}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release -DTABRELO_BUILD_UI=ON \
  -DTABRELO_BUILD_TESTS=OFF -DTABRELO_BUILD_BENCH=ON -DTABRELO_SANITIZE=OFF >/dev/null
cmake --build "$build" --target tabrelo-cli tabrelo_data gen_table window_pass window_logpane >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/gen_table" "$work/SOUND.DBF" "$records" 0 >/dev/null
"$build/bench/gen_table" "$work/FAULTY.DBF" 100000 10 >/dev/null
cat "$work/SOUND.DBF" "$work/FAULTY.DBF" >/dev/null  # both sides start from the page cache

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
"$build/bench/window_pass" "$build/bin/tabrelo-cli" "$build/bin" "$work/SOUND.DBF" "$work/FAULTY.DBF" "$runs"

# The findings with their colour markup, every one shown, for the pane on its own.
sed 's/^NrToShowErr=.*/NrToShowErr=100000000/' "$build/bin/Tabrelo.ini" >"$work/Tabrelo.ini"
"$build/bin/tabrelo-cli" --settings "$work/Tabrelo.ini" --format markup check "$work/FAULTY.DBF" >"$work/findings.markup" || true
"$build/bench/window_logpane" "$work/findings.markup" "$build/bin/Pars.txt" 10000 "$runs"
