#!/usr/bin/env bash
# run.sh [--simulated [--wireless] MODEL] [program arguments...]: installs what is missing, builds
# everything into build/bin and starts the program from there, with the stand-in web service beside it
# when the build's hosts are on this machine (see scripts/run-built.sh). --simulated MODEL plugs in a
# simulated controller of that model (by cable; --wireless: through its wireless connection), so every
# page can be tried without hardware. The program opens windows, so it needs a desktop session (an X11
# or Wayland display).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$top/scripts/run-built.sh" "$top/build" "$@"
