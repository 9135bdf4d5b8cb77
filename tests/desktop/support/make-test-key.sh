#!/usr/bin/env bash
# make-test-key.sh STEM
#
# Makes the key pair STEM.key and STEM.pub, and STEM.cpp, which gives a program that public key.
set -euo pipefail

minisign -G -W -f -s "$1.key" -p "$1.pub" >/dev/null
sed "s|@VENDALUNE_UPDATE_KEY@|$(base64 -w0 "$1.pub")|" "$(dirname "$0")/../../../desktop/config/update_key.cpp.in" >"$1.cpp"
