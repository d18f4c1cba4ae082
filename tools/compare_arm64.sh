#!/usr/bin/env bash
# Plays scenario scripts with the native and the ARM64 build and compares what each stored:
#   tools/compare_arm64.sh NATIVE_DRIVESIM ARM64_LAUNCHER SCRIPT...
# Ints and strings must be equal; floats may differ by rounding (the two builds contract and
# order floating-point maths differently, and physics carries that on), within 0.05 of the
# value's size (5 cm in a stored position). Prints the largest
# float difference seen; exits 1 on a mismatch.
set -euo pipefail
native=$1 arm=$2; shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for script in "$@"; do
    name=$(basename "$script" .script)
    for side in native arm; do
        bin=$native; [ $side = arm ] && bin=$arm
        if ! SCENARIO_DATA="$work/$name-$side" "$root/tests/run_scenario.sh" "$bin" "$script" >"$work/$name-$side.log" 2>&1; then
            echo "$name: the $side run failed:"; tail -5 "$work/$name-$side.log"; status=1; continue 2
        fi
        sqlite3 -separator $'\t' "$work/$name-$side/d/prefs.sqlite" \
            "select key, kind, quote(value) from prefs order by key" > "$work/$name-$side.tsv"
    done
    if ! awk -F'\t' -v name="$name" '
        NR == FNR { kind[$1] = $2; value[$1] = $3; next }
        {
            seen[$1] = 1
            if (!($1 in kind)) { print name ": " $1 " only in the ARM64 store"; bad = 1; next }
            if (kind[$1] != $2) { print name ": " $1 " is " kind[$1] " natively, " $2 " on ARM64"; bad = 1; next }
            if ($2 == "float" && value[$1] != "NULL" && $3 != "NULL") {
                d = value[$1] - $3; if (d < 0) d = -d
                size = value[$1] < 0 ? -value[$1] : value[$1]; if (size < 1) size = 1
                if (d > worst) { worst = d; worst_key = $1 }
                if (d > 0.05 * size) { print name ": " $1 " is " value[$1] " natively, " $3 " on ARM64"; bad = 1 }
            } else if (value[$1] != $3) { print name ": " $1 " is " value[$1] " natively, " $3 " on ARM64"; bad = 1 }
        }
        END {
            for (k in kind) if (!(k in seen)) { print name ": " k " only in the native store"; bad = 1 }
            printf "%s: %d keys, largest float difference %g%s\n", name, FNR, worst, worst_key == "" ? "" : " (" worst_key ")"
            exit bad
        }' "$work/$name-native.tsv" "$work/$name-arm.tsv"; then
        status=1
    fi
done
exit $status
