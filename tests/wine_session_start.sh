#!/bin/sh
# Starts the wine session that the Windows tests share (the arguments: wineserver, then wine64): a
# server that stays, and wine's services, their output on /dev/null. A server still running from
# a wine program a moment before (the discovery of the tests at build time) makes
# "wineserver -p" fail, and it ends a few seconds after its last client: the session then had no
# server of its own, and each later start of wine after a pause started one again, with wine's
# services holding its output (seen: the Windows tests on 2 cores took 280 s in place of 40).
# So the start waits for such a server's end and starts the session's own. A server that stays
# (the session's own, when this runs inside the session) outlasts the wait, and serves.
if ! "$1" -p </dev/null >/dev/null 2>&1; then
  timeout 6 "$1" -w && "$1" -p </dev/null >/dev/null 2>&1
fi
WINEDEBUG=-all WINELOADER="$2" "$2" wineboot --init </dev/null >/dev/null 2>&1
exit 0
