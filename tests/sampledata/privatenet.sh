#!/bin/sh
# Runs a command in a network namespace of its own whose only device, the loopback, is brought
# up first. Servers inside may then listen on fixed ports that something outside holds, and two
# such commands never meet: each sees its own 127.0.0.1. An X server started inside is reached
# through its abstract socket only from inside, so start it and its clients in the same run.
# Needs the right to make network namespaces (root, or CAP_SYS_ADMIN); without it unshare
# says so and the command does not run. The environment and the working folder carry over, and
# the command replaces this shell, so a time limit that kills it kills the command.
exec unshare --net -- sh -c 'ip link set lo up && exec "$@"' privatenet "$@"
