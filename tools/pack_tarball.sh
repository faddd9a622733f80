#!/usr/bin/env bash
# Packs the folder PARENT/NAME into the tarball OUTFILE as every tarball of a release is packed:
# members in name order, owner and group root, the modes of the umask 022, every time
# SOURCE_DATE_EPOCH, gzip without the name and the time; the same folder gives the same bytes.
#
#   SOURCE_DATE_EPOCH=SECONDS tools/pack_tarball.sh PARENT NAME OUTFILE
set -euo pipefail

if [ $# -ne 3 ] || [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "usage: SOURCE_DATE_EPOCH=SECONDS $0 PARENT NAME OUTFILE" >&2; exit 2
fi
tar -C "$1" --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
    --mtime="@$SOURCE_DATE_EPOCH" --mode=u+rw,go-w,a+rX -cf - "$2" | gzip -9 -n >"$3"
