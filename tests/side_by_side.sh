#!/bin/sh
# Runs a command several times at once (the arguments: how many, the command and its arguments);
# fails if any run fails, and shows that run's output.
count=$1
shift
logs=$(mktemp -d) || exit 2
trap 'rm -rf "$logs"' EXIT
runs=""
run=0
while [ "$run" -lt "$count" ]; do
  "$@" >"$logs/$run" 2>&1 &
  runs="$runs $run:$!"
  run=$((run + 1))
done
status=0
for entry in $runs; do
  if ! wait "${entry#*:}"; then
    echo "run ${entry%%:*} of $count failed:"
    cat "$logs/${entry%%:*}"
    status=1
  fi
done
exit "$status"
