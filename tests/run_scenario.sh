#!/usr/bin/env bash
# Plays a scenario script headless from a fresh data directory: run_scenario.sh DRIVESIM SCRIPT
# A script may carry "#! restart" lines: the part before each runs as one process, the part after
# as the next, all on the same data directory, so restarts and crashes can be scripted.
set -euo pipefail
bin=$1 script=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
part=$(mktemp -p "$data")
status=0
while IFS= read -r line || [ -n "$line" ]; do
    if [ "$line" = "#! restart" ]; then
        "$bin" --headless --data-dir "$data/d" --script "$part" || exit $?
        : > "$part"
    else
        printf '%s\n' "$line" >> "$part"
    fi
done < "$script"
"$bin" --headless --data-dir "$data/d" --script "$part" || status=$?
exit $status
