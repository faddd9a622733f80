#!/bin/sh
# Starts the wine session that the Windows tests share (the arguments: wineserver, then wine64): a
# server that stays, and wine's services, their output on /dev/null. A server still running, from
# a wine program a moment before or from the session itself, serves as well: "wineserver -p" then
# fails, and the session starts without it.
"$1" -p </dev/null >/dev/null 2>&1
WINEDEBUG=-all WINELOADER="$2" "$2" wineboot --init </dev/null >/dev/null 2>&1
