#!/bin/sh
# Restart.sh "<program folder>/" <program>
# Opened by the program after the user changed its skin, layout or theme. The program leaves through
# its own quit path (so an upgrade or a settings write in progress finishes); this waits until no
# process runs <folder><program> any more, then starts it again from its folder, detached.
if [ -z "$1" ] || [ -z "$2" ]; then
    echo "usage: Restart.sh <program folder>/ <program>" >&2
    exit 2
fi
folder=$1
case $folder in
*/) ;;
*) folder=$folder/ ;;
esac
target=$(realpath -e -- "$folder$2" 2>/dev/null)
if [ -z "$target" ] || [ ! -x "$target" ]; then
    echo "Restart.sh: $folder$2 is not a program" >&2
    exit 2
fi

running() {
    for exe in /proc/[0-9]*/exe; do
        [ "$(readlink "$exe" 2>/dev/null)" = "$target" ] && return 0
    done
    return 1
}

# Ten minutes at most; a copy that is still running then keeps the field.
tries=6000
while running; do
    tries=$((tries - 1))
    if [ "$tries" -le 0 ]; then
        echo "Restart.sh: $target is still running" >&2
        exit 1
    fi
    sleep 0.1
done
cd "$(dirname -- "$target")" || exit 1
setsid "$target" </dev/null >/dev/null 2>&1 &
exit 0
