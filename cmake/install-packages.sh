#!/usr/bin/env bash
# Installs whichever Debian packages of the named lists in cmake/packages/ are missing.
set -euo pipefail
cd "$(dirname "$0")/packages"

missing=()
for package in $(sed 's/#.*//' "${@/%/.txt}"); do
  dpkg-query -W -f '${Status}\n' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
done
((${#missing[@]})) || exit 0

echo "Installing ${missing[*]}" >&2
as_root=(env DEBIAN_FRONTEND=noninteractive)
((EUID == 0)) || as_root=(sudo "${as_root[@]}")
"${as_root[@]}" apt-get -qq update >&2
"${as_root[@]}" apt-get -qq -o DPkg::Lock::Timeout=300 install --no-install-recommends "${missing[@]}" >&2
