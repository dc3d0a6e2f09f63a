#!/usr/bin/env bash
# Runs the collision benchmark and Box2D v3 on the same two scenes, one after the other, and prints the
# CPU milliseconds per step of each and their ratio. Box2D is a measuring stick only: it is built on first
# use into BOX2D_BUILD_DIR by the anchor's own script, outside this build and outside `make test`.
#   bench/collision-vs-box2d.sh BUILD_DIR BOX2D_BUILD_DIR [ANCHOR_DIR, default ../shared/anchors/box2d]
set -eu
build=$1
box2d_build=$2
anchor=${3:-$(cd "$(dirname "$0")/.." && pwd)/../shared/anchors/box2d}
ours=$("$build/bench/bench_Collision" --benchmark_format=csv 2>/dev/null | grep '_median')
for scene in "200 2000" "2000 0"; do
  set -- $scene
  # The last column of the CSV row is the cpu_ms_per_step counter.
  mine=$(echo "$ours" | grep "BM_CollisionStep/$1/$2/" | awk -F, '{print $NF}')
  # Five runs of 300 steps, as the benchmark's five repetitions; the median of their CPU times.
  theirs=$(for run in 1 2 3 4 5; do
    "$anchor/run-scene.sh" "$box2d_build" project "$1" "$2" 4 300 | sed 's/.* cpu \([0-9.]*\) .*/\1/'
  done | sort -g | sed -n 3p)
  awk -v d="$1" -v s="$2" -v a="$mine" -v b="$theirs" \
    'BEGIN { printf "%s dynamic + %s static: project %.4f ms, Box2D %.4f ms, project / Box2D %.2f\n", d, s, a, b, a / b }'
done
