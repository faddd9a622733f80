#!/usr/bin/env bash
# Builds tarvex and runs every test: installs the Debian packages that the tests need where they
# are missing (apt-get, as root), then configures the release build with its tests, builds it and
# runs them all, the valgrind sample too (ctest --preset release -LE valgrind leaves it out).
set -euo pipefail
cd "$(dirname "$0")/.."

# The build (with fast_float's headers), GoogleTest, the end-to-end runner, its frozen clock,
# valgrind for its sample, groff to render the manual page, and the locale sources for the
# terminal rows' locales.
needed=(cmake ninja-build g++ libfast-float-dev libgtest-dev python3 faketime valgrind groff-base
        locales)
missing=()
for package in "${needed[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "the tests need these Debian packages: ${missing[*]} (apt-get install them as root)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi

# The terminal rows whose locale names no character set take it from the locale's data: de_DE
# is ISO-8859-1, de_DE@euro ISO-8859-15. As root, make them where they are missing (a locale of
# that name that is there stays as it is); elsewhere the end-to-end table skips those rows and
# says so.
installed=$(locale -a 2>/dev/null || true)
for made in de_DE:ISO-8859-1 de_DE@euro:ISO-8859-15; do
  name=${made%%:*} charset=${made#*:}
  if grep -qxF "$name" <<<"$installed"; then continue; fi
  if [ "$(id -u)" -eq 0 ] && localedef -i "$name" -f "$charset" "$name"; then
    echo "made the locale $name ($charset) for the terminal rows"
  else
    echo "no locale $name ($charset) here: the end-to-end rows that need it are skipped" >&2
  fi
done

# TARVEX_TESTS=ON: a build that cannot have its tests stops here instead of testing nothing.
cmake --preset release -DTARVEX_TESTS=ON
cmake --build --preset release
ctest --preset release
