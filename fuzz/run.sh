#!/bin/bash
# Runs the fuzz targets in parallel, each from seeds taken from the shipped Resources files of its kind, the
# test fixtures and the kept regression inputs (fuzz/regressions/<target>/). Exits non-zero when any
# target reports a finding.
#
#   fuzz/run.sh --smoke BUILD_DIR [TARGET...]    one answer per commit (make test): every seed and
#                                                regression input is replayed, then a fixed number of runs
#                                                from a fixed seed, over a corpus of those inputs alone
#   fuzz/run.sh BUILD_DIR SECONDS [TARGET...]    the open search (make fuzz): SECONDS each, random seed, a
#                                                corpus that grows across runs in BUILD_DIR/fuzz-corpus/
#
# Targets default to every Fuzz* program built.
set -uo pipefail
cd "$(dirname "$0")/.."

smoke=0
if [ "${1:-}" = "--smoke" ]; then
    smoke=1
    shift
fi
# Absolute, since the level targets change their working folder.
build=$(realpath "$1")
shift
if [ $smoke = 0 ]; then
    seconds=$1
    shift
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for exe in "$build"/fuzz/Fuzz*; do targets+=("$(basename "$exe")"); done
fi
# Fixed, so the smoke run's answer depends on the commit alone.
SMOKE_SEED=1
SMOKE_RUNS=20000

trees=(Resources tests/fixtures)
seeds_of() {
    case $1 in
    FuzzConfig) find "${trees[@]}" -name 'Config.txt' ;;
    FuzzListFile) find "${trees[@]}" -name '*.TXT' ;;
    FuzzAtlas) find "${trees[@]}" -name '*.atlas' ;;
    FuzzSkeleton) find "${trees[@]}" -path '*Spine*' -name '*.json' ;;
    # Levels, cells, archetypes and regions share the object record, so each seeds from all of them.
    FuzzLevel | FuzzCell | FuzzArchetype | FuzzRegion) find "${trees[@]}" -path '*Levels*' -name '*.json' -o \
        -path '*Archetypes*' -name '*.json' ;;
    FuzzBudgets) find "${trees[@]}" -iname '*budget*' -type f ;;
    FuzzParticles) find "${trees[@]}" -path '*article*' -name '*.json' ;;
    esac
    if [ -d "fuzz/regressions/$1" ]; then find "fuzz/regressions/$1" -type f; fi
}

# Quiet readers: the targets' stdout and stderr go away, libFuzzer's own report stays.
common=(-close_fd_mask=3 -rss_limit_mb=2048 -malloc_limit_mb=1024 -print_final_stats=1)
# Without address randomisation: the readers order some maps by pointer, so coverage, and with it the
# inputs a fixed seed leads to, would change from run to run.
fixed=(setarch "$(uname -m)" -R)

smoke_target() {
    local t=$1 exe="$build/fuzz/$1" work="$build/fuzz-smoke/$1"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    # In name order (libFuzzer keeps the given order among inputs of one size, while a listing's order
    # depends on the filesystem), and absolute, since the level targets change their working folder.
    seeds_of "$t" | LC_ALL=C sort | sed "s|^|$PWD/|" >"$work/inputs"
    # Every input once, each its own run: a finding names the input that shows it.
    if [ -s "$work/inputs" ]; then
        xargs -d '\n' "${fixed[@]}" "$exe" "${common[@]}" -timeout=60 -artifact_prefix="$build/fuzz-artifacts/$t-" \
            <"$work/inputs" >"$work/replay.log" 2>&1 || return 1
    fi
    paste -sd, "$work/inputs" >"$work/seeds"
    "${fixed[@]}" "$exe" "${common[@]}" -timeout=60 -seed=$SMOKE_SEED -runs=$SMOKE_RUNS -shuffle=0 -reload=0 \
        -seed_inputs=@"$work/seeds" -artifact_prefix="$build/fuzz-artifacts/$t-" "$work/corpus" \
        >"$work/fuzz.log" 2>&1
}

search_target() {
    local t=$1 corpus="$build/fuzz-corpus/$1"
    mkdir -p "$corpus"
    while IFS= read -r f; do
        cp "$f" "$corpus/seed-$(echo "$f" | tr '/ ' '__')"
    done < <(seeds_of "$t")
    "$build/fuzz/$t" "$corpus" "${common[@]}" -max_total_time="$seconds" -timeout=10 \
        -artifact_prefix="$build/fuzz-artifacts/$t-" >"$build/fuzz-$t.log" 2>&1
}

mkdir -p "$build/fuzz-artifacts"
pids=()
for t in "${targets[@]}"; do
    if [ $smoke = 1 ]; then smoke_target "$t" & else search_target "$t" & fi
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if [ $smoke = 1 ]; then log="$build/fuzz-smoke/$t/fuzz.log"; else log="$build/fuzz-$t.log"; fi
    if wait "${pids[$i]}"; then
        runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
        if [ $smoke = 1 ]; then
            echo "fuzz $t: ok ($(wc -l <"$build/fuzz-smoke/$t/inputs") inputs replayed, $runs runs from seed $SMOKE_SEED)"
        else
            echo "fuzz $t: ok ($runs runs in ${seconds}s)"
        fi
    else
        if [ $smoke = 1 ] && [ ! -s "$log" ]; then log="$build/fuzz-smoke/$t/replay.log"; fi
        echo "fuzz $t: FINDING (log $log)"
        tail -n 40 "$log"
        status=1
    fi
done
exit $status
