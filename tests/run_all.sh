#!/usr/bin/env bash
# Builds tarvex and runs every test: finds the commands that the tests need (and the headers of
# GoogleTest and fast_float), installs the Debian packages of those missing where it can (apt-get,
# as root), then configures the release build with its tests, builds it and runs them all, the
# valgrind sample too (ctest --preset release -LE valgrind leaves it out), as many at once as
# CTEST_PARALLEL_LEVEL says or else as there are processors.
set -euo pipefail
cd "$(dirname "$0")/.."

# The packages of the build and the tests (tools/debian_packages.txt) whose command is not found,
# or whose header the compiler does not find (GoogleTest and fast_float have no command).
header_found() {
  command -v g++ >/dev/null && echo "#include <$1>" | g++ -std=c++20 -fsyntax-only -x c++ - 2>/dev/null
}
missing=()
while read -r package uses present_when; do
  case ",$uses," in *,build,* | *,test,*) ;; *) continue ;; esac
  case $present_when in
    command:*) command -v "${present_when#command:}" >/dev/null || missing+=("$package") ;;
    header:*) header_found "${present_when#header:}" || missing+=("$package") ;;
  esac
done < <(sed -e 's/#.*//' tools/debian_packages.txt | awk 'NF')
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
