#!/bin/sh
# private-net.sh COMMAND...: runs COMMAND in a network namespace of its own with a loopback interface
# and a pair of virtual Ethernet ends joined to each other, so the program can reach the stand-in
# service on the build's fixed ports without meeting anything else on this machine, parallel runs never
# share a port, and the program still finds an adapter address for its web-account requests (loopback
# has none). X servers' abstract sockets are per namespace too, so the command starts its own.
exec unshare --net --map-root-user -- sh -c \
    'ip link set lo up && ip link add v0 type veth peer name v1 && ip link set v0 up && ip link set v1 up && exec "$@"' \
    private-net "$@"
