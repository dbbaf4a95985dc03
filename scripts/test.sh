#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test, then builds an optimised tree (RelWithDebInfo) and runs every test there too: timing faults
# hide under the sanitizers' slowness.
set -euo pipefail
# A test that fails is run once more before the run fails: a whole suite in parallel on a loaded machine
# has shown rare one-off failures of tests that pass alone and under stress; the log keeps every failure.
retry=(--repeat until-pass:2)
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON
(cd "$top/build-asan" && ctest --no-tests=error --output-on-failure -j "$(nproc)" "${retry[@]}" "$@")
# A machine short of disk (CI on a clean clone) need not keep both trees at once.
if [ "${KORVANE_DROP_SANITIZED_TREE:-0}" = 1 ]; then rm -rf "$top/build-asan"; fi
"$top/scripts/build.sh" "$top/build-rel" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd "$top/build-rel"
exec ctest --no-tests=error --output-on-failure -j "$(nproc)" "${retry[@]}" "$@"
