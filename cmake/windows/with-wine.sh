#!/usr/bin/env bash
# with-wine.sh COMMAND...
#
# Runs the command with a new Windows of its own in WINEPREFIX, which goes afterwards, with all that still runs in it.
set -euo pipefail
template=$("$(dirname "$0")/build-dependencies.sh")/wine

scratch=$(mktemp -d)
trap 'wineserver --kill || true; rm -rf "$scratch"' EXIT

export TMPDIR=$scratch WINEPREFIX=$scratch/wine WINEDEBUG=${WINEDEBUG:--all}
# Wine turns file names into Unicode by the locale.
export LC_ALL=C.UTF-8
# These would write to the real desktop's menu, offer downloads, or hold a crash open in a dialog.
export WINEDLLOVERRIDES='winemenubuilder.exe,mscoree,mshtml,appwiz.cpl,winedbg.exe=d'

# The system folder is nearly all of the prefix, and nothing writes to it.
mkdir "$WINEPREFIX"
tar -C "$template" --exclude=./drive_c/windows -c . | tar -C "$WINEPREFIX" -x
ln -s "$template/drive_c/windows" "$WINEPREFIX/drive_c/windows"

"$@"
