#!/usr/bin/env bash
# Installs what is missing, builds everything into build/bin and starts the program from there. The
# program opens windows, so it needs a desktop session (an X11 or Wayland display).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Korvane is built in $top/build/bin but was not started: it needs a desktop session, and" \
         "neither DISPLAY nor WAYLAND_DISPLAY is set. Run scripts/run.sh from a terminal of the" \
         "desktop (or set DISPLAY to a running X server)." >&2
    exit 2
fi
exec "$top/build/bin/Korvane" "$@"
