#!/usr/bin/env bash
# Plays a scenario script headless from a fresh data directory: run_scenario.sh DRIVESIM SCRIPT
# Directives in the script:
#   "#! restart"     the part before runs as one process, the part after as the next, on the same
#                    data directory, so restarts and crashes can be scripted
#   "#! args ARGS"   extra drivesim arguments for the current part (e.g. --scene 12)
#
# With SCENARIO_DATA set, that folder is used and kept, so the store can be read afterwards.
set -euo pipefail
bin=$1 script=$2
if [ -n "${SCENARIO_DATA:-}" ]; then
    data=$SCENARIO_DATA
    mkdir -p "$data"
else
    data=$(mktemp -d)
    trap 'rm -rf "$data"' EXIT
fi
part=$(mktemp -p "$data")
args=()
run_part() {
    "$bin" --headless --data-dir "$data/d" "${args[@]}" --script "$part"
}
while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in
        "#! restart")
            run_part || exit $?
            : > "$part"
            args=()
            ;;
        "#! args "*)
            read -r -a more <<< "${line#\#! args }"
            args+=("${more[@]}")
            ;;
        *) printf '%s\n' "$line" >> "$part" ;;
    esac
done < "$script"
run_part
