#!/usr/bin/env bash
# Fails when a source file is not formatted. With --fix, formats them all.
set -euo pipefail
cd "$(dirname "$0")/.."

cpp_mode=(--dry-run --Werror) web_mode=--check
[[ ${1:-} != --fix ]] || cpp_mode=(-i) web_mode=--write

git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' | xargs -0 clang-format "${cpp_mode[@]}"
node_modules/.bin/prettier --log-level warn "$web_mode" .
