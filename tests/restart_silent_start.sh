#!/bin/sh
# Runs a program that always writes (a GoogleTest program, tarvex with a calculation) under wine
# (the arguments: the command that starts wine, the program, its arguments), started again when a
# start ends at once with exit code 1 and nothing written: wine does that about twice in ten
# thousand starts under load. Three attempts in all; the last one's bytes and exit code are the
# run's. The end-to-end runner has the same rule of its own (e2e/emulators.py): its runs need
# their streams as each case sets them, not files.
out=$(mktemp) && err=$(mktemp) || exit 2
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
  status=0
  "$@" >"$out" 2>"$err" || status=$?
  if [ "$status" -ne 1 ] || [ -s "$out" ] || [ -s "$err" ]; then break; fi
done
cat "$out"
cat "$err" >&2
exit "$status"
