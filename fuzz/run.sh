#!/bin/bash
# Runs fuzz targets in parallel for a bounded time, each from a corpus seeded with the shipped Resources
# files of its kind and the test fixtures. Exits non-zero when any target reports a finding.
#   fuzz/run.sh BUILD_DIR SECONDS [TARGET...]   (targets default to every Fuzz* program built)
set -uo pipefail
cd "$(dirname "$0")/.."
# Absolute, since the level targets change their working folder.
build=$(realpath "$1")
seconds=$2
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for exe in "$build"/fuzz/Fuzz*; do targets+=("$(basename "$exe")"); done
fi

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
}

pids=()
for t in "${targets[@]}"; do
    corpus="$build/fuzz-corpus/$t"
    mkdir -p "$corpus" "$build/fuzz-artifacts"
    while IFS= read -r f; do
        cp "$f" "$corpus/seed-$(echo "$f" | tr '/ ' '__')"
    done < <(seeds_of "$t")
    # Quiet readers: the targets' stdout and stderr go away, libFuzzer's own report stays.
    "$build/fuzz/$t" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -malloc_limit_mb=1024 -close_fd_mask=3 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-artifacts/$t-" >"$build/fuzz-$t.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then
        echo "fuzz $t: ok ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$t.log" | grep -o '[0-9]*$') runs in ${seconds}s)"
    else
        echo "fuzz $t: FINDING (log $build/fuzz-$t.log)"
        tail -n 40 "$build/fuzz-$t.log"
        status=1
    fi
done
exit $status
