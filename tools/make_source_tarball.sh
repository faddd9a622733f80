#!/usr/bin/env bash
# Makes the source tarball of the commit checked out, as the release has it: the tree as
# committed (git archive) under the folder tarvex-VERSION/, packed by tools/pack_tarball.sh at
# SOURCE_DATE_EPOCH, else at the time of the commit's newest changelog entry.
#
#   tools/make_source_tarball.sh OUTFILE
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTFILE" >&2; exit 2
fi
here=$(dirname "$0")
checkout=$(git -C "$here" rev-parse --show-toplevel)
version=$(git -C "$checkout" show HEAD:CMakeLists.txt | sed -n 's/^project(tarvex VERSION \([0-9.]*\) .*/\1/p')
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git -C "$checkout" archive --format=tar --prefix="tarvex-$version/" HEAD | tar -x -C "$scratch"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$scratch/tarvex-$version/debian/changelog" -STimestamp)}
bash "$here/pack_tarball.sh" "$scratch" "tarvex-$version" "$1"
