#!/usr/bin/env bash
# Runs the benchmarks on a generated full-size parish (32,767 records). Each line gives the
# step's time, the time to read the same bytes in the same run (read_ms) and their ratio.
set -euo pipefail
build_dir=${1:-build}
cmake --build "$build_dir" --target ovilia-bench >/dev/null
exec "$build_dir/bench/ovilia-bench" --benchmark_min_time=0.5 "${@:2}"
