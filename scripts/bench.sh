#!/usr/bin/env bash
# The README's benchmark command: install, build, start a private database server, run every
# benchmark one after another and print their figures, stop what it started. Ends with one table
# of the benchmarks' ratios against their goals; a missed goal is no failure, only a benchmark
# whose two sides disagree on the rows fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DOMUSTERRA_BUILD_DIR:-$root/build}

"$root/scripts/install.sh"
"$root/scripts/build.sh"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$root/scripts/with-server.sh" ctest --test-dir "$build" --output-on-failure -L benchmark -V | tee "$log" || status=$?

# Each benchmark's verdict lines: "summary: benchmark | ratio | goal | held or missed".
echo
sed -n 's/^.*summary: //p' "$log" | awk -F' [|] ' '
  BEGIN { printf "%-20s %7s  %-14s %s\n", "benchmark", "ratio", "goal", "held"
          printf "%-20s %7s  %-14s %s\n", "---------", "-----", "----", "----" }
  { printf "%-20s %7s  %-14s %s\n", $1, $2, $3, ($4 == "held" ? "yes" : "no") }'
exit "$status"
