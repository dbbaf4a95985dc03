#!/usr/bin/env bash
# fuzz.sh [seconds-per-harness] [harness...]: builds the libFuzzer harnesses with clang (ASan and
# UBSan) in build-fuzz and runs each for the given time (60 s by default), starting from its committed
# corpus in fuzz/corpus/<name>. New interesting inputs go to build-fuzz/fuzz/found/<name>, crashes to
# build-fuzz/fuzz/crashes/<name>; a crash ends the script with its reproducer named. Keep a
# reproducer (after the fix) by copying it into fuzz/corpus/<name>, where the test build replays it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVANE_FUZZ_BUILD:-$top/build-fuzz}
seconds=${1:-60}
shift || true

export CC=clang-14 CXX=clang++-14
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON -DKORVANE_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_all

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    for dir in "$top"/fuzz/corpus/*/; do harnesses+=("$(basename "$dir")"); done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for name in "${harnesses[@]}"; do
    found=$build/fuzz/found/$name
    crashes=$build/fuzz/crashes/$name
    mkdir -p "$found" "$crashes"
    echo "== $name: ${seconds}s"
    if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -max_len=65536 \
        -artifact_prefix="$crashes/" -print_final_stats=1 "$found" "$top/fuzz/corpus/$name" \
        >"$build/fuzz/$name.log" 2>&1; then
        echo "!! $name failed; see $build/fuzz/$name.log and $crashes/"
        status=1
    fi
    tail -n 3 "$build/fuzz/$name.log"
done
exit $status
