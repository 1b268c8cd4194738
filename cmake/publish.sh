#!/usr/bin/env bash
# Puts the linked installer under its published name, signed with
# Authenticode when a certificate and key are given.
#
#   publish.sh --in=EXE --out=EXE [--cert=FILE] [--key=FILE] [--timestamp=URL]
#
# --cert: the signer's certificate (PEM, its chain may follow it), or a
#         PKCS#12 bundle (.p12/.pfx) holding certificate and key;
# --key:  the private key (PEM), or that same PKCS#12 bundle;
# --timestamp: an RFC 3161 time-stamp server; none when empty.
# The key's password, when it has one, comes from the environment variable
# SIGN_KEY_PASSWORD and reaches osslsigncode through a pipe: it never
# appears on a command line, in the output or in a file.
#
# The published name only ever holds a finished file: signing writes a
# temporary name beside it and moves that into place, and a failure removes
# the published file, so an unsigned installer is never taken for a signed one.
set -euo pipefail

in= out= cert= key= timestamp=
for arg in "$@"; do
  case $arg in
    --in=*) in=${arg#*=} ;;
    --out=*) out=${arg#*=} ;;
    --cert=*) cert=${arg#*=} ;;
    --key=*) key=${arg#*=} ;;
    --timestamp=*) timestamp=${arg#*=} ;;
    *) echo "publish.sh: unknown argument: $arg" >&2; exit 2 ;;
  esac
done

name=$(basename -- "$out")
tmp="$out.part"
trap 'rm -f -- "$tmp"' EXIT

fail() {
  rm -f -- "$tmp" "$out"
  echo "error: $name not signed: $*" >&2
  exit 1
}

mkdir -p -- "$(dirname -- "$out")"

if [ -z "$cert" ] && [ -z "$key" ]; then
  cp -- "$in" "$tmp"
  mv -f -- "$tmp" "$out"
  echo "$name is not signed (set SIGN_CERT and SIGN_KEY to sign it)"
  exit 0
fi

# Whatever happens from here, the old file under the name must not survive.
rm -f -- "$out"

is_bundle() {
  case ${1,,} in *.p12 | *.pfx) return 0 ;; esac
  return 1
}

check_file() { # setting, path
  [ -n "$2" ] || fail "$1 is not set"
  [ -e "$2" ] || fail "$1 $2 does not exist"
  [ -f "$2" ] && [ -r "$2" ] || fail "$1 $2 is not a readable file"
}

bundle=
if is_bundle "$cert"; then
  bundle=$cert setting=SIGN_CERT other=$key
elif is_bundle "$key"; then
  bundle=$key setting=SIGN_KEY other=$cert
fi
if [ -n "$bundle" ]; then
  if [ -n "$other" ] && [ "$other" != "$bundle" ]; then
    fail "the PKCS#12 bundle $bundle holds certificate and key; leave the other setting empty or name the same file (it names $other)"
  fi
  check_file "$setting" "$bundle"
  credentials=(-pkcs12 "$bundle")
  described="PKCS#12 bundle $bundle"
else
  check_file SIGN_CERT "$cert"
  check_file SIGN_KEY "$key"
  credentials=(-certs "$cert" -key "$key")
  described="certificate $cert and key $key"
fi

command -v osslsigncode >/dev/null || fail "osslsigncode is not installed (run: bash cmake/deps.sh)"

options=(sign "${credentials[@]}" -h sha256)
[ -n "$timestamp" ] && options+=(-ts "$timestamp")

# osslsigncode would ask on the terminal for a missing password; without a
# controlling terminal (setsid) and with no input it gives up instead.
status=0
if [ -n "${SIGN_KEY_PASSWORD:-}" ]; then
  report=$(setsid -w osslsigncode "${options[@]}" -readpass <(printf '%s' "$SIGN_KEY_PASSWORD") \
             -in "$in" -out "$tmp" </dev/null 2>&1) || status=$?
else
  report=$(setsid -w osslsigncode "${options[@]}" -in "$in" -out "$tmp" </dev/null 2>&1) || status=$?
fi

if [ "$status" -ne 0 ] || [ ! -s "$tmp" ]; then
  # OpenSSL's error stack and the prompts say nothing a person can act on;
  # osslsigncode's own lines name the file and the problem.
  reason=$(printf '%s\n' "$report" | grep -Ev '^[0-9A-F]+:error:|pass phrase|^Failed$|^[[:space:]]*$' \
             | awk '{ sub(/^[[:space:]]+/, ""); printf "%s%s", sep, $0; sep = "; " }' || true)
  hint=
  case $reason in *[Pp]assword*)
    [ -z "${SIGN_KEY_PASSWORD:-}" ] && hint=" (the key's password is read from the environment variable SIGN_KEY_PASSWORD, which is not set)" ;;
  esac
  fail "osslsigncode could not sign with the $described: ${reason:-no reason given}$hint"
fi

mv -f -- "$tmp" "$out"
stamp="without a time stamp"
[ -n "$timestamp" ] && stamp="time-stamped by $timestamp"
echo "$name signed with the $described, $stamp"
