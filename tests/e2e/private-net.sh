#!/bin/sh
# private-net.sh COMMAND...: runs COMMAND in a network namespace of its own with only a loopback
# interface, so the program can reach the stand-in service on the build's fixed ports without meeting
# anything else on this machine, and parallel runs never share a port. X servers' abstract sockets are
# per namespace too, so the command starts its own.
exec unshare --net --map-root-user -- sh -c 'ip link set lo up && exec "$@"' private-net "$@"
