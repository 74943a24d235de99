#!/usr/bin/env bash
# Runs the benchmarks on a generated full-size parish (32,767 records). Each line gives the
# step's time, the time to read the same bytes in the same run (read_ms) and their ratio; then the
# mail benchmark: time per message beside smtplib's, and the memory growth over the run.
set -euo pipefail
build_dir=${1:-build}
cmake --build "$build_dir" --target ovilia-bench ovilia-mail-bench >/dev/null
"$build_dir/bench/ovilia-bench" --benchmark_min_time=0.5 "${@:2}"
# Maris Mails: 1,000 messages to the local test server, beside a plain smtplib loop.
"$build_dir/bench/ovilia-mail-bench"
