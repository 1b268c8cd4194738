#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, skipping the
# apt round-trip when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ make python3 python3-pytest python3-pefile
  python3-build python3-setuptools python3-wheel python3-venv
  g++-mingw-w64-x86-64 nlohmann-json3-dev libgtest-dev
  wine wine64 unzip zip osslsigncode openssl
  xvfb xdotool imagemagick fonts-wqy-microhei python3-liblnk
  clang-14 libclang-rt-14-dev
  7zip xz-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
