#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, skipping the
# apt round-trip when everything is already there, and lays out the source
# of the launcher's .xz decoder in build/third_party.
#
#   deps.sh           both
#   deps.sh decoder   the decoder's source only (what CMake asks for when a
#                     tree is configured without `make`)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  cmake ninja-build g++ make python3 python3-pytest python3-pytest-xdist python3-pefile python3-asn1crypto
  python3-cryptography python3-build python3-setuptools python3-wheel python3-venv
  g++-mingw-w64-x86-64 nlohmann-json3-dev libgtest-dev
  wine wine64 unzip zip osslsigncode openssl softhsm2 libengine-pkcs11-openssl opensc strace
  xvfb xdotool imagemagick fonts-wqy-microhei python3-liblnk
  clang-14 libclang-rt-14-dev
  7zip xz-utils
  locales
)

# The decoder is the LZMA SDK's C code as Debian's 7zip source package ships
# it. Only its C/ folder is used, and none of it is kept in the repository:
# the pinned version's upstream tarball is fetched with apt-get source (which
# checks it against the archive's signed index) and then against the hash
# below, so a rebuild months later compiles the very same decoder or stops.
DECODER_VERSION=22.01+really26.02+dfsg-0+deb12u1
DECODER_TARBALL=7zip_22.01+really26.02+dfsg.orig.tar.xz
DECODER_SHA256=cbd9aef3b1a6596aafece29601df759f05c4d1b5619619b42ece125b8fe4d9a8
decoder_dir=$repo/build/third_party/7zip

install_packages() {
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
}

# apt-get source needs a deb-src entry. It gets one for the same archive,
# suites and signing key as the binary packages come from (the security
# suite serves the 7zip fixes).
add_source_entry() {
  local list=/etc/apt/sources.list.d/debian.sources
  local entry=/etc/apt/sources.list.d/installer-deb-src.sources
  if [ -f "$list" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$list" >"$entry"
  else
    cat >"$entry" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  fi
  apt-get update -qq
}

fetch_decoder() {
  [ "$(cat "$decoder_dir/.version" 2>/dev/null)" = "$DECODER_VERSION" ] && return 0

  echo "fetching the decoder's source: Debian's 7zip $DECODER_VERSION"
  mkdir -p "$(dirname "$decoder_dir")"
  local work
  work=$(mktemp -d "$(dirname "$decoder_dir")/.fetch.XXXXXX")
  if ! download_decoder "$work"; then
    rm -rf "$work"
    return 1
  fi
  mkdir "$work/tree"
  tar -xf "$work/$DECODER_TARBALL" -C "$work/tree" --strip-components=1 --wildcards '*/C/*'
  echo "$DECODER_VERSION" >"$work/tree/.version"
  rm -rf "$decoder_dir"
  mv "$work/tree" "$decoder_dir"
  rm -rf "$work"
}

# Downloads the pinned tarball into the folder $1 and checks it.
download_decoder() {
  local work=$1
  # Run as root, apt downloads without its sandbox and says so; the files are
  # checked all the same.
  if ! (cd "$work" && apt-get source --download-only -qq "7zip=$DECODER_VERSION") >"$work/log" 2>&1; then
    # No deb-src entry yet, or package lists older than the pin.
    if apt-cache showsrc 7zip 2>/dev/null | grep -q '^Version:'; then
      apt-get update -qq
    else
      add_source_entry
    fi
    if ! (cd "$work" && apt-get source --download-only -qq "7zip=$DECODER_VERSION") >"$work/log" 2>&1; then
      echo "deps.sh: Debian's archive does not serve the 7zip source $DECODER_VERSION that the decoder is pinned to" >&2
      echo "  (apt-cache showsrc 7zip lists what it serves; a newer version needs a new pin and hash here)" >&2
      sed 's/^/  /' "$work/log" >&2
      return 1
    fi
  fi
  if ! (cd "$work" && echo "$DECODER_SHA256  $DECODER_TARBALL" | sha256sum -c --quiet >/dev/null 2>&1); then
    echo "deps.sh: $DECODER_TARBALL does not have the pinned SHA-256 $DECODER_SHA256" >&2
    return 1
  fi
}

case "${1:-}" in
  decoder) fetch_decoder ;;
  "")
    install_packages
    fetch_decoder
    ;;
  *) echo "usage: deps.sh [decoder]" >&2; exit 2 ;;
esac
