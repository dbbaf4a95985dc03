#!/usr/bin/env bash
# Installs what is missing, builds everything into build/bin and starts the program from there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$top/build/bin/Korvane" "$@"
