#!/usr/bin/env bash
# Builds tarvex and runs every test: finds the commands that the tests need (and the headers of
# GoogleTest and fast_float), installs the Debian packages of those missing where it can (apt-get,
# as root), then configures the release build with its tests, builds it and runs them all, the
# valgrind sample too (ctest --preset release -LE valgrind leaves it out), as many at once as
# CTEST_PARALLEL_LEVEL says or else as there are processors.
set -euo pipefail
cd "$(dirname "$0")/.."

# The build, the end-to-end runner, its frozen clock, valgrind for its sample, and groff to render
# the manual page; each command with the Debian package that has it.
declare -A package_of=([cmake]=cmake [ninja]=ninja-build [g++]=g++ [python3]=python3
                       [faketime]=faketime [valgrind]=valgrind [groff]=groff-base)
missing=()
for command in cmake ninja g++ python3 faketime valgrind groff; do
  command -v "$command" >/dev/null || missing+=("${package_of[$command]}")
done
# GoogleTest and fast_float have no command: the compiler finds their headers or not.
declare -A header_package=([gtest/gtest.h]=libgtest-dev [fast_float/fast_float.h]=libfast-float-dev)
for header in gtest/gtest.h fast_float/fast_float.h; do
  if ! command -v g++ >/dev/null ||
     ! echo "#include <$header>" | g++ -std=c++20 -fsyntax-only -x c++ - 2>/dev/null; then
    missing+=("${header_package[$header]}")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
    echo "the tests need what these Debian packages hold: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi

# The terminal rows whose locale names no character set take it from the locale's data: de_DE
# is ISO-8859-1, de_DE@euro ISO-8859-15. As root, make them with localedef where they are
# missing (from the sources of Debian's package locales; a locale of that name that is there
# stays as it is); elsewhere the end-to-end table skips those rows and says so.
installed=$(locale -a 2>/dev/null || true)
to_make=()
for made in de_DE:ISO-8859-1 de_DE@euro:ISO-8859-15; do
  grep -qxF "${made%%:*}" <<<"$installed" || to_make+=("$made")
done
if [ ${#to_make[@]} -gt 0 ] && [ "$(id -u)" -eq 0 ] && [ ! -e /usr/share/i18n/locales/de_DE ] &&
   command -v apt-get >/dev/null; then
  { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq locales; } || true
fi
for made in "${to_make[@]}"; do
  name=${made%%:*} charset=${made#*:}
  if [ "$(id -u)" -eq 0 ] && localedef -i "$name" -f "$charset" "$name"; then
    echo "made the locale $name ($charset) for the terminal rows"
  else
    echo "no locale $name ($charset) here: the end-to-end rows that need it are skipped" >&2
  fi
done

# TARVEX_TESTS=ON: a build that cannot have its tests stops here instead of testing nothing.
cmake --preset release -DTARVEX_TESTS=ON
cmake --build --preset release
CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)} ctest --preset release
