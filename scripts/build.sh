#!/usr/bin/env bash
# build.sh <build-dir> [extra cmake args...]: configures (once) and builds every target.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir"
