#!/usr/bin/env bash
# run-built.sh <build-dir> [--simulated [--wireless] MODEL] [program arguments...]: starts <build-dir>/bin/Korvane as
# it was built, with what it needs beside it. When the build's service hosts are on this machine the
# stand-in web service runs in the background for the program's life (its database in the user's data
# folder) unless one already answers there. --simulated MODEL plugs in a simulated controller of that
# model first (tools/simcontroller/korvane-simulate --list names them), on a cable unless --wireless
# is given. The service stays while a program restarted after a change of skin runs. The program's
# exit status is this script's.
set -euo pipefail
build=$(cd "$1" && pwd); shift
simulated=
connection=()
if [ $# -gt 0 ] && [ "$1" = "--simulated" ]; then
    shift
    if [ $# -gt 0 ] && [ "$1" = "--wireless" ]; then connection=(--wireless); shift; fi
    [ $# -ge 1 ] || { echo "run: --simulated needs a model name" >&2; exit 2; }
    simulated=$1; shift
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Korvane is built in $build/bin but was not started: it needs a desktop session, and" \
         "neither DISPLAY nor WAYLAND_DISPLAY is set. Run scripts/run.sh from a terminal of the" \
         "desktop (or set DISPLAY to a running X server)." >&2
    exit 2
fi

simulate=()
if [ -n "$simulated" ]; then
    simulate=("$build/tools/simcontroller/korvane-simulate" "${connection[@]}" "$simulated" --)
    # Unknown names are refused before anything is started.
    "${simulate[0]}" --check "$simulated" || exit 2
fi

# A build setting from the build's cache (the defaults are in cmake/KorvaneHosts.cmake).
setting() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt" | head -n 1; }
# "<host> <port>" of an http(s) URL.
host_port() {
    local rest=${1#*://} scheme=${1%%://*}
    rest=${rest%%/*}
    local host port
    if [[ $rest == \[* ]]; then host=${rest%%]*}; host=${host#[}; port=${rest#*]}; port=${port#:}
    elif [[ $rest == *:* ]]; then host=${rest%%:*}; port=${rest##*:}
    else host=$rest; port=; fi
    [ -n "$port" ] || { [ "$scheme" = https ] && port=443 || port=80; }
    echo "$host $port"
}
is_loopback() { [[ $1 == localhost || $1 == 127.* || $1 == ::1 ]]; }
answers() { (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null; }

service_pid=
ready=
stop_service() {
    if [ -n "$service_pid" ]; then
        kill -TERM "$service_pid" 2>/dev/null || true
        wait "$service_pid" 2>/dev/null || true
        service_pid=
        # It holds the service's admin token.
        rm -f "$ready"
    fi
}
trap stop_service EXIT
trap 'stop_service; exit 130' INT
trap 'stop_service; exit 143' TERM

read -r service_host service_port < <(host_port "$(setting KORVANE_WEB_SERVICE_URL)")
read -r file_host file_port < <(host_port "$(setting KORVANE_FILE_HOST)")
read -r web_host web_port < <(host_port "$(setting KORVANE_WEB_HOST)")
if is_loopback "$service_host" && is_loopback "$file_host" && is_loopback "$web_host"; then
    if answers "$service_host" "$service_port" && answers "$file_host" "$file_port" &&
       answers "$web_host" "$web_port"; then
        echo "run: using the web service that already answers on $service_host:$service_port" >&2
    else
        data=${XDG_DATA_HOME:-$HOME/.local/share}/korvane
        mkdir -p "$data" && chmod 0700 "$data"
        ready="$data/webservice.ready"
        rm -f "$ready"
        "$build/tools/webservice/korvane-webservice" --db "$data/webservice.sqlite3" --ready-file "$ready" \
            --service-port "$service_port" --file-port "$file_port" --web-port "$web_port" --quiet \
            </dev/null &
        service_pid=$!
        # Generous: the machine may be busy; the service writes the file once all three listen.
        for _ in $(seq 600); do
            [ -f "$ready" ] && break
            if ! kill -0 "$service_pid" 2>/dev/null; then
                wait "$service_pid" || true
                service_pid=
                echo "run: the stand-in web service did not start (is another program on port" \
                     "$service_port, $file_port or $web_port?)" >&2
                exit 1
            fi
            sleep 0.1
        done
        [ -f "$ready" ] || { echo "run: the stand-in web service did not get ready" >&2; exit 1; }
    fi
fi

status=0
"${simulate[@]}" "$build/bin/Korvane" "$@" || status=$?
stop_service
exit $status
