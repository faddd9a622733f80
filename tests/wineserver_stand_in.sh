#!/bin/sh
# A stand-in for wineserver in the session's tests: the file that TARVEX_WINESERVER_STATE names
# holds the server that runs, "lingering" (one that a wine program left, which ends when waited
# for) or "persistent" (one that stays); no file, no server. -p starts a persistent one where
# none runs, -w waits for the end of a lingering one (a persistent one never ends), -k ends any.
state=$TARVEX_WINESERVER_STATE
case $1 in
  -p) [ ! -e "$state" ] && echo persistent >"$state" ;;
  -w) while [ "$(cat "$state" 2>/dev/null)" = persistent ]; do sleep 1; done; rm -f "$state" ;;
  -k) [ -e "$state" ] && rm -f "$state" ;;
  *) exit 2 ;;
esac
