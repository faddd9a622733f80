#!/usr/bin/env bash
# Builds tarvex and runs every test: installs the Debian packages that the tests need where they
# are missing (apt-get, as root), then configures the release build with its tests, builds it and
# runs them all, the valgrind sample too (ctest --preset release -LE valgrind leaves it out).
set -euo pipefail
cd "$(dirname "$0")/.."

# The build (with fast_float's headers), GoogleTest, the end-to-end runner, its frozen clock,
# valgrind for its sample, and groff to render the manual page.
needed=(cmake ninja-build g++ libfast-float-dev libgtest-dev python3 faketime valgrind groff-base)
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

# TARVEX_TESTS=ON: a build that cannot have its tests stops here instead of testing nothing.
cmake --preset release -DTARVEX_TESTS=ON
cmake --build --preset release
ctest --preset release
