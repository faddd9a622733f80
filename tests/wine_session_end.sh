#!/bin/sh
# Ends the wine session that the Windows tests share (the argument: wineserver): its server and
# the services in it. A server that has already ended by itself after its last client (one that
# the session's start could not replace in time) leaves nothing to end, and that is success too:
# "wineserver -k" fails where no server answers, and the wait for a server returns at once where
# none runs (a server that stays fails the wait's bound).
"$1" -k 2>/dev/null || timeout 30 "$1" -w
