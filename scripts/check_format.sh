#!/usr/bin/env bash
# Checks that every C and C++ file of the tree is laid out as .clang-format
# says; prints the files that are not and how to lay them out.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
else
  mapfile -t files < <(find src tools tests bench -name '*.c' -o -name '*.cpp' -o -name '*.h')
fi
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -ne 0 ]; then
  printf 'not laid out as .clang-format says: %s\n' "${bad[@]}" >&2
  echo "lay them out with: clang-format -i <file>" >&2
  exit 1
fi
echo "${#files[@]} files laid out as .clang-format says"
