#!/usr/bin/env bash
# A fuzz campaign: builds the fuzz preset, runs every fuzz target (or those named) for
# the given time on a scratch copy of its seed corpus, two at a time, and prints one line
# per target: inputs per second (of wall time and of processor time), coverage, and any
# crash with the path of its input.
#
#   scripts/fuzz.sh [seconds] [target...]        (default 60 seconds per target)
#
# Targets are those kest_add_fuzzer registered (ctest "fuzz_replay.<target>"), each with
# its seed corpus fuzz/<library>/corpus/<target>. Corpora, logs and crash inputs go to
# KEST_FUZZ_SCRATCH (default: a new folder under TMPDIR or /tmp), never into the tree.
# Leak detection is off: Qt 5.15 leaks a few bytes inside its JSON reader on some
# malformed input. Exit status 1 when a target crashed, hung or did not run.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd -P)
BUILD="$ROOT/build-fuzz"
PARALLEL=2
# A single input running longer than this is a hang.
TIMEOUT_SECONDS=25

seconds=60
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
if [ "$seconds" -lt 1 ]; then
    echo "fuzz.sh: the time per target must be at least one second" >&2
    exit 2
fi
for arg in "$@"; do
    if ! [[ "$arg" =~ ^[A-Za-z0-9_]+$ ]]; then
        echo "fuzz.sh: \"$arg\" is not a target name (usage: fuzz.sh [seconds] [target...])" >&2
        exit 2
    fi
done

# Findings never land in the work tree, whatever the variables say.
base=$(realpath -m -- "${KEST_FUZZ_SCRATCH:-${TMPDIR:-/tmp}}")
case "$base/" in
"$ROOT"/*)
    echo "fuzz.sh: the scratch folder $base lies inside the work tree; choose another" >&2
    exit 2
    ;;
esac
if [ -n "${KEST_FUZZ_SCRATCH:-}" ]; then
    SCRATCH=$base
    mkdir -p "$SCRATCH"
else
    SCRATCH=$(mktemp -d "$base/kest-fuzz.XXXXXX")
fi

cd "$ROOT"
echo "fuzz.sh: configuring and building the fuzz preset (log: $SCRATCH/build.log)"
if ! cmake --preset fuzz >"$SCRATCH/build.log" 2>&1; then
    tail -n 30 "$SCRATCH/build.log" >&2
    exit 1
fi

# Every target kest_add_fuzzer registered, whatever library added it.
mapfile -t known < <(ctest --test-dir "$BUILD" -N | sed -n 's/^ *Test *#[0-9]*: fuzz_replay\.\([A-Za-z0-9_]*\)$/\1/p' | sort)
if [ ${#known[@]} -eq 0 ]; then
    echo "fuzz.sh: the fuzz build registers no fuzz target" >&2
    exit 1
fi
if [ $# -gt 0 ]; then
    targets=()
    for name in "$@"; do
        if ! printf '%s\n' "${known[@]}" | grep -qx -- "$name"; then
            echo "fuzz.sh: no fuzz target \"$name\"; known: ${known[*]}" >&2
            exit 2
        fi
        targets+=("$name")
    done
else
    targets=("${known[@]}")
fi

if ! cmake --build --preset fuzz -j4 --target "${targets[@]}" >>"$SCRATCH/build.log" 2>&1; then
    tail -n 30 "$SCRATCH/build.log" >&2
    exit 1
fi

corpus_of() {
    local found
    found=$(find "$ROOT/fuzz" -mindepth 3 -maxdepth 3 -type d -path "*/corpus/$1")
    if [ -z "$found" ] || [ "$(printf '%s\n' "$found" | wc -l)" -ne 1 ]; then
        return 1
    fi
    printf '%s\n' "$found"
}

# Runs one target; its exit status lands in <scratch>/<target>/status.
run_one() {
    local name=$1 dir="$SCRATCH/$1" seeds status=0
    mkdir -p "$dir/corpus" "$dir/crashes"
    if ! seeds=$(corpus_of "$name"); then
        echo "no single seed corpus fuzz/*/corpus/$name" >"$dir/fuzz.log"
        echo 127 >"$dir/status"
        return 0
    fi
    cp -R "$seeds/." "$dir/corpus/"
    # Same environment as the corpus replay under ctest; stderr of the target itself is
    # closed (libFuzzer and sanitizer reports keep a copy of it). The processor time
    # (user and system seconds) goes to <scratch>/<target>/cpu.
    local TIMEFORMAT='%U %S'
    { time (cd "$dir" && QT_QPA_PLATFORM=offscreen TZ=Asia/Hong_Kong \
        ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" "$BUILD/bin/$name" \
        -max_total_time="$seconds" -timeout="$TIMEOUT_SECONDS" -detect_leaks=0 \
        -print_final_stats=1 -close_fd_mask=2 -artifact_prefix="$dir/crashes/" \
        "$dir/corpus" >"$dir/fuzz.log" 2>&1) || status=$?; } 2>"$dir/cpu"
    echo "$status" >"$dir/status"
}

echo "fuzz.sh: ${#targets[@]} targets, ${seconds}s each, $PARALLEL at a time; scratch: $SCRATCH"
running=0
for name in "${targets[@]}"; do
    run_one "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$PARALLEL" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait

# Inputs per second of wall time depend on what else the machine runs; inputs per
# second of processor time much less so.
failed=0
printf '\n%-28s %10s %10s %10s %7s %7s %7s  %s\n' target inputs/s inputs/cpu-s inputs cov ft corpus result
for name in "${targets[@]}"; do
    dir="$SCRATCH/$name"
    log="$dir/fuzz.log"
    status=$(cat "$dir/status" 2>/dev/null || echo 127)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    last=$(grep -E '^#[0-9]+.* cov: [0-9]+' "$log" | tail -n 1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")
    per_cpu=$(awk -v runs="${runs:-0}" 'NF == 2 && $1 + $2 > 0 { printf "%d", runs / ($1 + $2) }' "$dir/cpu" 2>/dev/null || true)
    if [ "$status" -eq 0 ]; then
        result=ok
    else
        failed=1
        input=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
        if [ -n "$input" ]; then
            result="$(basename "$input" | sed 's/-.*//') $input"
        else
            result="failed (exit $status), see $log"
        fi
    fi
    printf '%-28s %10s %10s %10s %7s %7s %7s  %s\n' "$name" "${rate:--}" "${per_cpu:--}" "${runs:--}" "${cov:--}" \
        "${ft:--}" "${corp:--}" "$result"
done
echo "logs and corpora: $SCRATCH"
exit "$failed"
