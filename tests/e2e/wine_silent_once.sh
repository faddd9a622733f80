#!/bin/sh
# A stand-in for wine in the restart tests (its name, like wine's, begins with "wine"): its
# first start ends at once with exit code 1 and nothing written, as a start of wine's sometimes
# does under load; every later one runs the program itself. The file that TARVEX_FIRST_START
# names marks that the first start is past.
if [ ! -e "$TARVEX_FIRST_START" ]; then
  : >"$TARVEX_FIRST_START"
  exit 1
fi
exec "$@"
