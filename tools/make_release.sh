#!/usr/bin/env bash
# Makes a release of the commit checked out, in one folder: the source tarball, the static Linux
# tarballs, the Debian package, the Windows ZIP, the DOS archive, and SHA256SUMS over them.
#
#   tools/make_release.sh OUTDIR
#
# Every part is built from the source tarball itself (tools/make_source_tarball.sh), unpacked in
# build/release-tree/ of this checkout, so that what is released is what the tarball rebuilds,
# and nothing uncommitted or left in a build folder reaches it; the DOS archive holds the tarball
# too. Every time in every part is the newest changelog entry's (or SOURCE_DATE_EPOCH's), every
# tarball lists its members in name order with owner root and modes that do not depend on the
# umask (tools/pack_tarball.sh): two runs of one commit give the same bytes.
#
# The static tarballs and the DOS archive are made where their presets (static-x86_64,
# static-aarch64, dos) exist, and the script says which it left out. The jobs of every build:
# CMAKE_BUILD_PARALLEL_LEVEL, else the processors.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2; exit 2
fi
checkout=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
work=$checkout/build/release-tree
# dpkg-buildflags maps the build folder out of the debug information only where its path has none
# of these characters; elsewhere the path would reach the program's build ID in the .deb.
if [[ $work =~ [^-+:.0-9a-zA-Z~/_] ]]; then
  echo "$0: the path $work has a character that the Debian build leaves in the package" >&2; exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
# A file left from another run would be listed in SHA256SUMS as if it were of this one.
if [ -n "$(ls -A "$out")" ]; then
  echo "$0: $out is not empty" >&2; exit 2
fi
if [ -n "$(git -C "$checkout" status --porcelain --untracked-files=no)" ]; then
  echo "note: the release is of the commit $(git -C "$checkout" rev-parse --short HEAD); the changes not committed are not in it" >&2
fi

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
version=$(git -C "$checkout" show HEAD:CMakeLists.txt | sed -n 's/^project(tarvex VERSION \([0-9.]*\) .*/\1/p')
source_name=tarvex-$version
rm -rf "$work"
mkdir -p "$work"
# The parts in the order SHA256SUMS lists them.
parts=()

# The source tarball first: every other part is built from it, unpacked.
bash "$checkout/tools/make_source_tarball.sh" "$out/$source_name.tar.gz"
parts+=("$source_name.tar.gz")
# Unpacked with the time of now, as a checkout is: a changelog dated ahead would else date every
# source ahead of what the build makes.
tar -xzf "$out/$source_name.tar.gz" --touch -C "$work"
tree=$work/$source_name
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$tree/debian/changelog" -STimestamp)}

# Runs a build step with its output in a log of its own, shown whole when the step fails.
logged() {
  local log=$work/$1.log
  shift
  if ! "$@" >>"$log" 2>&1; then
    cat "$log" >&2; echo "$0: failed: $*" >&2; exit 1
  fi
}

# Packs the folder $1/$2 into the tarball $3 of the release (tools/pack_tarball.sh).
pack() {
  bash "$checkout/tools/pack_tarball.sh" "$1" "$2" "$out/$3"
  parts+=("$3")
}

has_preset() {
  (cd "$tree" && cmake --list-presets=configure) | grep -qE "^  \"$1\"( |\$)"
}

# The static tarballs hold what the install target installs (program stripped, manual pages,
# licence, read-me) under one folder, which unpacks into a prefix with --strip-components=1.
for architecture in x86_64 aarch64; do
  preset=static-$architecture
  if ! has_preset "$preset"; then
    echo "no preset $preset: no static tarball for $architecture" >&2; continue
  fi
  folder=$source_name-linux-$architecture
  logged "$preset" env -C "$tree" cmake --preset "$preset" -DTARVEX_TESTS=OFF
  logged "$preset" cmake --build "$tree/build/$preset"
  logged "$preset" cmake --install "$tree/build/$preset" --strip --prefix "$work/$preset/$folder"
  pack "$work/$preset" "$folder" "$folder.tar.gz"
done

# The Debian package as Debian builds it, without the tests (CI runs them in its own build and
# checks that it gives this package).
deb=tarvex_${version}_$(dpkg --print-architecture).deb
logged deb env -C "$tree" DEB_BUILD_OPTIONS="nocheck parallel=$CMAKE_BUILD_PARALLEL_LEVEL" \
  dpkg-buildpackage --no-sign -b
cp "$work/$deb" "$out/"
parts+=("$deb")

zip=$source_name-win64.zip
logged zip env -C "$tree" WINEDEBUG=-all cmake --workflow --preset zip
cp "$tree/build/package-mingw64/$zip" "$out/"
parts+=("$zip")

# The DOS archive holds the source tarball itself; the build names the archive (8.3).
if has_preset dos; then
  logged dos env -C "$tree" cmake --preset dos -DTARVEX_SOURCE_TARBALL="$out/$source_name.tar.gz"
  logged dos env -C "$tree" cmake --build --preset dos-zip
  dos=$(cat "$tree/build/dos/dos_archive_name.txt")
  cp "$tree/build/dos/$dos" "$out/"
  parts+=("$dos")
else
  echo "no preset dos: no DOS archive" >&2
fi

(cd "$out" && sha256sum -- "${parts[@]}" >SHA256SUMS)
(cd "$out" && stat -c '%s %n' -- "${parts[@]}" SHA256SUMS)
