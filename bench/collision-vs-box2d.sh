#!/usr/bin/env bash
# Runs the collision benchmark and Box2D v3 on the same two scenes and prints the CPU milliseconds per step
# of each and their ratio. Box2D is a measuring stick only: the anchor's own script builds it on first use
# into BOX2D_BUILD_DIR, outside this build and outside `make test`. The machine is shared and its load
# swings, so the two take turns for a few rounds and each side's best round counts.
#   bench/collision-vs-box2d.sh BUILD_DIR BOX2D_BUILD_DIR [ANCHOR_DIR, default ../shared/anchors/box2d] [ROUNDS]
set -eu
build=$1
box2d_build=$2
anchor=${3:-$(cd "$(dirname "$0")/.." && pwd)/../shared/anchors/box2d}
rounds=${4:-3}
ours=$(mktemp)
theirs=$(mktemp)
trap 'rm -f "$ours" "$theirs"' EXIT
for round in $(seq "$rounds"); do
  # The benchmark's median of five repetitions per scene; the last CSV column is cpu_ms_per_step.
  "$build/bench/bench_Collision" --benchmark_format=csv 2>/dev/null | grep '_median' |
    awk -F, '{ split($1, name, "/"); print name[2] "+" name[3], $NF }' >>"$ours"
  for scene in "200 2000" "2000 0"; do
    set -- $scene
    # Five runs of 300 steps, as the benchmark's five repetitions; the median of their CPU times.
    for run in 1 2 3 4 5; do
      "$anchor/run-scene.sh" "$box2d_build" project "$1" "$2" 4 300 | sed 's/.* cpu \([0-9.]*\) .*/\1/'
    done | sort -g | sed -n 3p | awk -v key="$1+$2" '{ print key, $1 }' >>"$theirs"
  done
done
for key in 200+2000 2000+0; do
  a=$(grep "^$key " "$ours" | awk '{ print $2 }' | sort -g | head -1)
  b=$(grep "^$key " "$theirs" | awk '{ print $2 }' | sort -g | head -1)
  awk -v k="$key" -v a="$a" -v b="$b" \
    'BEGIN { split(k, n, "+"); printf "%s dynamic + %s static: project %.4f ms, Box2D %.4f ms, project / Box2D %.2f\n", n[1], n[2], a, b, a / b }'
done
