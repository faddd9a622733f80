#!/usr/bin/env bash
# Builds tarvex and runs every test: installs the Debian packages that the tests need where they
# are missing (apt-get, as root), then configures, builds and tests the release build.
set -euo pipefail
cd "$(dirname "$0")/.."

# The build (with fast_float's headers), GoogleTest, the end-to-end runner, its frozen clock, and
# valgrind for its sample.
needed=(cmake ninja-build g++ libfast-float-dev libgtest-dev python3 faketime valgrind)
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

cmake --workflow --preset release
