#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (and the address and undefined-behaviour
# sanitizers) in build-fuzz/, then runs each for the given number of seconds on a copy of its
# seed inputs. An input that breaks a target is saved under build-fuzz/crashes/<target>/; once
# mended, put it in tests/fuzz/regressions/<target>/ so that `make test` replays it.
set -euo pipefail
seconds=${1:-300}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DOVILIA_FUZZ=ON ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
fi
mapfile -t targets < "$build/fuzz-targets.txt"
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

status=0
for target in "${targets[@]}"; do
    [ -n "$target" ] || continue
    short=${target#fuzz_}
    corpus=$build/corpus/$short
    crashes=$build/crashes/$short
    mkdir -p "$corpus" "$crashes"
    cp -n "$root/tests/fuzz/seeds/$short/"* "$corpus/" 2>/dev/null || true
    cp -n "$root/tests/fuzz/regressions/$short/"* "$corpus/" 2>/dev/null || true
    log=$build/$short.log
    if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$crashes/" "$corpus" >"$log" 2>&1; then
        runs=$(grep -o 'Done [0-9]* runs' "$log" | tail -1 | grep -o '[0-9]*' || echo "?")
        echo "$target: $runs inputs in ${seconds} s, no crash"
    else
        echo "$target: BROKEN, see $log and $crashes/" >&2
        status=1
    fi
done
exit $status
