#!/usr/bin/env bash
# Fails when a C++ file of the repository is not formatted with the repository's
# .clang-format, so the tree keeps one brace and one layout style.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
git rev-parse --git-dir >/dev/null 2>&1 || exit 0
mapfile -t files < <(git ls-files '*.cpp' '*.h')
[ "${#files[@]}" -gt 0 ] || exit 0
if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "These files are not formatted; run: clang-format -i <file>" >&2
  exit 1
fi
